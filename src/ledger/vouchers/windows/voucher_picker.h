#pragma once
// `zhandan_browse` ("浏览记帐凭证"): the modal list of the vouchers the
// opening window may work on, ascending by number (compared as text), with
// the columns 单号, 日期, 凭证类别 and 入帐状态 (a voucher out of date with
// the note of voucher_review.h in its state). The entry window lists the
// vouchers it can load (未审核, 审核未通过); the review window adds the
// approved ones. A double-click on a row, or Enter on it, hands the row's
// number back trimmed and closes the list; with no row to pick the list
// says "是否有当前记录!" and stays open. The exit button and the close box
// close it without a pick. The list is read once, as it opens.
//
//   if (auto number = ledger::pick_voucher(this, connection, ledger::VoucherPickerCaller::Entry))
//       show_voucher(*number);
#include <QDialog>
#include <optional>
#include <string>

class QFrame;

namespace morvantis::db {
class Connection;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::ledger {

// The window that opens the picker, which decides the states listed.
enum class VoucherPickerCaller {
    Entry,   // the voucher entry window: 未审核, 审核未通过
    Review,  // the voucher review window: 未审核, 审核通过, 审核未通过
};

inline constexpr const char* kVoucherPickerName = "zhandan_browse";
inline constexpr const char* kNoCurrentVoucherMessage = "是否有当前记录!";

class VoucherPickerWindow : public QDialog {
    Q_OBJECT
public:
    VoucherPickerWindow(db::Connection& connection, VoucherPickerCaller caller, QWidget* parent = nullptr);

    // Reads the list of the caller's states. Throws db::DbError when the
    // list cannot be read.
    void load();
    // The double-click on data row `row`, or Enter on it: keeps the row's
    // trimmed number as the pick and closes. Without such a row: the message,
    // nothing picked, the list stays open; false.
    bool pick_row(int row);
    // The pick on the grid's current row (the message when there is none).
    bool pick_current();
    // The number picked; empty until a row is picked.
    const std::optional<std::string>& picked() const { return picked_; }

    QFrame* Frame1;
    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    ui::PictureButton* uc_exit1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    db::Connection& connection_;
    VoucherPickerCaller caller_;
    std::optional<std::string> picked_;
};

// Shows the picker modal over `opener` and returns the picked number, or
// nothing when the operator left without a pick. A list that cannot be read
// is reported and picks nothing.
std::optional<std::string> pick_voucher(QWidget* opener, db::Connection& connection, VoucherPickerCaller caller);

}  // namespace morvantis::ledger
