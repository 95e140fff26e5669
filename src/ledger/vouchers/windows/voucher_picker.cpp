/*
 * Lets the operator choose one voucher from a modal list and returns its number. pick_voucher()
 * builds the dialog, loads the list, runs it and reads the pick afterwards. Double-clicks and
 * Enter all end in pick_row(), whether they come through the row pick or through the event filter,
 * which takes the cases with no row. The pick is empty until a row is accepted, so leaving the
 * list needs no handling of its own. The connection is held by reference and has to outlive the
 * dialog.
 */
#include "ledger/vouchers/windows/voucher_picker.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

#include "common/text.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_states.h"
#include "platform/db/connection.h"
#include "platform/ui/centred_frame.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"

namespace morvantis::ledger {

namespace {

// Designed sizes, in twips.
constexpr int kPickerWindowWidth = 7200;
constexpr int kPickerWindowHeight = 5400;
constexpr int kPickerFrameWidth = 6960;
constexpr int kPickerFrameHeight = 5040;

// The list of the caller's states, every column under its caption; a
// voucher out of date says so in its state.
std::pair<std::string, db::Params> voucher_list(db::Connection& connection, VoucherPickerCaller caller) {
    // The caption becomes the column's name in the result. pick_row() looks the number up as 单号,
    // so that caption has to be the same in both places.
    auto as = [&](const std::string& column, const char* caption) {
        return column + " as " + connection.quote_alias(caption);
    };
    db::Params params;
    // The state expression gets params first because it stands before the where clause: the
    // question marks are filled in the order of the text, so its values have to precede the flags.
    const std::string state = listed_state_select(connection, params);
    std::string select = "select " + as("j1", "单号") + ", " + as("j2", "日期") + ", " + as("LB", "凭证类别") + ", " +
                         as(state, "入帐状态") + " from jzpz1 where flag in (?, ?";
    params.emplace_back(std::string(kUnreviewed));
    params.emplace_back(std::string(kRejected));
    // The bracket is still open here and is closed in the return. The entry window ends with flag
    // in (?, ?), the review window with flag in (?, ?, ?), one parameter added for each mark.
    if (caller == VoucherPickerCaller::Review) {
        select += ", ?";
        params.emplace_back(std::string(kApproved));
    }
    return {select + ") order by j1", std::move(params)};
}

}  // namespace

VoucherPickerWindow::VoucherPickerWindow(db::Connection& connection, VoucherPickerCaller caller, QWidget* parent)
    : QDialog(parent), connection_(connection), caller_(caller) {
    setObjectName(kVoucherPickerName);
    setWindowTitle(QStringLiteral("浏览记帐凭证"));
    setModal(true);
    // Frame1 does not exist yet, though resizeEvent() uses it. Qt holds the resize event of a
    // hidden widget back until it is about to be shown, and by then the frame is there.
    resize(ui::twips_to_pixels(kPickerWindowWidth), ui::twips_to_pixels(kPickerWindowHeight));

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(ui::twips_rect(0, 0, kPickerFrameWidth, kPickerFrameHeight));

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(Frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(ui::twips_rect(120, 120, kPickerFrameWidth - 240, kPickerFrameHeight - 900));
    vsgrid1->set_editable(false);
    ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex& row) { pick_row(row.row()); });
    // Installed after the row pick's own filter, so it sees the keys first:
    // Enter with no row to pick gets the message.
    vsgrid1->view()->installEventFilter(this);
    // Mouse events of an item view arrive at its viewport and keys at the view itself, so both
    // need the filter.
    vsgrid1->view()->viewport()->installEventFilter(this);

    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, Frame1);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(kPickerFrameWidth - 120 - ui::kFaceButtonWidthTwips, kPickerFrameHeight - 660,
                                         ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    // Push buttons in a dialog are auto-default, and Enter could then press the exit button
    // instead of picking a row.
    uc_exit1->Command1->setAutoDefault(false);
    connect(uc_exit1, &ui::PictureButton::pressed, this, &QDialog::reject);
}

void VoucherPickerWindow::load() {
    // Clears an earlier pick first, so a load that throws leaves nothing picked.
    picked_.reset();
    auto [select, params] = voucher_list(connection_, caller_);
    Adodc1->set_connection(connection_);
    Adodc1->set_record_source(select, params);
    Adodc1->refresh();
    vsgrid1->bind(Adodc1);
    vsgrid1->fit_columns(900, 3000);
}

bool VoucherPickerWindow::pick_row(int row) {
    std::optional<db::Value> number;
    // A row outside the list, such as the -1 the event filter passes, leaves number empty and ends
    // in the message, as a null number does.
    if (row >= 0 && row < vsgrid1->row_count()) number = Adodc1->value_at(row, "单号");
    if (!number || number->is_null()) {
        ui::messages().info(kNoCurrentVoucherMessage, ui::application_title());
        return false;
    }
    // Stored before accept(), so the number is in place when exec() returns to pick_voucher().
    picked_ = trim(number->text());
    accept();
    return true;
}

bool VoucherPickerWindow::pick_current() { return pick_row(vsgrid1->current_row()); }

bool VoucherPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    // What the row pick leaves alone: a double-click beside the rows, Enter
    // without a current row. Both are picks with nothing to pick.
    const bool no_current = vsgrid1->current_row() < 0 || vsgrid1->row_count() == 0;
    if (event->type() == QEvent::MouseButtonDblClick && watched == vsgrid1->view()->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport, as indexAt() expects. A double-click on a real
        // row goes on to the row pick.
        if (!vsgrid1->view()->indexAt(mouse->position().toPoint()).isValid()) {
            ui::run_window_action([this] { pick_row(-1); });
            return true;
        }
    } else if (event->type() == QEvent::KeyPress && watched == vsgrid1->view() && no_current) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::run_window_action([this] { pick_row(-1); });
            // Consumed, so that neither the row pick nor the dialog acts on this Enter as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VoucherPickerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ui::centre_frame(*this, *Frame1, 100);
}

std::optional<std::string> pick_voucher(QWidget* opener, db::Connection& connection, VoucherPickerCaller caller) {
    VoucherPickerWindow picker(connection, caller, opener);
    try {
        // Loading comes before exec(), so a list that cannot be read gives the message and the
        // dialog is not shown.
        picker.load();
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取记帐凭证失败：") + e.what());
        return std::nullopt;
    }
    picker.exec();
    // The dialog lives on the stack and picked() returns a reference into it; returning by value
    // copies the number before the dialog is destroyed. The result of exec() is not needed, since
    // leaving without a pick keeps this empty.
    return picker.picked();
}

}  // namespace morvantis::ledger
