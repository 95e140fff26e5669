#pragma once
// `cx` ("查询窗口"): up to four condition rows over one metadata-driven
// table, handed over by the window that opens it. Mode "0" re-queries the
// opener's own list (its data control `Adodc1`, its grid `vsgrid1` and its
// footer pairs); mode "1" shows the matching lines in the result window
// `cxjg` and stays open for further queries.
//
// Openers go through open_query_window(), which tells the window its opener,
// table and mode as it opens, so its field lists come from the right table.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "queries/query_condition.h"
#include "queries/windows/query_filter_rows.h"

class QCheckBox;
class QComboBox;
class QFrame;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}
namespace morvantis::metadata {
struct SqlCondition;
}

namespace morvantis::queries {

inline constexpr const char* kQueryWindowName = "cx";

class QueryWindow : public QWidget, public QueryFilterRows {
    Q_OBJECT
public:
    // `table`: the table whose fields the rows offer from the start (a
    // window opened through open_query_window is told it by prepare()).
    explicit QueryWindow(session::WindowCatalog& catalog, const std::string& table = {}, QWidget* parent = nullptr);

    // Takes over this opening: the opener, the table (the field lists are
    // filled again when it differs from the one they show), the mode ("0"
    // re-queries the opener's list, "1" shows the result window; leading and
    // trailing blanks do not count) and the title, which becomes `lbtitle`
    // centred on `frame1`.
    void prepare(QWidget* opener, const std::string& table, const std::string& mode, const std::string& title);
    const std::string& table() const { return table_; }
    QWidget* opener() const { return opener_.data(); }
    const std::string& mode() const { return mode_; }

    // OK: builds the condition from the rows and runs the query in the
    // opener's mode. False when nothing was queried (an error, shown to the
    // operator; the rows stay as they are).
    bool run_query();

    // A window built on this one that shows what the rows found its own way
    // (the inventory ledger's condition window): OK hands the select of all
    // the table's fields and the condition to the handler in place of the
    // modes, and the box that keeps the rows as defaults is not offered.
    using ResultHandler = std::function<bool(const std::string& select, const metadata::SqlCondition& where)>;
    void set_result_handler(ResultHandler handler);

    QFrame* frame1;
    QLabel* lbtitle;
    QCheckBox* Check1;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    std::string filter_table() const override { return table_; }

private:
    void load_field_lists();
    void centre_title();
    bool requery_opener(const std::string& select, const metadata::SqlCondition& where);
    bool show_result(const std::string& select, const metadata::SqlCondition& where);

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    std::string table_;
    QuerySource source_;  // what the last query read
    QPointer<QWidget> opener_;
    std::string mode_;
    ResultHandler result_handler_;
};

// The opening contract of a search button: the window (created, or brought
// to the front) over `table`, with the title "<opener's title>查询".
// `mode` "0" re-queries the opener's list, "1" opens the result window over
// the lines table. Returns the window, nullptr when it could not be opened.
QueryWindow* open_query_window(session::WindowCatalog& catalog, QWidget* opener, const std::string& table,
                               const std::string& mode, const std::string& opener_title);

}  // namespace morvantis::queries
