/*
 * Checks an internal document's stored lines, shares a header amount over them where the kind asks
 * for it, and leaves the rest of the save to forms::store_document. The line step is handed over
 * as a callback that works in that function's transaction. Check and spread both work on the lines
 * in the database, not on the grid, so they see only what has already been stored.
 */
#include "documents/internal/internal_save.h"

#include <vector>

#include "common/text.h"
#include "forms/records/document_header.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "documents/internal/internal_kinds.h"
#include "platform/db/connection.h"
#include "rules/field_rules.h"
#include "rules/rule_outcome.h"

namespace morvantis::documents {

namespace {

constexpr int kAmountPlaces = 2;
constexpr int kPricePlaces = 6;

// The amount the split's header field holds: a plain number, or the rules'
// own message for a field that is none.
Decimal spread_amount_of(const InternalSteps& window, const std::string& text) {
    // The header amount is brought to the same two places as the line amounts; with a third
    // decimal, the last line's remainder would carry it.
    auto amount = Decimal::parse(trim(text));
    if (!amount)
        throw InternalSaveRefused(std::string(window.spread_amount_name) + rules::kNumberMessage, false,
                                  std::string(window.spread_amount_column));
    return amount->rounded(kAmountPlaces);
}

}  // namespace

bool has_blank_brand(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    // One blank brand anywhere in the document is enough; a brand of two spaces trims to an empty
    // string and counts.
    return connection
               .scalar("select count(*) from " + connection.quote_identifier(kind.lines_table) +
                           " where dh = ? and pp is not null and trim(pp) = ''",
                       {number})
               .integer()
               .value_or(0) > 0;
}

void spread_amount_over_lines(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                              const Decimal& amount) {
    const std::string table = connection.quote_identifier(kind.lines_table);
    // The order by ID fixes which line comes last and so takes the rounding rest; saving unchanged
    // lines again gives the same shares.
    auto lines = connection.query("select ID, sl from " + table + " where dh = ? order by ID", {number});
    struct Share {
        db::Value id;
        Decimal quantity;
    };
    std::vector<Share> shares;
    Decimal total_quantity;
    int last_counted = -1;
    for (auto& line : lines.rows) {
        // Quantities are rounded before they are tested and summed, so 0.004 counts as no quantity
        // and cannot become the line that takes the rest.
        Share share{line.at(0), line.at(1).decimal_or_zero().rounded(kAmountPlaces)};
        if (!share.quantity.is_zero()) last_counted = static_cast<int>(shares.size());
        total_quantity += share.quantity;
        shares.push_back(std::move(share));
    }
    // Quantities that cancel out, such as 5 and -5, also total zero and leave no base for the
    // shares. This test stands before the first update, so a refusal finds the lines unchanged.
    if (total_quantity.is_zero() && !amount.is_zero())
        throw InternalSaveRefused("明细的数量合计为0,不能分摊" + trim(kind.kind) + "的金额,请确认", false);

    std::vector<db::Params> with_price, without_price;
    Decimal spread;
    for (int i = 0; i < static_cast<int>(shares.size()); ++i) {
        const Share& share = shares[i];
        if (share.quantity.is_zero()) {
            // A line without quantity has nothing to divide by, so it goes into a batch of its own
            // that writes the amount and leaves dj alone.
            without_price.push_back({Decimal().rounded(kAmountPlaces), share.id});
            continue;
        }
        // The last counted line takes what the others left over. An amount of 100 over quantities
        // 1, 1 and 1 gives 33.33, 33.33 and 33.34; rounding all three alike would lose 0.01.
        Decimal line_amount = i == last_counted
                                  ? amount - spread
                                  : (amount * share.quantity).divided(total_quantity, kAmountPlaces).value_or(Decimal());
        spread += line_amount;
        // The price follows from the rounded share, not from the exact one: a share of 33.34 for
        // quantity 3 gives 11.113333.
        Decimal price = line_amount.divided(share.quantity, kPricePlaces).value_or(Decimal());
        with_price.push_back({line_amount, price, share.id});
    }
    if (!with_price.empty()) connection.execute_many("update " + table + " set je = ?, dj = ? where ID = ?", with_price);
    if (!without_price.empty()) connection.execute_many("update " + table + " set je = ? where ID = ?", without_price);
}

namespace {

// The kind's checks of the lines and the spread of the split's amount, in
// the caller's transaction; a refusal ends it (nothing was written: only
// the reads end, a caller's transaction stays usable) and is thrown on.
void check_and_spread_lines(db::Connection& connection, const kinds::DocumentKind& kind,
                            const InternalHeaderValues& values, db::Transaction& transaction) {
    // The lookup is dereferenced untested, so the kind must be an internal one;
    // save_internal_document makes sure of that first.
    const InternalSteps& window = *internal_steps(kind);
    try {
        // The brand check has to stay ahead of the spread, because the spread updates lines and
        // the handler below commits on a refusal.
        if (window.checks_brands && has_blank_brand(connection, kind, values.number))
            throw InternalSaveRefused(kInvalidLinesMessage, true);
        if (!window.spread_amount_column.empty())
            spread_amount_over_lines(connection, kind, values.number, spread_amount_of(window, values.spread_amount));
    } catch (const InternalSaveRefused&) {
        transaction.commit();
        throw;
    }
}

}  // namespace

rules::RuleOutcome store_internal_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                           forms::HeaderValues& header, bool lines_shown,
                                           const InternalHeaderValues& values) {
    db::Connection& connection = *context.connection;
    return forms::store_document(context, kind, header, lines_shown, values.number, [&](db::Transaction& transaction) {
        check_and_spread_lines(connection, kind, values, transaction);
    });
}

}  // namespace morvantis::documents
