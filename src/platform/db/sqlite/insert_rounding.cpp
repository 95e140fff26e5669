/*
 * Recognises plain inserts and updates by scanning their text, so that numbers written to decimal
 * columns can be rounded in the statement or as they are bound. A forward-only scanner reads
 * keywords, names and parenthesised lists, the lists as offsets into the text. Both insert paths
 * share one reader for the statement's head, which looks up each listed column's type, and then
 * match every row's values to the columns by position. The update path reads its assignments one
 * by one. Text of any other shape gives nullopt, not an error, and the caller falls back.
 */
#include "platform/db/sqlite/insert_rounding.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/text.h"
#include "platform/db/column_range.h"
#include "platform/db/select_text.h"

namespace morvantis::db::sqlite {
namespace {

// A scanner over the statement text that steps over quotes and brackets.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    std::size_t at() const { return at_; }
    bool done() const { return at_ >= text_.size(); }
    // The cast matters for non-ASCII text: isspace is undefined for a negative char.
    void skip_blanks() {
        while (!done() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Compares the whole run of letters, digits and _, so "inserted" does not match "insert". On a
    // mismatch only blanks have been passed, and the caller may try something else at the same
    // place.
    bool word(std::string_view wanted) {
        skip_blanks();
        std::size_t end = at_;
        while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')) ++end;
        if (!iequals(text_.substr(at_, end - at_), wanted)) return false;
        at_ = end;
        return true;
    }
    bool punct(char c) {
        skip_blanks();
        if (done() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // A name: "quoted" or plain letters, digits, _ and non-ASCII.
    std::optional<std::string> name() {
        skip_blanks();
        std::size_t start = at_;
        if (!done() && text_[at_] == '"') {
            if (!step_over_quote()) return std::nullopt;
        } else {
            while (!done() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_' ||
                               static_cast<unsigned char>(text_[at_]) >= 0x80))
                ++at_;
        }
        // Nothing was read: the text ended, or a character stands here that cannot begin a name.
        if (at_ == start) return std::nullopt;
        return unquote_identifier(text_.substr(start, at_ - start));
    }
    // The items of a parenthesised list as spans of the text; the scanner
    // stands after the closing parenthesis. nullopt for text it cannot read
    // (comments, an unclosed quote or parenthesis).
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> list() {
        if (!punct('(')) return std::nullopt;
        std::vector<std::pair<std::size_t, std::size_t>> items;
        std::size_t start = at_;
        int depth = 0;
        while (!done()) {
            char c = text_[at_];
            if (c == '\'' || c == '"') {
                if (!step_over_quote()) return std::nullopt;
                // The quote is already passed, so a comma or parenthesis inside it is never seen
                // as structure.
                continue;
            }
            if ((c == '-' && at_ + 1 < text_.size() && text_[at_ + 1] == '-') ||
                (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '*'))
                return std::nullopt;
            if (c == '(') ++depth;
            // The decrement happens for nested closings too; only the one met at depth 0 ends the
            // list. "(f(a, b), 2)" gives two items, "f(a, b)" and " 2": the inner comma stands at
            // depth 1. Spans keep their blanks, and "()" gives one empty item.
            if (c == ')' && depth-- == 0) {
                items.emplace_back(start, at_);
                ++at_;
                return items;
            }
            if (c == ',' && depth == 0) {
                items.emplace_back(start, at_);
                start = at_ + 1;
            }
            ++at_;
        }
        return std::nullopt;
    }

private:
    // Expects to stand on the opening quote. A doubled quote is part of the content, so 'it''s' is
    // passed as one literal. False when the text ends before the closing quote.
    bool step_over_quote() {
        char quote = text_[at_++];
        while (!done()) {
            if (text_[at_] == quote) {
                if (at_ + 1 < text_.size() && text_[at_ + 1] == quote) {
                    at_ += 2;
                    continue;
                }
                ++at_;
                return true;
            }
            ++at_;
        }
        return false;
    }

    // Only a view: the statement text must outlive the scanner.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// Doubles each single quote inside: it's becomes 'it''s'.
std::string sql_text_literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

namespace {

// The head of "insert into <table> (<columns>) values": the table, and each
// listed column with its decimal type (none for the other columns). The
// scanner is left after "values".
struct InsertHead {
    std::string table;
    std::vector<std::string> columns;
    std::vector<std::optional<ColumnType>> types;
    bool any_decimal = false;
};

// `sql` must be the text `scan` was made over, as the list's spans are offsets into it. An insert
// without a column list, one that selects its rows, or a table name qualified with a dot gives
// nullopt.
std::optional<InsertHead> read_insert_head(Scanner& scan, std::string_view sql, const DecimalTypeOf& type_of) {
    if (!scan.word("insert") || !scan.word("into")) return std::nullopt;
    auto table = scan.name();
    if (!table || scan.punct('.')) return std::nullopt;
    auto names = scan.list();
    if (!names || !scan.word("values")) return std::nullopt;
    InsertHead head{*table, {}, {}, false};
    for (auto [from, to] : *names) {
        head.columns.push_back(unquote_identifier(trim(sql.substr(from, to - from))));
        head.types.push_back(type_of(head.table, head.columns.back()));
        head.any_decimal = head.any_decimal || head.types.back().has_value();
    }
    return head;
}

}  // namespace

std::optional<std::string> round_insert_values(std::string_view sql, const DecimalTypeOf& type_of) {
    Scanner scan(sql);
    auto head = read_insert_head(scan, sql, type_of);
    if (!head || !head->any_decimal) return std::nullopt;
    // The decimal columns by position in the column list.
    const std::size_t count = head->columns.size();
    // The text that closes the call around each column's values, built once for all rows; empty
    // for a column that is not decimal.
    std::vector<std::string> wraps(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& type = head->types[i];
        if (!type) continue;
        wraps[i] = "," + std::to_string(kept_digits(*type)) + "," + std::to_string(kept_scale(*type)) + "," +
                   sql_text_literal(head->table) + "," + sql_text_literal(head->columns[i]) + ")";
    }
    std::string out;
    // Everything before this offset is already in `out`. Values left alone are not copied by
    // themselves: they go along with the text before the next wrapped value, or with the rest at
    // the end.
    std::size_t copied = 0;
    do {
        auto values = scan.list();
        // A row of another length could not be matched to the columns by position.
        if (!values || values->size() != count) return std::nullopt;
        for (std::size_t i = 0; i < values->size(); ++i) {
            if (wraps[i].empty()) continue;
            auto [from, to] = (*values)[i];
            out.append(sql.substr(copied, from - copied));
            out += "fit_decimal(";
            out.append(sql.substr(from, to - from));
            out += wraps[i];
            copied = to;
        }
    } while (scan.punct(','));
    // What follows the last wrapped value, later clauses included, is copied as written.
    out.append(sql.substr(copied));
    return out;
}

namespace {

// Where each "?" of the text stands, when every placeholder is a bare "?"
// outside quotes and the text has no comment or bracketed name: then the
// n-th "?" of the text is parameter n. nullopt otherwise.
std::optional<std::vector<std::size_t>> bare_marks(std::string_view sql) {
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            std::size_t end = i + 1;
            for (;; ++end) {
                if (end >= sql.size()) return std::nullopt;
                if (sql[end] != c) continue;
                if (end + 1 < sql.size() && sql[end + 1] == c) {
                    ++end;  // a doubled quote
                    continue;
                }
                break;
            }
            // On the closing quote; the loop's own step moves past it.
            i = end;
        } else if (c == ':' || c == '@' || c == '$' || c == '[' || c == '-' || c == '/') {
            // A single - or / is enough, so a literal such as -1 also turns the text away.
            return std::nullopt;  // named parameters, bracketed names, comments: left to the wrapping
        } else if (c == '?') {
            // A numbered parameter such as ?2 would break the counting by position.
            if (i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]))) return std::nullopt;
            marks.push_back(i);
        }
    }
    return marks;
}

// The marks are in ascending order, so the number of marks before `at` is the parameter's number
// from 0. In "insert into T (a, b) values (?, ?)" they are 29 and 32, and the one at 32 gives 1.
int parameter_at(const std::vector<std::size_t>& marks, std::size_t at) {
    return static_cast<int>(std::lower_bound(marks.begin(), marks.end(), at) - marks.begin());
}

}  // namespace

std::optional<std::vector<DecimalParameter>> decimal_parameters(std::string_view sql, const DecimalTypeOf& type_of) {
    auto marks = bare_marks(sql);
    if (!marks) return std::nullopt;
    Scanner scan(sql);
    auto head = read_insert_head(scan, sql, type_of);
    if (!head || !head->any_decimal) return std::nullopt;
    std::vector<DecimalParameter> parameters;
    do {
        auto values = scan.list();
        if (!values || values->size() != head->columns.size()) return std::nullopt;
        for (std::size_t i = 0; i < values->size(); ++i) {
            // Other columns may take any expression; a "?" within it is still counted in the
            // marks, so later numbers stay right.
            if (!head->types[i]) continue;
            auto [from, to] = (*values)[i];
            // One decimal value that is not a bare "?" turns down the whole insert, since the
            // statement then has to round it.
            if (trim(sql.substr(from, to - from)) != "?") return std::nullopt;
            parameters.push_back({parameter_at(*marks, sql.find('?', from)), *head->types[i], head->table,
                                  head->columns[i]});
        }
    } while (scan.punct(','));
    return parameters;
}

// The connection may run such an update with the rounding triggers off, so every assignment must
// be proved to be a bare "?", including those to columns that are not decimal.
std::optional<std::vector<DecimalParameter>> update_decimal_parameters(std::string_view sql,
                                                                       const DecimalTypeOf& type_of) {
    auto marks = bare_marks(sql);
    if (!marks) return std::nullopt;
    Scanner scan(sql);
    if (!scan.word("update")) return std::nullopt;
    auto table = scan.name();
    if (!table || scan.punct('.') || !scan.word("set")) return std::nullopt;
    std::vector<DecimalParameter> parameters;
    do {
        auto column = scan.name();
        if (!column || !scan.punct('=')) return std::nullopt;
        scan.skip_blanks();
        // Taken before the "?" is consumed, as this offset finds its number among the marks.
        const std::size_t at = scan.at();
        if (!scan.punct('?')) return std::nullopt;
        if (auto type = type_of(*table, *column)) parameters.push_back({parameter_at(*marks, at), *type, *table, *column});
    } while (scan.punct(','));
    scan.skip_blanks();
    // Only the end or a where clause may follow. This also turns down "a = ? + 1", whose "?" was
    // accepted above though the value goes on.
    if (!scan.done() && !scan.word("where")) return std::nullopt;
    if (parameters.empty()) return std::nullopt;
    return parameters;
}

}  // namespace morvantis::db::sqlite
