#pragma once
// frmztgl ("帐套管理"): the read-only list of the account sets, name and
// database name of every row of the main database's `ztgl`, read through a
// connection of the list's own from the login's main connection text. When
// the main database cannot be reached the operator is told, and the list
// shows the logged-in set's own copy of the table.
#include <QWidget>

class QLabel;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::admin {

inline constexpr const char* kAccountSetListWindow = "frmztgl";
inline constexpr const char* kAccountSetSelect = "select mc as 帐套名称,datamc as 数据库名称 from ztgl";

class AccountSetListWindow : public QWidget {
    Q_OBJECT
public:
    explicit AccountSetListWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);
    ~AccountSetListWindow() override;

    void load();

    QWidget* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_exit1;

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::admin
