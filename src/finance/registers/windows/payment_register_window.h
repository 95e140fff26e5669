#pragma once
// frmfkd and frmskd, the payment and receipt registers: the list window
// over fkd or skd (add, modify, delete and query through the
// generic windows), with the print question (the current row as a slip, or
// the list with its footer totals) and the summary voucher of the whole
// table (F001, S001) on uc_cspz1.
#include <functional>

#include "forms/list_window.h"
#include "finance/registers/windows/payment_registers.h"
#include "ledger/voucher_makers/settlement_voucher.h"

namespace morvantis::finance {

inline constexpr const char* kPrintChoiceQuestion =
    "请选择打印类别:按【是】则打印一条记录,按【否】则打印列表";
inline constexpr const char* kSlipCopyNote = " 注自存联（白色）、财务联（黄色）、出纳（蓝色）、收银（绿色）、客户（红色）";
inline constexpr const char* kSlipSignatureLine = "地区经理：       财务主管：        出纳：       收款人：    ";
inline constexpr const char* kNoSettlementsMessage = "无数据转入记帐凭证？";
inline constexpr const char* kMakeSettlementVoucherQuestion = "请确认是否把本单转入记帐凭证？";
// The caption of the amount column the voucher button reads.
inline constexpr const char* kAmountCaption = "金额";

// What makes the summary voucher: ledger::make_voucher_from_settlements.
using SettlementVoucherMaker = std::function<ledger::MakeResult(
    db::Connection&, const ledger::SettlementVoucherRequest&, const ledger::ReplaceQuestion&)>;

class PaymentRegisterWindow : public forms::ListWindow {
    Q_OBJECT
public:
    PaymentRegisterWindow(session::WindowCatalog& catalog, const PaymentRegister& kind, QWidget* parent = nullptr);

    const PaymentRegister& kind() const { return kind_; }

    // The print right, then the question: Yes the current row as a slip, No
    // the list in mode "3" with the footer totals.
    void print_register();
    void print() override { print_register(); }
    // The current row's amount must be neither empty nor 0; after the
    // question the summary voucher of the whole table is made (the replace
    // question asked by the maker), and its message shown.
    void make_voucher();

    // Replaces the voucher maker (a test watches what the window hands it).
    void set_voucher_maker(SettlementVoucherMaker maker) { make_voucher_ = std::move(maker); }

    ui::PictureButton* uc_cspz1;

private:
    const PaymentRegister& kind_;
    SettlementVoucherMaker make_voucher_ = ledger::make_voucher_from_settlements;
    session::LoginContext& login_;
};

}  // namespace morvantis::finance
