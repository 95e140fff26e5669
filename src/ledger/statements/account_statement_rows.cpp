/*
 * Supplies the steps a statement refresh is built from: reading the chart, picking accounts by
 * code, evaluating formulas and replacing the result table. A StatementFormulas object reads its
 * book once at construction, and its figures and notices build on that one reading.
 */
#include "ledger/statements/account_statement_rows.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

std::vector<ChartAccount> read_chart_accounts(db::Connection& connection) {
    auto result = connection.query("select ccode, ccode_name, igrade from km_code1 order by ccode");
    std::vector<ChartAccount> accounts;
    accounts.reserve(result.rows.size());
    for (auto& row : result.rows) {
        ChartAccount account;
        // Callers append the code to formula prefixes, so padding left here would end up inside
        // the formula text.
        account.code = trim(row[0].text());
        account.name = row[1].text();
        // A NULL grade becomes 0.
        account.grade = static_cast<int>(row[2].integer().value_or(0));
        accounts.push_back(std::move(account));
    }
    return accounts;
}

bool in_account_groups(std::string_view code, std::initializer_list<std::string_view> groups) {
    for (auto group : groups)
        if (code.starts_with(group)) return true;
    return false;
}

// Counts characters after trimming: "517 " passes with 3, "51701" fails with 5.
bool is_level_one_code(std::string_view code) { return utf8_length(trim(code)) == 3; }

StatementFormulas::StatementFormulas(db::Connection& connection) : book_(FormulaBook::read(connection)) {}

Decimal StatementFormulas::figure(std::string_view formula) {
    if (formula.empty()) return Decimal();
    auto value = book_.evaluate(formula);
    // A message does not stop the refresh: it is kept, and the total that came with it is still
    // returned, rounded.
    if (value.message) notices_.push_back(*value.message);
    return value.total.rounded(kStatementAmountPlaces);
}

void rewrite_result_table(db::Connection& connection, std::string_view table, const std::vector<std::string>& columns,
                          std::vector<db::Row> rows, const std::function<void()>& also) {
    // The result table is the report's own: an archive shows it too.
    db::WorkTableWrites result_table(connection);
    db::Transaction transaction(connection);
    // Without the lock a second rewrite's delete, begun before the first
    // committed, would miss the first one's rows and leave both sets.
    connection.lock_table_for_update(table);
    connection.execute("delete from " + connection.quote_identifier(table));
    connection.insert_rows(table, columns, std::move(rows));
    // Runs before the commit, so an exception here also undoes the delete and the inserts.
    if (also) also();
    transaction.commit();
}

}  // namespace morvantis::ledger::statements
