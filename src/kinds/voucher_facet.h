#pragma once
// The voucher facet of a document kind: the vouchers its posting makes,
// each numbered by a prefix and the document number, made from the voucher
// templates (`jzpzgs`) of its template kind and case, with the summary "转" +
// the number + the summary word.
#include <string_view>

namespace morvantis::kinds {

struct VoucherName {
    std::string_view template_kind;  // jzpzgs.form_name
    std::string_view prefix;         // before the document number
    std::string_view summary;        // after "转" and the number
    // The template case (jzpzgs.djlb): the header column that holds it, or,
    // when no column is named, this text.
    std::string_view case_column;
    std::string_view fixed_case{};
};

struct DocumentVouchers {
    VoucherName goods;  // the voucher of the document's goods
    VoucherName money;  // the voucher of its payment; an empty prefix: none
    // The header columns the vouchers read: the total (empty or 0: no
    // voucher), and for the money voucher the payment and its account.
    std::string_view total_column = "zje";
    std::string_view payment_column = "fkje";
    std::string_view account_column = "ccode";
    bool has_money() const { return !money.prefix.empty(); }
};

}  // namespace morvantis::kinds
