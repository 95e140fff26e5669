/*
 * Sums the cashier journal by category for one day and turns the sums into the two rows of the
 * report table. The computation runs one grouped query, merges groups whose trimmed names agree,
 * then sorts each category by its direction into balances, columns or the lists of leftovers. The
 * refresh runs that computation and stores the result in one transaction; the notice words the
 * leftovers for the operator. Row figures and the select both walk kCashCategories, which keeps
 * written and shown columns the same.
 */
#include "queries/cash_day_report.h"

#include <optional>

#include "common/text.h"
#include "kinds/cash_categories.h"
#include "platform/db/connection.h"

namespace morvantis::queries {

namespace {

constexpr const char* kCashBroughtForwardColumn = "sr1";
constexpr const char* kCashBalanceColumn = "ye";

// One category's sums before the day, on it and up to it; null: no amount.
struct CashCategorySums {
    std::optional<Decimal> before, on, up_to;
};

// Null leaves the sum as it was, so a sum stays empty until a first amount arrives; an amount of 0
// makes it present.
void add_cash_sum(std::optional<Decimal>& sum, const db::Value& value) {
    auto amount = value.decimal();
    if (!amount) return;
    sum = sum.value_or(Decimal()) + *amount;
}

// Only payments change sign: a payment of 30 counts as -30, and a negative payment of -30 adds 30
// back.
Decimal cash_signed(kinds::CashDirection direction, const Decimal& amount) {
    return direction == kinds::CashDirection::Payment ? -amount : amount;
}

// Categories are looked up by their exact heading, and one without an entry is written as 0.
// Amounts go in as summed, so payments appear unsigned in their columns; the sign matters only in
// the balances.
DayReportFigures cash_row_figures(const std::map<std::string, Decimal>& by_category, const Decimal& brought_forward,
                                  const Decimal& balance) {
    DayReportFigures figures{{kCashBroughtForwardColumn, brought_forward}};
    for (const kinds::CashCategory& category : kinds::kCashCategories) {
        auto found = by_category.find(category.heading);
        figures.emplace_back(category.column, found == by_category.end() ? Decimal() : found->second);
    }
    figures.emplace_back(kCashBalanceColumn, balance);
    return figures;
}

std::string cash_category_list(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : "、") + (name.empty() ? "（空白）" : name);
    return text;
}

}  // namespace

CashDayReport compute_cash_day_report(db::Connection& connection, const CivilDate& day) {
    const std::string d = format_date(day);
    // The day is bound three times: before, on, up to. The case expressions have no else, so a
    // category with no entry in a span gives null there, not 0.
    auto rows = connection.query(
        "select lb, sum(case when rq<? then je end), sum(case when rq=? then je end), sum(je) "
        "from cnz where rq<=? group by lb",
        {d, d, d});
    // Categories that differ only by blanks around them are one category.
    std::map<std::string, CashCategorySums> sums;
    // The map iterates by name; this list keeps the order in which the query first returned each
    // category, which the notice then follows.
    std::vector<std::string> order;
    for (const db::Row& row : rows.rows) {
        const std::string category = trim(row.at(0).text());
        // An existing entry is kept and added to, so groups "A" and "A " share one set of sums and
        // are listed once.
        auto [it, inserted] = sums.try_emplace(category);
        if (inserted) order.push_back(category);
        add_cash_sum(it->second.before, row.at(1));
        add_cash_sum(it->second.on, row.at(2));
        add_cash_sum(it->second.up_to, row.at(3));
    }

    CashDayReport report;
    for (const std::string& category : order) {
        const CashCategorySums& s = sums.at(category);
        if (!s.up_to) continue;  // only null amounts: neither shown nor counted
        const kinds::CashDirection direction = kinds::cash_direction(category);
        // Leaves before the balances are touched, so such a category is only named.
        if (direction == kinds::CashDirection::Unknown) {
            report.uncounted.push_back(category);
            continue;
        }
        // Example: an opening of 100 and a receipt of 50 before the day, then a receipt of 20 and
        // a payment of 30 on it, give 150 brought forward and a balance of 100 + 70 - 30 = 140.
        if (s.before) report.brought_forward += cash_signed(direction, *s.before);
        report.balance += cash_signed(direction, *s.up_to);
        // An opening entry dated on the day belongs to the amount brought forward. The balance has
        // it already through `up_to`, so it is not added there again.
        if (direction == kinds::CashDirection::Opening) {
            if (s.on) report.brought_forward += *s.on;
            continue;
        }
        // Comes after both balances are updated, so a category without a column still counts in
        // them.
        if (!kinds::find_cash_category(category)) {
            report.without_column.push_back(category);
            continue;
        }
        if (s.on) report.day[category] = *s.on;
        report.cumulative[category] = *s.up_to;
    }
    return report;
}

CashDayReport refresh_cash_day_report(db::Connection& connection, const CivilDate& day) {
    CashDayReport report = compute_cash_day_report(connection, day);
    // The report's own table: an archive shows its days too.
    db::WorkTableWrites report_table(connection);
    db::Transaction transaction(connection);
    // Read before anything is zeroed, so a table with too few rows is refused ahead of the first
    // write.
    auto ids = day_report_row_ids(connection, kCashDayReportTable);
    // The cumulative row carries category sums only; its two balance columns are given zeros.
    write_day_report_rows(connection, kCashDayReportTable, ids,
                          cash_row_figures(report.day, report.brought_forward, report.balance),
                          cash_row_figures(report.cumulative, Decimal(), Decimal()));
    transaction.commit();
    return report;
}

// Each list gets its own sentence only when it has names, and the line break is added only between
// the two.
std::string cash_day_report_notice(const CashDayReport& report) {
    std::string text;
    if (!report.without_column.empty())
        text += "以下收支类别在日报表中没有栏目，只计入上日余额和余额：" + cash_category_list(report.without_column);
    if (!report.uncounted.empty()) {
        if (!text.empty()) text += "\n";
        text += "以下类别不以期初、收或付开头，没有计入日报表：" + cash_category_list(report.uncounted);
    }
    return text;
}

// The aliases are the headings the operator sees, so they are quoted by the connection; the column
// names go in as they stand.
std::string cash_day_report_select(db::Connection& connection) {
    std::string select = "select xm as " + connection.quote_alias("项目") + ", " + kCashBroughtForwardColumn +
                         " as " + connection.quote_alias("上日余额");
    for (const kinds::CashCategory& category : kinds::kCashCategories)
        select += std::string(", ") + category.column + " as " + connection.quote_alias(category.heading);
    select += std::string(", ") + kCashBalanceColumn + " as " + connection.quote_alias("余额") +
              " from szrbb order by ID";
    return select;
}

}  // namespace morvantis::queries
