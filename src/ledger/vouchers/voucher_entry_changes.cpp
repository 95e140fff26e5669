/*
 * Compares two states of a voucher entry: the header texts trimmed, then the lines left once blank
 * ones are dropped, so a blank line added anywhere changes nothing.
 */
#include "ledger/vouchers/voucher_entry_changes.h"

#include "common/text.h"

namespace morvantis::ledger {

namespace {

// The cells a clerk types or picks; the line's ID, side, currency and rate
// follow from them.
constexpr int kTypedColumns[] = {kAccountNameColumn, kSummaryColumn,  kCurrencyAmountColumn, kDebitColumn,
                                 kCreditColumn,      kQuantityColumn, kPriceColumn,          kAccountCodeColumn};

// A line whose only content is "J" in the side cell still counts as blank.
bool blank(const VoucherGridLine& line) {
    for (int column : kTypedColumns)
        if (!trim(line[static_cast<std::size_t>(column)]).empty()) return false;
    return true;
}

std::vector<VoucherGridLine> lines_with_input(const std::vector<VoucherGridLine>& lines) {
    std::vector<VoucherGridLine> kept;
    for (const VoucherGridLine& line : lines)
        if (!blank(line)) kept.push_back(line);
    return kept;
}

}  // namespace

bool voucher_entry_changed(const VoucherEntry& shown, const VoucherEntry& now) {
    auto differ = [](const std::string& a, const std::string& b) { return trim(a) != trim(b); };
    // The lines left compare in order and cell by cell, untrimmed and hidden cells included:
    // swapped lines or one added space count as a change.
    return differ(shown.number, now.number) || differ(shown.date, now.date) || differ(shown.type, now.type) ||
           differ(shown.attachments, now.attachments) || lines_with_input(shown.lines) != lines_with_input(now.lines);
}

}  // namespace morvantis::ledger
