/*
 * Holds the two registers as data and turns either into a list definition. Each is a static built
 * on first call, so the references returned stay good for windows that keep them.
 */
#include "finance/registers/windows/payment_registers.h"

namespace morvantis::finance {

const PaymentRegister& payment_register() {
    static const PaymentRegister kind{kPaymentRegisterWindowName, "付款单", "fkd", "付款单打印", "fkd.xls", "fkdlb.xls", "F"};
    return kind;
}

const PaymentRegister& receipt_register() {
    static const PaymentRegister kind{kReceiptRegisterWindowName, "收款单", "skd", "收款单打印", "skd.xls", "skdlb.xls", "S"};
    return kind;
}

forms::ListDefinition payment_register_list(const PaymentRegister& kind) {
    forms::ListDefinition list;
    list.window = kind.window;
    list.caption = kind.name;
    list.title = kind.name;
    list.table = kind.table;
    // The leading blank matters if the clause is appended directly to the query text.
    list.order = " order by ID";
    list.print_right = kind.print_right;
    list.print_template = kind.list_template;
    list.right = kind.name;
    return list;
}

}  // namespace morvantis::finance
