#pragma once
// The voucher review window 记帐凭证审核 (Frmjzpzsh): the voucher window on
// the vouchers in review, storing nothing typed into it. A click on the
// state label lsh steps the loaded voucher on from the state it shows;
// "全部审核" and "全部反审核" move every voucher in review, tell so and
// close the window (voucher_review.h). A voucher out of date shows the note
// of voucher_review.h beside its state as it is loaded, before a click on
// the label is refused.
#include "ledger/vouchers/windows/voucher_window.h"

namespace morvantis::ledger {

inline constexpr const char* kVoucherReviewWindow = "Frmjzpzsh";

class VoucherReviewWindow : public VoucherWindow {
    Q_OBJECT
public:
    explicit VoucherReviewWindow(session::WindowCatalog& catalog);

    void review_shown_voucher();  // lsh
    void approve_all();           // Command1
    void unapprove_all();         // Command2

    QFrame* Shape1;
    ui::LinkLabel* lsh;
    QLabel* out_of_date_note;  // beside Shape1, shown for a voucher out of date
    QPushButton* Command1;  // 全部审核
    QPushButton* Command2;  // 全部反审核

protected:
    void voucher_loaded(const ShownVoucher& voucher) override;
    void voucher_shown() override;
    // No add-line button here: the grid keeps the focus.
    void last_line_finished() override;
};

}  // namespace morvantis::ledger
