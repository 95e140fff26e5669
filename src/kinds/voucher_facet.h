#pragma once
// The voucher facets of a document kind: the vouchers its posting makes,
// each numbered by a prefix and the document number, made from the voucher
// templates (`jzpzgs`) of its template kind and case, with the summary "转" +
// the number + the summary word (DocumentVouchers); and, for a kind whose
// voucher is made from the stored document by its own command, not by a
// posting, the mark the document keeps of it (VoucherMark).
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

// The voucher state of a document whose voucher is made by its own command
// (产生凭证): the header (and lines) column, "已转入" once the voucher is
// made, "未转入" (or nothing) until then and again after each save.
inline constexpr const char* kVoucherMade = "已转入";
inline constexpr const char* kVoucherNotMade = "未转入";

struct VoucherMark {
    std::string_view column = "PZZT";
    std::string_view made = kVoucherMade;
};

}  // namespace morvantis::kinds
