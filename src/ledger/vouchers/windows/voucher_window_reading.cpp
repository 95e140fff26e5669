/*
 * Turns stored vouchers and the windows' two choice lists into texts ready to show, and finds the
 * neighbouring number for paging. The state list is applied in two ways: the neighbour queries put
 * it into their SQL through state_condition, while shown_voucher reads by number first and
 * compares the state in memory. Missing database values are replaced by texts on the way, so
 * ShownVoucher has no optional fields.
 */
#include "ledger/vouchers/windows/voucher_window_reading.h"

#include "common/text.h"
#include "ledger/vouchers/voucher_number_forms.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"
#include "platform/db/key_order.h"

namespace morvantis::ledger {

namespace voucher_window_reading_detail {

// " and flag in (?, ...)" with the states appended to `params`.
std::string state_condition(const VoucherStates& states, db::Params& params) {
    // One parameter per state, in list order, to match the marks counted from states.size(). What
    // `params` already holds stays in front, so the marks of the SQL before this fragment must be
    // bound first: one number and two states make three parameters.
    for (auto state : states) params.emplace_back(std::string(state));
    return " and flag in (" + db::bind_marks(states.size()) + ")";
}

std::string optional_text(const std::optional<std::string>& text) { return text.value_or(""); }

// A missing number shows as 0 in its column's form.
std::string shown_number(const std::optional<Decimal>& value, int column) {
    return voucher_cell_text(column, value.value_or(Decimal()));
}

VoucherGridLine shown_line(const VoucherLine& line) {
    VoucherGridLine cells;
    cells[kLineIdColumn] = std::to_string(line.id);
    cells[kAccountNameColumn] = optional_text(line.account_name);
    cells[kSummaryColumn] = optional_text(line.summary);
    cells[kCurrencyAmountColumn] = shown_number(line.currency_amount, kCurrencyAmountColumn);
    cells[kDebitColumn] = shown_number(line.debit, kDebitColumn);
    cells[kCreditColumn] = shown_number(line.credit, kCreditColumn);
    cells[kQuantityColumn] = shown_number(line.quantity, kQuantityColumn);
    cells[kPriceColumn] = shown_number(line.price, kPriceColumn);
    cells[kCurrencyColumn] = optional_text(line.currency);
    // Only a missing rate becomes "1" here; a stored 0 is shown as a number, whereas
    // currency_choices replaces it too.
    cells[kRateColumn] = line.rate ? general_number_text(*line.rate) : "1";
    cells[kAccountCodeColumn] = optional_text(line.account_code);
    return cells;
}

}  // namespace voucher_window_reading_detail

namespace vwr = voucher_window_reading_detail;

std::vector<CurrencyChoice> currency_choices(db::Connection& connection) {
    std::vector<CurrencyChoice> choices{{"RMB", "1"}};
    // The distinct covers name and rate together, so a currency stored with two rates gives two
    // choices, and a stored "RMB" comes in addition to the fixed first one.
    for (auto& row : connection.query(db::in_key_order(connection, "select distinct mc, zsl from hbzd")).rows) {
        if (row[0].is_null()) continue;
        auto rate = row[1].decimal();
        choices.push_back({trim(row[0].text()), !rate || rate->is_zero() ? "1" : general_number_text(*rate)});
    }
    return choices;
}

std::vector<std::string> voucher_type_choices(db::Connection& connection) {
    std::vector<std::string> names;
    for (auto& row : connection.query(db::in_key_order(connection, "select distinct mc from pzlb")).rows)
        if (!row[0].is_null()) names.push_back(trim(row[0].text()));
    // Guarantees at least one entry, so a caller can take the first without checking.
    if (names.empty()) names.emplace_back(" ");
    return names;
}

std::optional<std::string> previous_voucher_number(db::Connection& connection, std::string_view number,
                                                   const VoucherStates& states) {
    // The number goes in before the states because its mark comes first in the statement.
    db::Params params{trim(number)};
    auto found = connection.scalar("select max(j1) from jzpz1 where j1 < ?" + vwr::state_condition(states, params), params);
    // An aggregate over no matching rows still returns one row holding null, so null means there
    // is no neighbour.
    if (found.is_null()) return std::nullopt;
    return trim(found.text());
}

std::optional<std::string> next_voucher_number(db::Connection& connection, std::string_view number,
                                               const VoucherStates& states) {
    db::Params params{trim(number)};
    // As text "10" sorts below "9", so paging follows numeric order only among numbers of equal
    // width, such as "0009" and "0010".
    auto found = connection.scalar("select min(j1) from jzpz1 where j1 > ?" + vwr::state_condition(states, params), params);
    if (found.is_null()) return std::nullopt;
    return trim(found.text());
}

std::optional<ShownVoucher> shown_voucher(db::Connection& connection, std::string_view number,
                                          const VoucherStates& states) {
    auto voucher = read_voucher(connection, trim(number));
    if (!voucher) return std::nullopt;
    // `h` points into `voucher`, which must stay alive until the texts are built.
    const VoucherHeader& h = voucher->header;
    bool in_states = false;
    for (auto state : states) in_states = in_states || h.state == state;
    // A voucher in another state gives the same nullopt as one that is not stored; an empty state
    // list matches nothing.
    if (!in_states) return std::nullopt;

    ShownVoucher shown;
    shown.id = std::to_string(h.id);
    shown.number = h.number;
    shown.date = vwr::optional_text(h.date);
    shown.type = vwr::optional_text(h.type);
    shown.attachments = h.attachments ? std::to_string(*h.attachments) : "";
    shown.poster = vwr::optional_text(h.poster);
    shown.reviewer = vwr::optional_text(h.reviewer);
    shown.maker = vwr::optional_text(h.maker);
    // A missing header total stays blank, while a missing amount in a grid line shows as zero.
    shown.debit_total = h.debit_total ? voucher_total_text(*h.debit_total) : "";
    shown.credit_total = h.credit_total ? voucher_total_text(*h.credit_total) : "";
    shown.state = h.state;
    for (auto& line : voucher->lines) shown.lines.push_back(vwr::shown_line(line));
    return shown;
}

}  // namespace morvantis::ledger
