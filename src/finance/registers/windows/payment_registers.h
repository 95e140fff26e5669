#pragma once
// The payment register (付款单, table fkd, the suppliers paid) and the
// receipt register (收款单, table skd, the customers who paid) as data: the
// two windows are one design and differ only in what is named here.
#include <string>

#include "forms/list_definition.h"

namespace morvantis::finance {

inline constexpr const char* kPaymentRegisterWindowName = "frmfkd";
inline constexpr const char* kReceiptRegisterWindowName = "frmskd";

struct PaymentRegister {
    std::string window;         // "frmfkd"
    std::string name;           // caption, title, right, voucher kind and summary: "付款单"
    std::string table;          // "fkd"
    std::string print_right;    // "付款单打印"
    std::string slip_template;  // one record: "fkd.xls"
    std::string list_template;  // the list: "fkdlb.xls"
    std::string voucher_prefix; // the summary voucher is the prefix followed by "001": "F"
};

const PaymentRegister& payment_register();
const PaymentRegister& receipt_register();

// The register's row of the base-data list pattern, listed in entry order.
forms::ListDefinition payment_register_list(const PaymentRegister& kind);

}  // namespace morvantis::finance
