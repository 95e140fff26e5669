#pragma once
// The voucher facet of a document kind: the vouchers its posting makes,
// each numbered by a prefix and the document number, made from the voucher
// templates (`jzpzgs`) of its template kind, with the summary "转" + the
// number + the summary word.
#include <string_view>

namespace morvantis::kinds {

struct VoucherName {
    std::string_view template_kind;  // jzpzgs.form_name
    std::string_view prefix;         // before the document number
    std::string_view summary;        // after "转" and the number
};

struct DocumentVouchers {
    VoucherName goods;  // the voucher of the document's goods
    VoucherName money;  // the voucher of its payment; an empty prefix: none
    bool has_money() const { return !money.prefix.empty(); }
};

}  // namespace morvantis::kinds
