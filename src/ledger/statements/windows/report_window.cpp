/*
 * Shows a list of reports beside the stored result of the one picked, and can recompute, total and
 * print that result. load() opens the list through Adodc2 into vsgrid1; the picked row's name goes
 * through find_report to a catalogue entry, and show_result binds that entry's rows through Adodc1
 * to vsgrid2. A refresh runs the entry's own function first, then takes the same display path and
 * adds the totals it returned. Lreport, vsgrid2 and the total boxes are shared state: print()
 * reads them as they stand, so code that changes one must keep the others in step.
 */
#include "ledger/statements/windows/report_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "common/decimal.h"
#include "common/text.h"
#include "forms/footer_window.h"
#include "forms/list_source.h"
#include "metadata/gridoption.h"
#include "ledger/statements/account_statements.h"
#include "ledger/statements/report_catalog.h"
#include "ledger/statements/windows/report_settings_window.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger::statements {

namespace {

constexpr const char* kReportWindowTitle = "报表系统";
// selected_report looks the name up by the alias 报表名称, so that alias has to stay the same in both
// places.
constexpr const char* kReportListSelect = "select lb as 类别,mc as 报表名称,bz as 备注 from myreport order by LB,ID";

// The numbers of a report whose table has no field rows for them are money.
constexpr const char* kReportMoneyFormat = "0.00";

// Shared by the boxes and the print's total text, so both carry a total in the same form.
std::string report_window_box_text(const Decimal& value) { return format_decimal(value, kReportMoneyFormat); }

// The list of reports is as wide as its names and remarks need, from this
// width up to two fifths of the window; the report beside it has the rest.
constexpr int kReportListWidth = 340;

}  // namespace

// Builds and connects the widgets without opening either data control; the queries wait for
// load().
ReportWindow::ReportWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()) {
    setObjectName(kReportWindowName);
    setWindowTitle(QString::fromUtf8(kReportWindowTitle));
    // Closing deletes the window, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    // The grids do not exist yet. Qt holds back the resize event of a hidden widget until it is
    // shown, so resizeEvent does not reach vsgrid1 before it is created.
    resize(1000, 640);

    auto* outer = new QVBoxLayout(this);
    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    outer->addWidget(frame1);
    auto* panel = new QVBoxLayout(frame1);
    lbtitle = ui::make_title_label(frame1, QString::fromUtf8(kReportWindowTitle), 16);
    panel->addWidget(lbtitle);

    auto* body = new QHBoxLayout;
    panel->addLayout(body, 1);
    Adodc2 = new ui::DataControl(this);
    Adodc2->setObjectName("Adodc2");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(false);
    vsgrid1->set_heading_sort(true);
    vsgrid1->setFixedWidth(kReportListWidth);
    body->addWidget(vsgrid1);

    auto* report = new QVBoxLayout;
    body->addLayout(report, 1);
    Lreport = new QLabel(QString::fromUtf8(kReportWindowTitle), frame1);
    Lreport->setObjectName("Lreport");
    Lreport->setAlignment(Qt::AlignCenter);
    QFont heading = Lreport->font();
    heading.setBold(true);
    heading.setPointSize(12);
    Lreport->setFont(heading);
    report->addWidget(Lreport);
    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid2 = new ui::Grid(frame1);
    vsgrid2->setObjectName("vsgrid2");
    vsgrid2->set_editable(false);
    vsgrid2->set_heading_sort(true);
    report->addWidget(vsgrid2, 1);

    // Two rows of three total boxes, hidden until a report fills them.
    auto* totals = new QGridLayout;
    report->addLayout(totals);
    for (int k = 0; k < kReportTotalBoxes; ++k) {
        auto* label = new QLabel(frame1);
        label->setObjectName(QString("Label1_%1").arg(k));
        label->setVisible(false);
        auto* value = new QLineEdit(frame1);
        value->setObjectName(QString("Text1_%1").arg(k));
        value->setReadOnly(true);
        value->setAlignment(Qt::AlignRight);
        value->setMaximumWidth(150);
        value->setVisible(false);
        // Index k pairs a caption with its value in the two vectors; fill_total_boxes and
        // total_text rely on that pairing.
        label1_.push_back(label);
        text1_.push_back(value);
        // Each box takes two layout columns, caption then value: k = 4 lands in row 1, columns 2
        // and 3.
        totals->addWidget(label, k / 3, (k % 3) * 2, Qt::AlignRight);
        totals->addWidget(value, k / 3, (k % 3) * 2 + 1);
    }

    Fmenu = new ui::ProgressPanel(frame1);
    Fmenu->setObjectName("Fmenu");
    report->addWidget(Fmenu);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uc_refresh1 = new ui::PictureButton(ui::ButtonFace::Refresh, frame1);
    uc_refresh1->setObjectName("uc_refresh1");
    uc_print1 = new ui::PictureButton(ui::ButtonFace::Print, frame1);
    uc_print1->setObjectName("uc_print1");
    uc_option1 = new ui::PictureButton(ui::ButtonFace::Option, frame1);
    uc_option1->setObjectName("uc_option1");
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    for (auto* button : {uc_refresh1, uc_print1, uc_option1, uc_exit1}) buttons->addWidget(button);
    panel->addLayout(buttons);

    connect(vsgrid1, &ui::Grid::row_double_clicked, this,
            ui::window_action([this] { show_selected_report(); }));
    // A second way to the same action as the double-click. The index is ignored, because
    // selected_report asks the grid for its current row.
    ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex&) {
        ui::run_window_action([this] { show_selected_report(); });
    });
    connect(uc_refresh1, &ui::PictureButton::pressed, this,
            ui::window_action(this, &ReportWindow::refresh_selected_report));
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    connect(uc_option1, &ui::PictureButton::pressed, this, ui::window_action(this, &ReportWindow::open_settings));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

// The grids are child widgets, which QWidget's destructor deletes after the ReportWindow part is
// gone. They are detached here, while both sides are still whole.
ReportWindow::~ReportWindow() {
    vsgrid1->detach_from(this);
    vsgrid2->detach_from(this);
}

// Called once the window is built. Without an account connection the heading is set and the list
// stays closed, so selected_report returns an empty name and there is nothing to show or refresh.
void ReportWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + kReportWindowTitle));
    if (!context_.account_connection) return;
    forms::open_data_control(*Adodc2, context_, kReportListSelect);
    vsgrid1->bind(Adodc2);
    // Gives the refresh button a report to work on before the operator has clicked a row.
    if (vsgrid1->row_count() > 0) vsgrid1->set_current(0, 0);
    fit_report_list();
}

void ReportWindow::fit_report_list() {
    // std::clamp needs an upper bound no lower than its lower one, and the max ensures that. A
    // window 1000 wide lets the list grow to 400; at 800, two fifths would be 320, so the bound is
    // lifted to 340 and the width is fixed there.
    const int widest = std::max(kReportListWidth, width() * 2 / 5);
    vsgrid1->setFixedWidth(std::clamp(vsgrid1->columns_width(), kReportListWidth, widest));
}

void ReportWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The upper bound follows the window's width, so it is worked out again on each resize.
    fit_report_list();
}

// Empty in three cases: no current row, a list that was not opened, or a null name. The name is
// not trimmed, so find_report gets it exactly as stored.
std::string ReportWindow::selected_report() const {
    const int row = vsgrid1->current_row();
    if (row < 0 || !Adodc2->is_open()) return {};
    auto name = Adodc2->value_at(row, "报表名称");
    return name && !name->is_null() ? name->text() : std::string();
}

void ReportWindow::show_selected_report() {
    // Comes before the early returns, so totals of the report shown before cannot stand beside
    // another one or get into its print.
    hide_total_boxes();
    const std::string name = selected_report();
    if (name.empty()) return;
    Lreport->setText(QString::fromStdString(name));
    // Paints the new title at once; an ordinary update would wait for the event loop, which the
    // queries below hold up.
    Lreport->repaint();
    const ReportEntry* report = find_report(name);
    if (!report) {
        // A listed name without a catalogue entry keeps its title but gets an empty grid, not the
        // previous report's rows.
        vsgrid2->bind(nullptr);
        return;
    }
    show_result(*report);
    // Other reports show no totals here, since theirs come with the outcome of a refresh.
    if (report->detail_ledger_totals) fill_total_boxes(*report, detail_ledger_totals(*context_.account_connection));
}

void ReportWindow::refresh_selected_report() {
    const std::string name = selected_report();
    const ReportEntry* report = find_report(name);
    if (!report || !report->refresh || !context_.account_connection) return;

    // The service computes, then rewrites its table in one transaction: a
    // failure reaches the window action with the server's message, and the
    // table and the grid keep the old result.
    Fmenu->start();
    RefreshOutcome outcome;
    try {
        outcome = report->refresh(*context_.account_connection,
                                  [this](const std::string& text) { Fmenu->set_status(text); });
    } catch (...) {
        // The panel has to stop on both ways out: here before the exception is passed on
        // unchanged, and below after a normal return.
        Fmenu->stop();
        throw;
    }
    Fmenu->stop();
    if (!outcome.refreshed) {
        // Nothing built (no sale to count): the report's own title over no
        // rows, so that nothing of the report shown before stands under
        // its name, nor prints as it.
        Lreport->setText(QString::fromStdString(name));
        hide_total_boxes();
        vsgrid2->bind(nullptr);
    }
    // Tested apart from `refreshed`, so a refusal is told even when a result was built. Without a
    // result, the grid is already cleared when the message appears.
    if (!outcome.refusal.empty()) ui::messages().info(outcome.refusal);
    if (!outcome.refreshed) return;

    // What is shown now is this report: a print prints it.
    Lreport->setText(QString::fromStdString(name));
    show_result(*report);
    for (const std::string& notice : outcome.notices) ui::messages().info(notice);
    // fill_total_boxes shows boxes but hides none: after a report with five totals, one with two
    // would leave three old boxes standing.
    hide_total_boxes();
    // Has to follow show_result, because the gridoption totals are taken from Adodc1 and vsgrid2
    // as just filled.
    fill_total_boxes(*report, outcome.totals);
    if (!outcome.done_message.empty()) ui::messages().info(outcome.done_message);
}

// Needs an account connection. refresh_selected_report tests for it, and show_selected_report gets
// a name only after load() has opened the list with one.
void ReportWindow::show_result(const ReportEntry& report) {
    const std::string select = report_show_select(*context_.account_connection, report);
    if (select.empty()) {
        vsgrid2->bind(nullptr);
        return;
    }
    forms::open_data_control(*Adodc1, context_, select);
    // Bound before formatting and aligning, since both work from the column count or captions of
    // the new result.
    vsgrid2->bind(Adodc1);
    format_columns(report);
    align_columns(report);
}

void ReportWindow::format_columns(const ReportEntry& report) {
    // A GridSelect report finds its field rows under its source, the others under their result
    // table. With neither name given, the layout stays empty and the columns fall back to money.
    const std::string fields = report.show == ReportShow::GridSelect ? report.source : report.table;
    const metadata::Layout layout =
        fields.empty() ? metadata::Layout() : metadata::Layout::load(*context_.account_connection, fields);
    for (int column = 0; column < vsgrid2->column_count(); ++column) {
        // The match is by the caption shown in the grid, so a select's column alias must equal the
        // field's caption to get that field's format.
        const metadata::GridOptionRow* field = layout.find_by_caption(vsgrid2->caption(column).toStdString());
        vsgrid2->set_column_format(column, field ? field->display_format() : kReportMoneyFormat);
    }
}

void ReportWindow::align_columns(const ReportEntry& report) {
    // Undoes what the previous report set, as the grid is reused and the next report may want
    // other columns aligned.
    for (int column : aligned_columns_) vsgrid2->set_column_alignment(column, Qt::Alignment());
    aligned_columns_.clear();
    auto align = [this](int column, Qt::Alignment alignment) {
        vsgrid2->set_column_alignment(column, alignment);
        aligned_columns_.push_back(column);
    };
    for (int column : report.right_columns) align(column, Qt::AlignRight);
    for (int column : report.centre_columns) align(column, Qt::AlignHCenter);
    // A negative right_from means no such range; 3 in a grid of six columns right-aligns columns
    // 3, 4 and 5. It runs last, so a centred column inside the range is set to right again.
    if (report.right_from >= 0)
        for (int column = report.right_from; column < vsgrid2->column_count(); ++column) align(column, Qt::AlignRight);
}

void ReportWindow::hide_total_boxes() {
    for (auto* label : label1_) label->setVisible(false);
    for (auto* value : text1_) value->setVisible(false);
}

// Expects the boxes to be hidden already. `totals` is not used when the report takes its totals
// from its field rows.
void ReportWindow::fill_total_boxes(const ReportEntry& report, const std::vector<TotalBox>& totals) {
    if (report.gridoption_totals) {
        forms::show_gridoption_totals(*this, *Adodc1, *vsgrid2, false, report.table);
        return;
    }
    // Totals beyond the six boxes are dropped: eight totals show the first six.
    const std::size_t shown = std::min<std::size_t>(totals.size(), label1_.size());
    for (std::size_t k = 0; k < shown; ++k) {
        label1_[k]->setText(QString::fromStdString(totals[k].caption));
        text1_[k]->setText(QString::fromStdString(report_window_box_text(totals[k].value)));
        label1_[k]->setVisible(true);
        text1_[k]->setVisible(true);
    }
}

std::string ReportWindow::total_text() const {
    std::string text;
    for (std::size_t k = 0; k < label1_.size(); ++k) {
        // isHidden tests the box's own flag; isVisible would also be false while the window itself
        // is not on screen, and the totals would be lost.
        if (label1_[k]->isHidden()) continue;
        const std::string value = trim(text1_[k]->text().toStdString());
        auto number = Decimal::parse(value);
        // Boxes A with 12.50 and B with 3.00 give " A12.50 B3.00". A text that does not parse as a
        // number is printed as it stands.
        text += " " + label1_[k]->text().toStdString() + (number ? report_window_box_text(*number) : value);
    }
    return text;
}

bool ReportWindow::print() {
    if (!context_.account_connection) return false;
    // The title comes from Lreport, not from the list: the operator may have moved to another row
    // since, and the print must name the report in the grid. It also gives the template's file
    // name.
    const std::string title = trim(Lreport->text().toStdString());
    printing::ModelPrintableGrid printable(*vsgrid2->model());
    return printing::print_grid_to_excel(*context_.account_connection, title + ".xls", printable,
                                         trim(context_.company_name) + title, "3", total_text(),
                                         kReportSignatureLine);
}

// Opens by name, so it depends on register_statement_windows having added the settings window to
// the same catalogue.
void ReportWindow::open_settings() { catalog_.open(kReportSettingsWindowName); }

}  // namespace morvantis::ledger::statements
