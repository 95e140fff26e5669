/*
 * Shows the stored report tables for editing, one page per entry of settings_pages(), in two
 * levels of tabs. The constructor builds the pages without reading rows; load() and the tab
 * changes go through show_page(), which opens a page's data control and binds its grid, or puts a
 * message in the grid's place. Adodc, vsgrid1 and page_message run parallel to settings_pages(),
 * so one page index serves them all. Before a cell opens, allow_edit() is asked about its row.
 */
#include "ledger/statements/windows/report_settings_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/text.h"
#include "forms/list_source.h"
#include "ledger/statements/windows/formula_items_window.h"
#include "platform/db/connection.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger::statements {

namespace {

constexpr const char* kReportSettingsTitle = "报表设置";
constexpr const char* kSettingsOuterTabs[] = {"报表一", "报表二", "报表三", "报表四"};

// Takes the page index counted from 0: index 11 with "uc_print" gives "uc_print12", index 12 gives
// "uc_print14".
std::string settings_page_print_name(std::size_t page, const char* kind) {
    // The pages' buttons are numbered 1 to 12, then 14 and 15.
    return std::string(kind) + std::to_string(page < 12 ? page + 1 : page + 2);
}

}  // namespace

// The position of an entry is its page index, used for the object names and the parallel vectors.
// The constructor adds the tabs in this order, so `inner` must equal the entry's place among those
// with the same `outer`; otherwise page_of() would find another page than the tab shows.
const std::vector<SettingsPage>& settings_pages() {
    static const std::vector<SettingsPage> pages = {
        {0, 0, "负债表", "负债表", nullptr, "资产负债表"},
        {0, 1, "损益表", "损益表", nullptr, "损益表"},
        {0, 2, "毛利表", "毛利表", nullptr, "毛利表"},
        {0, 3, "费用表", "费用表", nullptr, "费用表"},
        {1, 0, "营业外收支表", "营业外收支表", nullptr, "营业外收支表"},
        {1, 1, "帐龄分析", "zlfx", "1", "帐龄分析"},
        {1, 2, "应收款报表", "ysktj", "1", "应收款报表"},
        {1, 3, "应付款报表", "yfktj", "1", "应付款报表"},
        {2, 0, "其它应收款报表", "QTYSK", "2", "其它应收款报表"},
        {2, 1, "其它应付款报表", "QTYfK", "2", "其它应付款报表"},
        {2, 2, "分销商业绩表", "分销商业绩表", nullptr, "分销商业绩表"},
        {2, 3, "门市业绩表", "门市业绩表", nullptr, "门市业绩表"},
        {3, 0, "盘点表", "pdb", "1", "盘点表"},
        {3, 1, "积压表", "JYB", "1", "积压表"},
    };
    return pages;
}

ReportSettingsWindow::ReportSettingsWindow(session::WindowCatalog& catalog, HeldRows held_rows, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()), held_rows_(std::move(held_rows)) {
    setObjectName(kReportSettingsWindowName);
    setWindowTitle(QString::fromUtf8(kReportSettingsTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(900, 600);

    auto* outer = new QVBoxLayout(this);
    lbtitle = ui::make_title_label(this, QString::fromUtf8(kReportSettingsTitle), 16);
    outer->addWidget(lbtitle);
    sstabmenu = new QTabWidget(this);
    sstabmenu->setObjectName("sstabmenu");
    outer->addWidget(sstabmenu, 1);
    // The inner tab widgets must exist before the pages, which are added to SSTab[outer]; an entry
    // with an `outer` above 3 would index past the vector.
    for (int k = 0; k < 4; ++k) {
        auto* inner = new QTabWidget(sstabmenu);
        inner->setObjectName(QString("SSTab%1").arg(k + 1));
        sstabmenu->addTab(inner, QString::fromUtf8(kSettingsOuterTabs[k]));
        SSTab.push_back(inner);
    }

    const auto& pages = settings_pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* data = new ui::DataControl(this);
        data->setObjectName(QString("Adodc1_%1").arg(p));
        // The owner's guard: every write of the page's rows meets it.
        if (held_rows_.guard && iequals(pages[p].table, held_rows_.table))
            data->recordset().set_write_guard(held_rows_.guard);
        auto* grid = new ui::Grid(page);
        grid->setObjectName(QString("vsgrid1_%1").arg(p));
        grid->set_editable(true);
        grid->set_heading_sort(true);
        // The page index is captured by value because the callback runs long after the loop has
        // ended.
        grid->set_before_edit([this, p](int row, int) { return allow_edit(static_cast<int>(p), row); });
        layout->addWidget(grid, 1);
        auto* message = new QLabel(page);
        message->setObjectName(QString("page_message_%1").arg(p));
        message->setAlignment(Qt::AlignCenter);
        message->setVisible(false);
        layout->addWidget(message, 1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        if (p == 0) {
            Command1 = new QPushButton(QStringLiteral("帮助"), page);
            Command1->setObjectName("Command1");
            buttons->addWidget(Command1);
            connect(Command1, &QPushButton::clicked, this,
                    ui::window_action(this, &ReportSettingsWindow::open_formula_items));
        }
        auto* print = new ui::PictureButton(ui::ButtonFace::Print, page);
        print->setObjectName(QString::fromStdString(settings_page_print_name(p, "uc_print")));
        auto* exit = new ui::PictureButton(ui::ButtonFace::Exit, page);
        exit->setObjectName(QString::fromStdString(settings_page_print_name(p, "uc_exit")));
        buttons->addWidget(print);
        buttons->addWidget(exit);
        layout->addLayout(buttons);
        connect(print, &ui::PictureButton::pressed, this,
                ui::window_action([this, p] { print_page(static_cast<int>(p)); }));
        connect(exit, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

        // The first page added to an empty tab widget changes its current index. The tab signals
        // are therefore connected after the loop; earlier, a handler could call show_page() for a
        // page whose grid and message are not yet in the vectors.
        SSTab[pages[p].outer]->addTab(page, QString::fromUtf8(pages[p].caption));
        Adodc.push_back(data);
        vsgrid1.push_back(grid);
        page_message.push_back(message);
    }

    // An outer tab shows its first page; an inner tab its own page.
    connect(sstabmenu, &QTabWidget::currentChanged, this, ui::window_action([this](int outer) {
                if (outer < 0) return;
                {
                    // Without the blocker, going back from another inner tab to the first would
                    // also fire that tab widget's handler, and the page would be read twice.
                    const QSignalBlocker quiet(SSTab[outer]);
                    SSTab[outer]->setCurrentIndex(0);
                }
                show_page(page_of(outer, 0));
            }));
    for (int k = 0; k < 4; ++k)
        connect(SSTab[k], &QTabWidget::currentChanged, this, ui::window_action([this, k](int inner) {
                    if (inner >= 0) show_page(page_of(k, inner));
                }));
}

ReportSettingsWindow::~ReportSettingsWindow() {
    // The grids are detached while they and the data controls still exist; the QWidget base
    // deletes the children only after this body.
    for (auto* grid : vsgrid1) grid->detach_from(this);
}

void ReportSettingsWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + kReportSettingsTitle));
    // Called directly because the first outer and inner tabs are already current, so no change
    // signal would come to show this page.
    show_page(0);
}

// Turns a tab position into a page index: outer 1, inner 2 gives 6. A position without an entry
// gives -1, which show_page() and print_page() both turn away.
int ReportSettingsWindow::page_of(int outer, int inner) const {
    const auto& pages = settings_pages();
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (pages[p].outer == outer && pages[p].inner == inner) return static_cast<int>(p);
    return -1;
}

int ReportSettingsWindow::current_page() const {
    const int outer = sstabmenu->currentIndex();
    return outer < 0 ? -1 : page_of(outer, SSTab[outer]->currentIndex());
}

void ReportSettingsWindow::show_page(int page) {
    if (page < 0 || page >= static_cast<int>(settings_pages().size()) || !context_.account_connection) return;
    const SettingsPage& settings = settings_pages()[page];
    ui::Grid& grid = *vsgrid1[page];
    QLabel& message = *page_message[page];
    db::Connection& connection = *context_.account_connection;
    // A page whose table is missing (the receivables statistics before
    // their first run, say) or cannot be read says so in place of the grid.
    auto show_message = [&](const std::string& text) {
        // Unbinding drops the link to rows from an earlier showing, so a page that can no longer
        // be read does not keep them behind the message.
        grid.bind(nullptr);
        grid.setVisible(false);
        message.setText(QString::fromStdString(text));
        message.setVisible(true);
    };
    // Tested ahead of the read so that a missing table gets its own plain message instead of the
    // server's error text.
    if (!connection.has_table(settings.table)) {
        show_message(std::string("数据表") + settings.table + "不存在！");
        return;
    }
    // Building the select and opening it both lie inside the try: a failure of either becomes text
    // on this page, and the other pages remain usable.
    try {
        // A bare table shows every column under its own name (its `ID`
        // hidden, the key the edits are written back by).
        const std::string source = settings.grid_select_mode
                                       ? forms::build_grid_select(context_, settings.table, settings.grid_select_mode)
                                       : "select * from " + connection.quote_identifier(settings.table);
        forms::open_data_control(*Adodc[page], context_, source);
    } catch (const std::exception& e) {
        show_message(std::string("数据表") + settings.table + "无法显示：" + e.what());
        return;
    }
    // Undoes an earlier show_message(), so a page that failed once shows its grid again as soon as
    // a read succeeds.
    message.setVisible(false);
    grid.setVisible(true);
    grid.bind(Adodc[page]);
}

// Refuses only a row known to be held. With no rule, another table, no connection, a closed
// recordset, no key column, a row outside the set or a NULL `ID`, the cell opens. The write guard
// set in the constructor is separate from this answer and meets the write itself.
bool ReportSettingsWindow::allow_edit(int page, int row) {
    if (!held_rows_.held || !iequals(settings_pages()[page].table, held_rows_.table) || !context_.account_connection)
        return true;
    db::PagedRecordset& rows = Adodc[page]->recordset();
    if (!rows.is_open() || rows.key_field() < 0) return true;
    // value() reads the row the recordset stands on, so the recordset has to be moved to the
    // grid's row first; this leaves its position changed.
    rows.move_to(row);
    if (rows.eof() || rows.bof()) return true;
    auto id = rows.value(rows.key_field()).integer();
    // The rule is asked anew at each attempt to edit, not once when the page is read, so its
    // answer may change while the page stays open.
    if (!id || !held_rows_.held(*context_.account_connection, *id)) return true;
    ui::messages().info(held_rows_.message);
    return false;
}

bool ReportSettingsWindow::print_page(int page) {
    if (!context_.account_connection || page < 0 || page >= static_cast<int>(vsgrid1.size())) return false;
    // show_page() hides the grid when it shows a message, and such a page is not printed.
    // isHidden() looks at the grid's own state; isVisible() would also be false for a page behind
    // another tab.
    if (vsgrid1[page]->isHidden()) return false;
    const SettingsPage& settings = settings_pages()[page];
    // The printout is taken from the model behind the grid, without reading the table again, so a
    // page must have been shown before it has rows to print.
    printing::ModelPrintableGrid printable(*vsgrid1[page]->model());
    return printing::print_grid_to_excel(*context_.account_connection, std::string(settings.print_template) + ".xls",
                                         printable, trim(context_.company_name) + settings.caption, "1", "", "");
}

void ReportSettingsWindow::open_formula_items() { catalog_.open(kFormulaItemsWindowName, true); }

}  // namespace morvantis::ledger::statements
