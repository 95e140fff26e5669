#pragma once
// The two lines that head and sign a printed voucher, built from its stored
// header: the heading names the voucher (number, date, type, attachments),
// the signature names the poster, the reviewer and the maker.
#include <string>

namespace morvantis::ledger {

struct VoucherHeader;

struct VoucherPrintTexts {
    std::string heading;
    std::string signature;
};

// Each label ends in two blanks and each part in one blank. The heading
// leaves out a column that is NULL. The signature always names all three:
// a NULL name prints as blanks the paper can be signed on (eight for the
// poster, seven for the others), while an empty name (a poster emptied by
// unposting) prints as nothing. Names and values are trimmed; the date
// prints as "YYYY-MM-DD".
VoucherPrintTexts voucher_print_texts(const VoucherHeader& header);

}  // namespace morvantis::ledger
