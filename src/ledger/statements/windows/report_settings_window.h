#pragma once
// frmmyreportoption ("报表设置"): the stored tables behind the reports, one
// page each under four outer tabs, every grid editable and written back
// through the table's hidden `ID`. Showing a page reads its rows anew, so a
// table recomputed meanwhile shows as it now stands. A page whose table
// cannot be read says so on the page. On 盘点表 a posted count row refuses
// edits, as the count sheet does. The help button opens the formula items
// window, modal. One instance, modeless beside the report window.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/paged_recordset.h"

class QLabel;
class QTabWidget;
class QPushButton;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::ledger::statements {

inline constexpr const char* kReportSettingsWindowName = "frmmyreportoption";

// One page: where it sits, its caption and what it reads (a table as it
// stands, or the gridoption select of a table in mode "1" or "2").
struct SettingsPage {
    int outer;
    int inner;
    const char* caption;
    const char* table;
    const char* grid_select_mode;  // nullptr: the bare table
    const char* print_template;
};

// The fourteen pages in tab order.
const std::vector<SettingsPage>& settings_pages();

// The rows of a page's table that refuse edits, by the rule of the
// subsystem that owns the table (the count sheet's posted rows): whether the
// row of an `ID` is held and what the refusal says, for the cell that is not
// to be opened, and the write guard the table's writes meet
// (`guard`, put on the page's recordset). The program's registration hands
// the rule in.
struct HeldRows {
    std::string table;
    std::function<bool(db::Connection&, std::int64_t id)> held;
    std::string message;
    db::WriteGuard guard;
};

class ReportSettingsWindow : public QWidget {
    Q_OBJECT
public:
    ReportSettingsWindow(session::WindowCatalog& catalog, HeldRows held_rows, QWidget* parent = nullptr);
    ~ReportSettingsWindow() override;

    // The heading and the first page, 负债表.
    void load();
    // Reads page `page` (index into settings_pages()) into its grid.
    void show_page(int page);
    // The page the tabs now show.
    int current_page() const;
    // A page's print: its grid through its template, the rows alone.
    bool print_page(int page);
    // 帮助: the formula items window, modal.
    void open_formula_items();

    QLabel* lbtitle;
    QTabWidget* sstabmenu;
    std::vector<QTabWidget*> SSTab;       // SSTab1 to SSTab4
    std::vector<ui::DataControl*> Adodc;  // one per page
    std::vector<ui::Grid*> vsgrid1;       // one per page, in page order
    std::vector<QLabel*> page_message;    // why a page shows no rows
    QPushButton* Command1;

private:
    int page_of(int outer, int inner) const;
    // Whether the cell may be edited: a posted count row may not.
    bool allow_edit(int page, int row);

    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    HeldRows held_rows_;
};

}  // namespace morvantis::ledger::statements
