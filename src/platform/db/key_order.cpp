#include "platform/db/key_order.h"

#include <cctype>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/db/select_text.h"

namespace morvantis::db {
namespace {

constexpr std::string_view kKeyOrderBlanks = " \t\r\n";
constexpr auto kKeyOrderNone = std::string_view::npos;

std::string key_order_statement(std::string_view sql) {
    std::string s(sql);
    while (!s.empty() && (s.back() == ';' || kKeyOrderBlanks.find(s.back()) != kKeyOrderNone)) s.pop_back();
    return s;
}

// The top-level keyword `first` followed by `second` ("order by",
// "group by"): the position just after `second`, or kKeyOrderNone.
std::size_t after_key_order_keywords(std::string_view sql, std::string_view first, std::string_view second) {
    for (std::size_t at = find_top_level_keyword(sql, first); at != kKeyOrderNone;
         at = find_top_level_keyword(sql, first, at + first.size())) {
        std::size_t next = sql.find_first_not_of(kKeyOrderBlanks, at + first.size());
        if (next != kKeyOrderNone && find_top_level_keyword(sql, second, next) == next) return next + second.size();
    }
    return kKeyOrderNone;
}

bool has_top_level_word(std::string_view sql, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (find_top_level_keyword(sql, word) != kKeyOrderNone) return true;
    return false;
}

// An identifier at `at` as written ("x", [x] or a bare name); empty when
// there is none. `end` is set past it.
std::string_view key_order_identifier_at(std::string_view text, std::size_t at, std::size_t& end) {
    end = at;
    if (at >= text.size()) return {};
    if (text[at] == '"' || text[at] == '[') {
        std::size_t close = text.find(text[at] == '[' ? ']' : '"', at + 1);
        if (close == kKeyOrderNone) return {};
        end = close + 1;
    } else {
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                     static_cast<unsigned char>(text[end]) >= 0x80))
            ++end;
    }
    return text.substr(at, end - at);
}

// The table a stand-in names: "from (select ..., ID, ... from T ...) [as] T"
// followed by the end, a where, a group or an order; empty for any other
// from clause. The sub-select must list the table's `ID` (or "*") so that
// the outer select can order by it.
std::string stand_in_table(std::string_view rest) {
    std::size_t open = rest.find_first_not_of(kKeyOrderBlanks, 4);
    if (open == kKeyOrderNone || rest[open] != '(') return {};
    std::size_t close = after_parenthesis(rest, open);
    if (close == kKeyOrderNone || close > rest.size()) return {};
    auto inner = split_select(rest.substr(open + 1, close - open - 2));
    if (!inner || inner->distinct || inner->grouped_or_combined || inner->single_table.empty()) return {};

    std::size_t at = rest.find_first_not_of(kKeyOrderBlanks, close);
    if (at == kKeyOrderNone) return {};
    if (find_top_level_keyword(rest, "as", at) == at) at = rest.find_first_not_of(kKeyOrderBlanks, at + 2);
    if (at == kKeyOrderNone) return {};
    std::size_t end = at;
    std::string alias = unquote_identifier(key_order_identifier_at(rest, at, end));
    if (alias.empty() || !iequals(alias, inner->single_table)) return {};
    std::size_t next = rest.find_first_not_of(kKeyOrderBlanks, end);
    if (next != kKeyOrderNone && find_top_level_keyword(rest, "where", next) != next &&
        find_top_level_keyword(rest, "order", next) != next && find_top_level_keyword(rest, "group", next) != next)
        return {};

    for (const std::string& item : split_top_level(inner->list))
        if (item == "*" || iequals(unquote_identifier(item), "ID")) return alias;
    return {};
}

// Whether an order clause ("a, b desc, t.ID") already ends its ties with the key.
bool orders_by_key(std::string_view order_terms) {
    for (std::string term : split_top_level(order_terms)) {
        for (std::string_view direction : {" asc", " desc"})
            if (term.size() > direction.size() && iequals(std::string_view(term).substr(term.size() - direction.size()), direction))
                term = trim(term.substr(0, term.size() - direction.size()));
        std::size_t dot = term.rfind('.');
        std::string column = dot == std::string::npos ? term : term.substr(dot + 1);
        if (iequals(unquote_identifier(column), "ID")) return true;
    }
    return false;
}

// "1, 2, ..., n" for a select list of n items; empty when an item is a "*".
std::string select_list_positions(std::string_view list) {
    std::string positions;
    int n = 0;
    for (const std::string& item : split_top_level(list)) {
        if (item == "*" || (item.size() > 2 && item.compare(item.size() - 2, 2, ".*") == 0)) return {};
        if (n > 0) positions += ", ";
        positions += std::to_string(++n);
    }
    return positions;
}

}  // namespace

std::optional<std::string> key_ordered_select(Connection& connection, std::string_view select) {
    const std::string sql = key_order_statement(select);
    const std::size_t start = sql.find_first_not_of(kKeyOrderBlanks);
    if (start == kKeyOrderNone || find_top_level_keyword(sql, "select", start) != start) return std::nullopt;
    const std::size_t order_terms = after_key_order_keywords(sql, "order", "by");
    const bool ordered = order_terms != kKeyOrderNone;
    const std::optional<std::string> as_it_stands = ordered ? std::optional<std::string>(sql) : std::nullopt;

    // Rows of no table come as written.
    if (find_top_level_keyword(sql, "from") == kKeyOrderNone) {
        std::string lower = ascii_lower(sql);
        return lower.find("from") == kKeyOrderNone ? std::optional<std::string>(sql) : as_it_stands;
    }
    if (has_top_level_word(sql, {"union", "intersect", "except", "limit", "offset"})) return as_it_stands;
    auto parts = split_select(sql);
    if (!parts) return as_it_stands;

    // Groups come in the order of what they are grouped by.
    if (const std::size_t group = after_key_order_keywords(parts->rest, "group", "by"); group != kKeyOrderNone) {
        if (ordered) return sql;
        std::string_view grouped = std::string_view(parts->rest).substr(group);
        if (std::size_t having = find_top_level_keyword(grouped, "having"); having != kKeyOrderNone)
            grouped = grouped.substr(0, having);
        return sql + " order by " + trim(grouped);
    }
    if (parts->grouped_or_combined) return as_it_stands;

    std::string stand_in;
    std::string table = parts->single_table;
    if (table.empty()) table = stand_in = stand_in_table(parts->rest);
    if (table.empty()) return as_it_stands;
    auto def = connection.shared_table_def(table);
    const ColumnDef* id = def ? def->column("ID") : nullptr;
    if (!id) return as_it_stands;
    const std::string key =
        connection.quote_identifier(stand_in.empty() ? def->name : stand_in) + "." + connection.quote_identifier(id->name);

    if (parts->distinct) {
        // A distinct select cannot order by a column it does not list: the
        // same rows as groups of every listed column, each at its first row.
        if (ordered) return sql;
        std::string positions = select_list_positions(parts->list);
        if (positions.empty()) return std::nullopt;
        return sql.substr(0, start) + "select" + parts->list + parts->rest + " group by " + positions +
               " order by min(" + key + ")";
    }
    if (!ordered) return sql + " order by " + key;
    if (orders_by_key(std::string_view(sql).substr(order_terms))) return sql;
    return sql + ", " + key;
}

std::string in_key_order(Connection& connection, std::string_view select) {
    if (auto ordered = key_ordered_select(connection, select)) return *ordered;
    return std::string(select);
}

}  // namespace morvantis::db
