#include "periodclose/unfinished_documents.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "admin/temporary_database.h"
#include "common/text.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "kinds/voucher_facet.h"
#include "ledger/voucher_makers/summary_replace_rows.h"
#include "periodclose/period_rollover.h"
#include "platform/db/connection.h"

namespace morvantis::periodclose {

namespace {

// The number every document table and register keeps.
constexpr const char* kNumberColumn = "dh";

// Where the unfinished documents of one kind or register are read: its
// table and the condition (over the table's columns) that keeps them.
struct UnfinishedSource {
    UnfinishedDocuments found;
    std::shared_ptr<const db::TableDef> def;
    std::string condition;
    db::Params params;
};

// "coalesce(trim(column), '') <> ?": the column does not hold `done`,
// blanks around it aside. False when the table keeps no such column.
bool add_not_done(db::Connection& account, UnfinishedSource& source, std::string_view column,
                  std::string_view done) {
    const db::ColumnDef* stored = source.def->column(column);
    if (!stored) return false;
    if (!source.condition.empty()) source.condition += " or ";
    source.condition += "coalesce(trim(" + account.quote_identifier(stored->name) + "), '') <> ?";
    source.params.push_back(std::string(done));
    return true;
}

// A kind's documents unfinished: not posted, or without the voucher made
// by their own command; nullopt for a kind that does neither (an order).
std::optional<UnfinishedSource> kind_source(db::Connection& account, const kinds::DocumentKind& kind,
                                            std::shared_ptr<const db::TableDef> def) {
    UnfinishedSource source;
    source.def = std::move(def);
    source.found.name = kind.kind;
    source.found.table = kind.header_table;
    source.found.unposted =
        kind.rules.posts && add_not_done(account, source, kinds::kPostingStateColumn, kinds::kPosted);
    source.found.without_voucher =
        kind.voucher_mark && add_not_done(account, source, kind.voucher_mark->column, kind.voucher_mark->made);
    if (source.condition.empty()) return std::nullopt;
    return source;
}

// The source of one table of a cleared group (`function_name` its
// function in `backuptable`); nullopt for a table whose rows are never
// unfinished (an order, a kind's lines, anything else).
std::optional<UnfinishedSource> table_source(db::Connection& account, const std::string& table,
                                             const std::string& function_name) {
    auto def = account.shared_table_def(table);
    if (!def) return std::nullopt;
    if (const kinds::DocumentKind* kind = kinds::find_kind_by_header_table(table))
        return kind_source(account, *kind, std::move(def));
    if (kinds::find_kind_by_lines_table(table) || !ledger::keeps_voucher_cover(account, table)) return std::nullopt;
    UnfinishedSource source;
    source.def = std::move(def);
    source.found.name = function_name;
    source.found.table = table;
    source.found.without_voucher = true;
    source.condition = ledger::unsummed_rows_condition(account.quote_identifier(source.def->name));
    return source;
}

// The summary vouchers not closed that hold rows of `table`; nullopt when
// there is none (or the table keeps no record of its voucher).
std::optional<UnfinishedDocuments> held_by_unclosed_vouchers(db::Connection& account, const std::string& table,
                                                             const std::string& function_name) {
    if (!ledger::keeps_voucher_cover(account, table)) return std::nullopt;
    auto def = account.shared_table_def(table);
    UnfinishedDocuments held;
    held.numbers = ledger::unclosed_vouchers_holding_rows(account, account.quote_identifier(def->name));
    if (held.numbers.empty()) return std::nullopt;
    const kinds::DocumentKind* kind = kinds::find_kind_by_header_table(table);
    held.name = kind ? kind->kind : function_name;
    held.table = table;
    held.voucher_not_closed = true;
    return held;
}

// One query for the kind's or register's unfinished documents.
void read_numbers(db::Connection& account, UnfinishedSource& source) {
    const db::ColumnDef* number = source.def->column(kNumberColumn);
    const std::string select = number ? account.quote_identifier(number->name) : std::string("null");
    auto rows = account.query("select " + select + " from " + account.quote_identifier(source.def->name) +
                                  " where " + source.condition,
                              source.params);
    for (const db::Row& row : rows.rows) source.found.numbers.push_back(row[0].is_null() ? "" : trim(row[0].text()));
    std::sort(source.found.numbers.begin(), source.found.numbers.end());
}

}  // namespace

std::vector<UnfinishedDocuments> unfinished_documents(db::Connection& account) {
    std::vector<UnfinishedDocuments> unfinished;
    std::vector<std::string> seen;
    for (const admin::BackupGroupRow& row : cleared_backup_rows(account)) {
        if (row.group.empty()) continue;
        std::vector<std::string> tables = admin::group_tables(account, row.group);
        // The same order on both engines, whatever the letter case.
        std::sort(tables.begin(), tables.end(),
                  [](const std::string& a, const std::string& b) { return ascii_lower(a) < ascii_lower(b); });
        for (const std::string& table : tables) {
            if (std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return iequals(s, table); }))
                continue;
            seen.push_back(table);
            const std::string function_name = row.function_name.empty() ? row.group : row.function_name;
            if (auto source = table_source(account, table, function_name)) {
                read_numbers(account, *source);
                if (!source->found.numbers.empty()) unfinished.push_back(std::move(source->found));
            }
            if (auto held = held_by_unclosed_vouchers(account, table, function_name))
                unfinished.push_back(std::move(*held));
        }
    }
    return unfinished;
}

std::optional<std::string> unfinished_beyond_agreed(db::Connection& account,
                                                    const std::vector<UnfinishedDocuments>& agreed) {
    for (const UnfinishedDocuments& now : unfinished_documents(account)) {
        auto asked = std::find_if(agreed.begin(), agreed.end(), [&](const UnfinishedDocuments& a) {
            return iequals(a.table, now.table) && a.voucher_not_closed == now.voucher_not_closed;
        });
        if (asked == agreed.end()) return std::string(kUnfinishedAppearedMessage);
        std::vector<std::string> shown = asked->numbers;
        std::sort(shown.begin(), shown.end());
        if (!std::includes(shown.begin(), shown.end(), now.numbers.begin(), now.numbers.end()))
            return std::string(kUnfinishedAppearedMessage);
    }
    return std::nullopt;
}

}  // namespace morvantis::periodclose
