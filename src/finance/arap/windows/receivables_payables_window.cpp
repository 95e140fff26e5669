/*
 * Rebuilds the supplier and customer balances, lists them on two tab pages with footer totals, and
 * leads from a row to its partner's detail. The page index, 0 or 1, ties the parts together: it
 * picks the arap_pages entry, the data control, the grid and the stored condition. load rebuilds
 * before it opens both lists; a filter later reopens one list through open_list, which also keeps
 * the condition show_footer needs. The footer and the condition panel serve both pages, so the
 * footer is refilled on a page change and the panel remembers which page opened it.
 */
#include "finance/arap/windows/receivables_payables_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTabWidget>
#include <algorithm>

#include "common/text.h"
#include "finance/arap/partner_balances.h"
#include "forms/records/filter_condition.h"
#include "forms/footer_window.h"
#include "forms/records/forms_error.h"
#include "forms/list_source.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/footer_total_text.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::finance::arap {

namespace {

// Designed sizes, in twips.
constexpr int kYsyfWindowWidth = 11400;
constexpr int kYsyfWindowHeight = 7800;
constexpr int kYsyfFrameWidth = 11100;
constexpr int kYsyfFrameHeight = 7200;
constexpr int kTabTop = 600, kTabHeight = 5200;
constexpr int kFooterTop = kTabTop + kTabHeight + 80;

void arap_failed(const std::exception& e) { ui::messages().info(std::string("读取应收应付统计失败:\n") + e.what()); }

}  // namespace

// The order of the entries is the page index used for tabs, grids and conditions, so an entry
// cannot move without them. The array is static, which keeps the references callers take to its
// entries valid.
const std::array<ArapPage, 2>& arap_pages() {
    static const std::array<ArapPage, 2> pages{{
        {PartnerSide::Supplier, "应付款统计", "yfktj", "应付款统计表", "应付款查询", "YFKTJ.xls",
         "帮助：用鼠标双击相应的供应商目录可查看到该应付款的明细帐本。"},
        {PartnerSide::Customer, "应收款统计", "ysktj", "应收款统计表", "应收款查询", "YSKTJ.xls",
         "帮助：用鼠标双击相应的客户应收目录可查看到该应收款的明细帐本。"},
    }};
    return pages;
}

ReceivablesPayablesWindow::ReceivablesPayablesWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), context_(catalog.context()) {
    setObjectName(kReceivablesPayablesWindowName);
    setWindowTitle(QStringLiteral("应收应付统计"));
    // Qt deletes the window once it is closed, so a pointer kept elsewhere must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kYsyfFrameWidth, kYsyfFrameHeight));
    lbtitle = ui::make_title_label(frame1, QStringLiteral("应收应付"), 18);

    auto button = [this](ui::ButtonFace face, const QString& name, QWidget* parent_widget, int left, int top) {
        auto* b = new ui::PictureButton(face, parent_widget);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(left, top, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        return b;
    };

    SSTab1 = new QTabWidget(frame1);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setGeometry(ui::twips_rect(120, kTabTop, kYsyfFrameWidth - 240, kTabHeight));
    std::array<ui::PictureButton*, 2> search{};
    std::array<QLabel*, 2> help{};
    // Control names count from 1 and the help labels from 3: k = 1 gives tab2, uc_search2, Adodc2,
    // vsgrid2 and Label4.
    for (int k = 0; k < 2; ++k) {
        const ArapPage& info = arap_pages()[k];
        const QString n = QString::number(k + 1);
        auto* page = new QWidget(SSTab1);
        page->setObjectName("tab" + n);
        SSTab1->addTab(page, QString::fromUtf8(info.tab));
        search[k] = button(ui::ButtonFace::Search, "uc_search" + n, page, 120, 120);
        help[k] = new QLabel(QString::fromUtf8(info.help), page);
        help[k]->setObjectName(QString("Label%1").arg(k + 3));
        // The second page's help line starts at 3840 instead of 1440 because that page also holds
        // a print button at 1320 and an exit button at 2520.
        help[k]->setGeometry(ui::twips_rect(k == 0 ? 1440 : 3840, 240, 6600, 330));
        // k is captured by value, since the handler runs long after the loop variable is gone.
        connect(search[k], &ui::PictureButton::pressed, this, ui::window_action([this, k] { show_conditions(k); }));

        adodc_[k] = new ui::DataControl(this);
        adodc_[k]->setObjectName("Adodc" + n);
        grids_[k] = new ui::Grid(page);
        grids_[k]->setObjectName("vsgrid" + n);
        grids_[k]->bind(adodc_[k]);
        grids_[k]->set_editable(false);
        grids_[k]->setGeometry(ui::twips_rect(120, 720, kYsyfFrameWidth - 600, kTabHeight - 1200));
        connect(grids_[k], &ui::Grid::row_double_clicked, this,
                ui::window_action([this, k](int row) { open_detail(k, row); }));
        // Keeps the recordset on the row the grid's cursor stands on. A negative row or a list not
        // yet open has no record to move to, so both are passed over.
        connect(grids_[k], &ui::Grid::current_cell_changed, this, ui::window_action([this, k](int row, int) {
                    if (row >= 0 && adodc_[k]->is_open()) adodc_[k]->recordset().move_to(row);
                }));
    }
    // These fields are second names for the widgets made in the loop, not further widgets.
    uc_search1 = search[0];
    uc_search2 = search[1];
    Label3 = help[0];
    Label4 = help[1];
    // The receivables page carries a print and an exit of its own.
    uc_print1 = button(ui::ButtonFace::Print, "uc_print1", SSTab1->widget(1), 1320, 120);
    uc_exit1 = button(ui::ButtonFace::Exit, "uc_exit1", SSTab1->widget(1), 2520, 120);
    uc_print2 = button(ui::ButtonFace::Print, "uc_print2", frame1, 120, kFooterTop + 120);
    uc_exit2 = button(ui::ButtonFace::Exit, "uc_exit2", frame1, 1320, kFooterTop + 120);
    for (auto* print_button : {uc_print1, uc_print2})
        connect(print_button, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    for (auto* exit : {uc_exit1, uc_exit2})
        connect(exit, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    // Connected only after both tabs were added: QTabWidget emits currentChanged for the first
    // page added, and show_page would then reach for footer controls that do not exist yet.
    connect(SSTab1, &QTabWidget::currentChanged, this, ui::window_action([this](int page) { show_page(page); }));

    // The footer: four pairs a line.
    Frame3 = new QFrame(frame1);
    Frame3->setObjectName("Frame3");
    Frame3->setFrameShape(QFrame::StyledPanel);
    Frame3->setGeometry(ui::twips_rect(2640, kFooterTop, kYsyfFrameWidth - 2760, 900));
    for (int k = 0; k < kArapFooterPairs; ++k) {
        // Pair k goes to column k % 4 of line k / 4: k = 5 gives left 60 + 2060 = 2120 and top 60
        // + 400 = 460.
        const int left = 60 + (k % 4) * 2060, top = 60 + (k / 4) * 400;
        auto* label = new QLabel(Frame3);
        label->setObjectName(QString("Label1_%1").arg(k));
        label->setGeometry(ui::twips_rect(left, top + 30, 900, 330));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->hide();
        auto* text = new QLineEdit(Frame3);
        text->setObjectName(QString("Text1_%1").arg(k));
        text->setGeometry(ui::twips_rect(left + 940, top, 1060, 330));
        text->setReadOnly(true);
        text->setAlignment(Qt::AlignRight);
        text->hide();
        // Both vectors grow together, so one index names a caption and its total; show_footer and
        // footer count on kArapFooterPairs entries in each.
        footer_labels_.push_back(label);
        footer_texts_.push_back(text);
    }

    // The condition panel, over the pages until applied or cancelled.
    Picture1 = new QFrame(frame1);
    Picture1->setObjectName("Picture1");
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(ui::twips_rect(840, 1500, 9420, 3000));
    auto* heading = new QLabel(QStringLiteral("应收应付查询"), Picture1);
    heading->setObjectName("Label7");
    heading->setGeometry(ui::twips_rect(120, 120, 2400, 330));
    auto* range = new QLabel(QStringLiteral("查询范围："), Picture1);
    range->setObjectName("Label5");
    range->setGeometry(ui::twips_rect(4200, 120, 1200, 330));
    Lcxlb = new QLabel(Picture1);
    Lcxlb->setObjectName("Lcxlb");
    Lcxlb->setGeometry(ui::twips_rect(5400, 120, 2400, 330));
    auto* conditions = new QGroupBox(QStringLiteral("过滤条件"), Picture1);
    conditions->setObjectName("Frame2");
    conditions->setGeometry(ui::twips_rect(60, 480, 9300, 1740));
    // The panel object is a member and the group box a child widget, so the panel is destroyed
    // first, before the QWidget base deletes the children.
    filter = std::make_unique<forms::FilterPanel>(conditions);
    filter->place_two_per_line(360, 1260, 810);
    uc_yes1 = button(ui::ButtonFace::Yes, "uc_yes1", Picture1, 6600, 2340);
    uc_cancel1 = button(ui::ButtonFace::Cancel, "uc_cancel1", Picture1, 7800, 2340);
    connect(uc_yes1, &ui::PictureButton::pressed, this,
            ui::window_action(this, &ReceivablesPayablesWindow::apply_conditions));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, &ReceivablesPayablesWindow::hide_conditions);
    Picture1->hide();

    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kYsyfWindowWidth), ui::twips_to_pixels(kYsyfWindowHeight));
}

// The label is also the heading of the print, so it has to follow the current page.
void ReceivablesPayablesWindow::set_title(int page) {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + arap_pages()[page].title));
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
}

void ReceivablesPayablesWindow::load() {
    // Comes first so that the window has its title on each of the early returns below.
    set_title(0);
    if (!context_.account_connection) return;
    try {
        // Both lists read the tables this call fills. When it throws, neither list is opened, so
        // figures from an earlier rebuild are not shown as current.
        rebuild_partner_balances(*context_.account_connection);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("应收应付统计失败,列表未读取:\n") + e.what());
        return;
    }
    try {
        // If the second list fails, the first stays open, but the return below leaves the footer
        // empty.
        for (int k = 0; k < 2; ++k) open_list(k, metadata::SelectMode::Shown, {});
    } catch (const std::exception& e) {
        arap_failed(e);
        return;
    }
    SSTab1->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits no signal when page 0 is already current.
    show_footer(0);
}

// QTabWidget gives -1 when no page is current; the lower bound keeps the result usable as an array
// index.
int ReceivablesPayablesWindow::current_page() const { return std::max(0, SSTab1->currentIndex()); }

// Opens the page's list under the condition and stores that condition last, so an open that throws
// leaves the earlier one in place. Exceptions go to the caller, which tells the operator.
void ReceivablesPayablesWindow::open_list(int page, metadata::SelectMode mode, const metadata::SqlCondition& condition) {
    const ArapPage& info = arap_pages()[page];
    std::string select = forms::build_grid_select(context_, info.table, mode == metadata::SelectMode::Shown ? "1" : "2");
    // The condition's text is appended to the select and its values travel separately as
    // parameters; an empty condition lists the whole statistic.
    forms::open_data_control(*adodc_[page], context_, select + condition.text, condition.params);
    grids_[page]->bind(adodc_[page]);
    conditions_[page] = condition;
}

void ReceivablesPayablesWindow::show_footer(int page) {
    // Each page has its own totals: a pair the other page filled goes first.
    for (int k = 0; k < kArapFooterPairs; ++k) {
        footer_labels_[k]->hide();
        footer_texts_[k]->hide();
    }
    if (!adodc_[page]->is_open()) return;
    // The window passes itself as the FieldArrays that supply the footer pairs. The stored
    // condition goes along so that the totals cover the same rows as the list.
    forms::show_gridoption_totals(*this, *adodc_[page], *grids_[page], false, arap_pages()[page].table,
                                  conditions_[page]);
}

void ReceivablesPayablesWindow::show_page(int page) {
    // A tab change can report -1 for no page, which is no index into the page arrays.
    if (page < 0) return;
    set_title(page);
    show_footer(page);
}

// Tests isHidden rather than isVisible: a label that was shown counts even while the window itself
// is not on screen.
std::vector<std::pair<std::string, std::string>> ReceivablesPayablesWindow::footer() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int k = 0; k < kArapFooterPairs; ++k)
        if (!footer_labels_[k]->isHidden())
            pairs.emplace_back(footer_labels_[k]->text().toStdString(), footer_texts_[k]->text().toStdString());
    return pairs;
}

void ReceivablesPayablesWindow::show_conditions(int page) {
    // Kept because the tabs stay reachable beside the panel: opened from page 1 and applied after
    // a switch to page 0, the conditions still filter page 1.
    query_page_ = page;
    const ArapPage& info = arap_pages()[page];
    Lcxlb->setText(QString::fromUtf8(info.query_kind));
    Picture1->show();
    Picture1->raise();
    // Clears before the connection test and the layout read, so the other page's fields do not
    // remain when either stops the fill.
    filter->clear_fields();
    if (!context_.account_connection) return;
    try {
        filter->fill_fields(forms::query_field_lists(metadata::Layout::load(*context_.account_connection, info.table)));
    } catch (const std::exception& e) {
        arap_failed(e);
    }
}

// Leaves the list and its stored condition as they are, so cancelling does not lift an earlier
// filter.
void ReceivablesPayablesWindow::hide_conditions() { Picture1->hide(); }

void ReceivablesPayablesWindow::apply_conditions() {
    if (!context_.account_connection) return;
    const int page = query_page_;
    forms::QueryCondition condition;
    try {
        forms::ConditionBuilder builder(*context_.account_connection, arap_pages()[page].table);
        condition = filter->condition(builder, forms::RowJoin::NestFromLeft);
    } catch (const forms::FormsError& e) {
        // The panel stays open: the operator mends the row and applies again.
        ui::messages().info(e.what());
        return;
    }
    // Hidden before the query runs, so a failed read leaves the panel closed, unlike a refused
    // condition.
    Picture1->hide();
    try {
        // Reads in mode All, passed on as "2", whereas load opens the list in mode Shown as "1".
        open_list(page, metadata::SelectMode::All, condition.where);
    } catch (const std::exception& e) {
        arap_failed(e);
        return;
    }
    // Refills for the page in view, which need not be the page just filtered; that one gets its
    // totals when its tab is chosen.
    show_footer(current_page());
}

// Heading, list and footer are all taken from what the window shows now, so they belong to the
// same page as long as show_page has run for it.
bool ReceivablesPayablesWindow::print() {
    if (!session::check_right(context_, kArapPrintRight)) return false;
    if (!context_.account_connection) return false;
    const int page = current_page();
    printing::ModelPrintableGrid printable(*grids_[page]->model());
    return printing::print_grid_to_excel(*context_.account_connection, arap_pages()[page].print_template, printable,
                                         lbtitle->text().toStdString(), "3", printing::footer_total_text(footer()), "");
}

// Returns false for a row outside the list, for a list without columns and for a failed build.
bool ReceivablesPayablesWindow::open_detail(int page, int row) {
    ui::Grid& list = *grids_[page];
    if (row < 0 || row >= list.row_count() || list.column_count() == 0) return false;
    list.set_current(row, 0);
    // The first column is read as the partner code, so each statistic's selected columns must
    // begin with it.
    const std::string code = trim(list.text(row, 0).toStdString());
    return open_partner_detail(context_, arap_pages()[page].side, code, this, present_detail_);
}

void ReceivablesPayablesWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each page's list takes the room the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kYsyfWindowWidth - kYsyfFrameWidth),
                        ui::twips_to_pixels(kYsyfWindowHeight - kYsyfFrameHeight));
    // The margins are the window's designed room outside the frame: 11400 - 11100 = 300 twips
    // across and 7800 - 7200 = 600 down.
    for (ui::Grid* grid : grids_) ui::fit_list_panel(*this, *frame1, *grid, margins, 400);
    // Centred after the lists were fitted, from the frame's width at that point; a title wider
    // than the frame starts at 0 and keeps its beginning readable.
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
}

}  // namespace morvantis::finance::arap
