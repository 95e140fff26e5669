#pragma once
// The developer transfer windows, opened by no entry: Frmsqltosql copies one
// table between two databases of the login's server and can fill the
// voucher lines' account names; Form1 copies one table from an embedded-
// engine database file the operator picks into a database of the server.
// Both caption "Form1"; both work on connections of their own, built from
// their boxes, and store no password.
#include <QWidget>
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;

namespace morvantis::db {
class Connection;
}
namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session

namespace morvantis::admin {

inline constexpr const char* kServerTransferWindow = "Frmsqltosql";
inline constexpr const char* kFileTransferWindow = "Form1";

enum class TransferSource {
    ServerDatabase,  // a database of the login's server, named in Text2(0)
    EmbeddedFile,    // an embedded-engine file, its path in Text2(0)
};

class TableTransferWindow : public QWidget {
    Q_OBJECT
public:
    TableTransferWindow(session::WindowCatalog& catalog, TransferSource source, QWidget* parent = nullptr);

    // ">>": empties the target table (after asking) and copies every row of
    // the source table named in Text3(0), `ID`s kept.
    void transfer();
    // "Command3" of Frmsqltosql: the voucher lines' account names in the target.
    void fill_account_names();
    // The browse button of Form1: the file picked goes into Text2(0).
    void pick_source_file();

    // [0] the source side, [1] the target side: server, database or file, table.
    std::array<QLineEdit*, 2> Text1;
    std::array<QLineEdit*, 2> Text2;
    std::array<QLineEdit*, 2> Text3;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* browse_source;  // Form1 only; hidden in Frmsqltosql

private:
    std::unique_ptr<db::Connection> open_source();
    std::unique_ptr<db::Connection> open_target();

    session::LoginContext& context_;
    TransferSource source_;
};

}  // namespace morvantis::admin
