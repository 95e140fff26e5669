/*
 * Builds the heading and signature texts of a printed voucher from its header row. A missing date,
 * type or attachment count drops its whole part, while a missing signer keeps the label.
 */
#include "ledger/vouchers/voucher_print_texts.h"

#include <optional>

#include "common/date_text.h"
#include "common/text.h"
#include "ledger/vouchers/voucher.h"

namespace morvantis::ledger {

namespace {

std::string part(const char* label, const std::string& value) { return std::string(label) + "  " + value + " "; }

std::string date_text(const std::string& stored) {
    // "2024-03-05 00:00:00" is cut at its first space; without a space the whole text is parsed. A
    // text that does not parse is returned trimmed.
    auto text = trim(stored);
    // A date column may come back with a time of day.
    if (auto parsed = parse_date(text.substr(0, text.find(' ')))) return format_date(*parsed);
    return text;
}

std::string signer(const char* label, const std::optional<std::string>& name, int blanks) {
    // The blanks stand in for NULL only; a stored empty name adds none.
    return part(label, name ? trim(*name) : std::string(blanks, ' '));
}

}  // namespace

VoucherPrintTexts voucher_print_texts(const VoucherHeader& header) {
    VoucherPrintTexts texts;
    texts.heading = part("单号", trim(header.number));
    if (header.date) texts.heading += part("日期", date_text(*header.date));
    if (header.type) texts.heading += part("类别", trim(*header.type));
    if (header.attachments) texts.heading += part("附件", std::to_string(*header.attachments));
    texts.signature = signer("过帐", header.poster, 8) + signer("审核", header.reviewer, 7) + signer("制单", header.maker, 7);
    return texts;
}

}  // namespace morvantis::ledger
