/*
 * Shows the accounts' opening balances in a grid bound to a data control and keeps six totals
 * beside it. The constructor only builds and wires the widgets; load() must follow to open the
 * query and fill grid and totals. Typed text passes through type_balance(), which writes it to the
 * grid's model and has the totals read again from the database. The two radio buttons hold the
 * mode, editing or sorting, and cell_editable() reads it from them. Leaving by exit() runs the
 * balance check first, and that can keep the window open.
 */
#include "ledger/accounts/windows/opening_balances_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>

#include "common/text.h"
#include "forms/list_source.h"
#include "ledger/accounts/opening_balances.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/centred_frame.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kBalancesWindowWidth = 14400;
constexpr int kBalancesWindowHeight = 7700;
constexpr int kBalancesFrameWidth = 14100;
constexpr int kBalancesFrameHeight = 7100;
constexpr int kBalancesGridTop = 1250, kBalancesGridHeight = 3850;
// One pitch holds caption, a gap of 60 and box: 2300 + 60 + 1400 = 3760, which leaves 80 before
// the next caption.
constexpr int kTotalColumnPitch = 3840, kTotalCaptionWidth = 2300, kTotalBoxWidth = 1400;

// The grid's columns: code, name, then the six balances.
constexpr int kFirstBalanceColumn = 2;
constexpr int kLastBalanceColumn = 7;

inline constexpr const char* kOpeningBalancesPrintRight = "科目期初数打印";

// Index k here is also the index of the box in Text1 and of the sum in OpeningTotals, so the three
// must keep one order.
const char* const kOpeningTotalCaptions[] = {"借方年初数",          "贷方年初数",       "至本月累计借方发生数",
                                      "至本月累计贷方发生数", "至上月借方发生数", "至上月累计贷方发生数"};

}  // namespace

// The grid is deleted only by the QWidget base, after this class's own members are gone, while its
// callbacks hold `this`; it is detached here, with the window still whole.
OpeningBalancesWindow::~OpeningBalancesWindow() { vsgrid1->detach_from(this); }

OpeningBalancesWindow::OpeningBalancesWindow(session::LoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("frmkmqcs");
    setWindowTitle(QStringLiteral("科目期初数"));
    // Closing deletes the window, so a caller must not use its pointer after a successful exit().
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips_to_pixels(kBalancesWindowWidth), ui::twips_to_pixels(kBalancesWindowHeight));

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kBalancesFrameWidth, kBalancesFrameHeight));
    lbtitle = ui::make_title_label(frame1, QStringLiteral("科目期初数"), 18);

    int button_left = 120;
    // Each call places its button 1200 twips right of the last (120, 1320, 2520), so the order of
    // the calls is the order on screen.
    auto button = [&](ui::ButtonFace face, const char* name) {
        auto* b = new ui::PictureButton(face, frame1);
        b->setObjectName(name);
        b->setGeometry(ui::twips_rect(button_left, 650, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
        button_left += 1200;
        return b;
    };
    uc_delete1 = button(ui::ButtonFace::Delete, "uc_delete1");
    uc_print1 = button(ui::ButtonFace::Print, "uc_print1");
    uc_exit1 = button(ui::ButtonFace::Exit, "uc_exit1");
    connect(uc_delete1, &ui::PictureButton::pressed, this,
            ui::window_action(this, &OpeningBalancesWindow::clear_balances));
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action(this, &OpeningBalancesWindow::print));
    connect(uc_exit1, &ui::PictureButton::pressed, this, ui::window_action([this] { exit(); }));

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(ui::twips_rect(120, kBalancesGridTop, kBalancesFrameWidth - 240, kBalancesGridHeight));
    vsgrid1->bind(Adodc1);
    vsgrid1->set_before_edit([this](int, int column) { return cell_editable(column); });
    // A typed balance goes through the window's check before it reaches the
    // row; Enter walks on through the balances.
    vsgrid1->set_cell_write(
        [this](int row, int column, const QString& text) { return type_balance(row, column, text.toStdString()); });
    vsgrid1->set_enter_moves_on(true);

    Frame3 = new QGroupBox(QStringLiteral("数据汇总"), frame1);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(ui::twips_rect(120, 5200, 11600, 1400));
    // Three totals to a row, each caption on one line before its box.
    for (int k = 0; k < 6; ++k) {
        // For k = 4 the caption starts at 60 + 1 * 3840 = 3900 in the lower row (850), and its box
        // runs from 6260 to 7660.
        const int left = 60 + (k % 3) * kTotalColumnPitch, top = k < 3 ? 300 : 850;
        auto* caption = new QLabel(QString::fromUtf8(kOpeningTotalCaptions[k]), Frame3);
        caption->setObjectName(QString("Label1_%1").arg(k));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(ui::twips_rect(left, top, kTotalCaptionWidth, 330));
        auto* box = new QLineEdit(Frame3);
        box->setObjectName(QString("Text1_%1").arg(k));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(ui::twips_rect(left + kTotalCaptionWidth + 60, top, kTotalBoxWidth, 330));
        Text1.push_back(box);
    }

    Frame2 = new QGroupBox(QStringLiteral("选项"), frame1);
    Frame2->setObjectName("Frame2");
    Frame2->setGeometry(ui::twips_rect(11840, 5200, 2140, 1400));
    Option1 = new QRadioButton(QStringLiteral("可修改"), Frame2);
    Option1->setObjectName("Option1");
    Option1->setGeometry(ui::twips_rect(240, 330, 1800, 330));
    // Checked before the slots are connected: set_sortable() would otherwise run now and reach for
    // Option2, which is not made yet.
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("可排序"), Frame2);
    Option2->setObjectName("Option2");
    Option2->setGeometry(ui::twips_rect(240, 800, 1800, 330));
    // A change of mode toggles both buttons, one off and one on; only the one switched on acts, so
    // the mode is set from the new choice.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) set_sortable(false);
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) set_sortable(true);
    });

    Label7 = new QLabel(QStringLiteral("注:只须输入最细一级科目的金额"), frame1);
    Label7->setObjectName("Label7");
    Label7->setStyleSheet("color: #c00000; background: transparent;");
    Label7->setGeometry(ui::twips_rect(120, 6700, 6000, 330));
}

// Also run after clearing, to show the emptied balances. If the query fails it returns before the
// totals, whose boxes then keep their former text.
void OpeningBalancesWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name)) + QStringLiteral("科目期初数"));
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    ui::set_document_background(*this);
    try {
        forms::open_data_control(*Adodc1, context_, kOpeningBalancesSelect);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取科目期初数失败:\n") + e.what());
        return;
    }
    // Two decimals, the same form in which type_balance() writes an amount.
    for (int column = kFirstBalanceColumn; column <= kLastBalanceColumn; ++column)
        vsgrid1->set_column_format(column, "0.00");
    vsgrid1->fit_columns(900, 2400);
    refresh_totals();
}

void OpeningBalancesWindow::show_totals(const OpeningTotals& totals) {
    for (std::size_t k = 0; k < Text1.size(); ++k)
        Text1[k]->setText(QString::fromStdString(opening_total_text(totals.sums[k])));
}

void OpeningBalancesWindow::refresh_totals() {
    if (!context_.account_connection) return;
    try {
        show_totals(read_opening_totals(*context_.account_connection));
    } catch (const std::exception&) {
        // A failed read replaces the sums with those of a fresh OpeningTotals, without a message,
        // so that no outdated totals stay beside changed balances.
        show_totals(OpeningTotals{});
    }
}

std::vector<std::string> OpeningBalancesWindow::totals() const {
    std::vector<std::string> texts;
    for (auto* box : Text1) texts.push_back(box->text().toStdString());
    return texts;
}

bool OpeningBalancesWindow::cell_editable(int column) const {
    return Option1->isChecked() && column >= kFirstBalanceColumn && column <= kLastBalanceColumn;
}

// Tests the mode again because it can be called directly, not only from an open editor. A wrong
// column or mode, a closed data control and a write the model refuses return false without a
// message from here; only text that is no amount is told.
bool OpeningBalancesWindow::type_balance(int row, int column, const std::string& text) {
    if (!cell_editable(column) || !Adodc1->is_open()) return false;
    auto amount = typed_opening_balance(text);
    if (!amount) {
        ui::messages().info(kBalanceNotNumberMessage);
        return false;
    }
    auto* model = vsgrid1->model();
    // The amount goes in with two decimals, 12.5 as "12.50". The totals come from the database, so
    // they are read only after this write succeeded.
    if (!model->setData(model->index(row, column), QString::fromStdString(amount->fixed(2)), Qt::EditRole))
        return false;
    refresh_totals();
    return true;
}

// Editing and heading sort exclude each other. Called from code, setting the buttons fires their
// toggled slots and enters here once more with the same value; the buttons then no longer change,
// which ends the recursion.
void OpeningBalancesWindow::set_sortable(bool sortable) {
    vsgrid1->set_editable(!sortable);
    vsgrid1->set_heading_sort(sortable);
    Option2->setChecked(sortable);
    Option1->setChecked(!sortable);
}

void OpeningBalancesWindow::clear_balances() {
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    if (!ui::messages().ask_yes_no(kClearBalancesQuestion)) return;
    try {
        clear_opening_balances(*context_.account_connection);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("清除期初数失败:") + e.what());
        return;
    }
    // The clearing went to the database past the grid, so rows and totals are read afresh.
    load();
}

void OpeningBalancesWindow::print() {
    if (!context_.account_connection || !session::check_right(context_, kOpeningBalancesPrintRight)) return;
    // Wraps the grid's own model, so the printout takes its rows from there and not from a new
    // query.
    printing::ModelPrintableGrid grid(*vsgrid1->model());
    printing::print_grid_to_excel(*context_.account_connection, "kmqcs.xls", grid, lbtitle->text().toStdString(), "1",
                                  "", "");
}

// Without a connection there is nothing to check and the window just closes. A check that throws
// keeps it open.
bool OpeningBalancesWindow::exit() {
    if (!context_.account_connection) return ui::close_window(this);
    BalanceCheck check;
    try {
        check = close_opening_balances(*context_.account_connection);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("检查期初数失败:") + e.what());
        return false;
    }
    // Shown before the question, so the user sees the sums that disagree while deciding; answering
    // no returns to the window.
    show_totals(check.totals);
    if (!check.balanced && !ui::messages().ask_yes_no(kUnbalancedQuestion, ui::kSoftwareTitle, ui::Icon::None))
        return false;
    return ui::close_window(this);
}

void OpeningBalancesWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The accounts grid takes the height the window has beyond its design.
    const QSize margins(ui::twips_to_pixels(kBalancesWindowWidth - kBalancesFrameWidth),
                        ui::twips_to_pixels(kBalancesWindowHeight - kBalancesFrameHeight));
    // The margins keep the designed difference between window and frame, 300 by 600 twips; the
    // band passed is the grid's, from 1250 to 5100.
    ui::fit_panel_to_room(*frame1, size() - margins,
                          {ui::twips_to_pixels(kBalancesGridTop), ui::twips_to_pixels(kBalancesGridTop + kBalancesGridHeight)});
    // Centred again only now, because the frame's width may just have changed.
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    ui::fit_captions(*frame1);
    ui::centre_frame(*this, *frame1, 100);
}

}  // namespace morvantis::ledger
