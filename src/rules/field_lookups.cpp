// Mask position 4: filling a field from other data. "1" offers the field's
// own lookup select in the pick list, "2" the values already used in its
// column, "3" completes the typed text: an exact match fills the field and
// the fields after it at once, otherwise the rows containing the text are
// offered, in the order the rows were entered (the base select gives none);
// "4" is that exact match alone, for a field the clerk left without Enter.
// One row fills consecutive fields: query column j goes into field
// number field_index + j, and columns past the window's last field are
// dropped. A typed text that names no row exactly empties the name field
// after it (a field without a lookup of its own), which an earlier code
// filled: a code the lookup lacks has no name; a pick from the list names
// it again.
#include <algorithm>
#include <optional>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/db/key_order.h"
#include "rules/field_rules.h"
#include "rules/rule_call.h"

namespace morvantis::rules::detail {
namespace {

void offer_lookup_list(FieldCall& call) {
    std::string xz = call.row.xz ? trim(*call.row.xz) : std::string();
    if (xz.empty() || xz.front() == '#') return;  // no list, or a pull field offered elsewhere
    std::string select = trim(call.row.xzfieldname);
    if (select.empty()) return;
    call.outcome.lookup_field = call.field_index;
    call.form.show_pick_list(call.field_index, call.row.gridcaption, call.row.xzfieldname, {});
}

void offer_values_in_use(FieldCall& call) {
    call.outcome.lookup_field = call.field_index;
    db::TableDef table = db::require_table_def(call.connection, call.table_name);
    const db::ColumnDef& column = db::require_column_def(table, call.row.fieldname);
    std::string name = call.connection.quote_identifier(column.name);
    std::string select = "select distinct " + name + " as " + call.connection.quote_alias(call.field_caption) +
                         " from " + call.connection.quote_identifier(table.name) + " order by 1";
    call.form.show_pick_list(call.field_index, call.row.gridcaption, select, {});
}

// The row whose key is the typed text exactly, the first entered of several.
std::optional<db::Row> exact_row(db::Connection& connection, const std::string& base, const std::string& typed) {
    auto exact = connection.query(db::in_key_order(connection, base + "=?"), {typed});
    if (exact.rows.empty()) return std::nullopt;
    return std::move(exact.rows.front());
}

// Query column j goes into field `box` + j; columns past the last field are
// dropped, and a null one leaves its field. Each write runs the field's
// change handling before the next column.
void fill_from_row(RuleHost& form, int box, const db::Row& row, std::size_t first_column = 0,
                   bool only_empty = false) {
    for (std::size_t j = first_column; j < row.size(); ++j) {
        int target = box + static_cast<int>(j);
        if (target >= form.field_count()) break;
        if (row[j].is_null() || (only_empty && !trim(form.field_text(target)).empty())) continue;
        form.set_field_text(target, row[j].text());
    }
}

bool looks_typed_text_up(const metadata::GridOptionRow& row) { return !trim(row.xzfieldname1).empty(); }

// A field that names what the field before it holds: one with no lookup of
// its own.
bool is_name_field(const metadata::GridOptionRow* row) {
    return !row || (trim(row->xz.value_or("")).empty() && !looks_typed_text_up(*row));
}

// A code that names no row leaves no name beside it: the name field after
// it, holding an earlier code's name, is emptied.
void clear_name_of_unknown_code(FieldCall& call) {
    const int name = call.box() + 1;
    if (name >= call.form.field_count() || trim(call.form.field_text(name)).empty()) return;
    const metadata::Layout layout = metadata::Layout::load(call.connection, call.table_name);
    if (!is_name_field(layout.find_by_caption(trim(call.form.field_caption(name))))) return;
    call.form.set_field_text(name, "");
}

// The exact match of the typed text fills the field and those after it;
// false when no row matches (the field's name emptied then).
bool fill_exact_match(FieldCall& call) {
    call.outcome.lookup_field = call.field_index;
    std::string base = trim(call.row.xzfieldname1);
    if (base.empty() || !call.has_field()) return true;
    auto row = exact_row(call.connection, base, trim(call.text()));
    if (!row) {
        clear_name_of_unknown_code(call);
        return false;
    }
    fill_from_row(call.form, call.box(), *row);
    return true;
}

void complete_typed_text(FieldCall& call) {
    if (fill_exact_match(call)) return;
    std::string base = trim(call.row.xzfieldname1);
    std::string typed = trim(call.text());
    // The typed text keeps its meaning inside the pattern ("%" and "_" match
    // as typed); it travels as a parameter all the same.
    std::string pattern_select = db::in_key_order(call.connection, base + " LIKE ?");
    db::Params pattern{"%" + typed + "%"};
    auto found = call.connection.query(pattern_select, pattern);
    if (found.rows.empty()) {
        call.outcome.tell_plain(kLookupMissMessage);
        return;
    }
    call.form.show_pick_list(call.field_index, call.row.gridcaption, pattern_select, pattern);
}

}  // namespace

void apply_lookup(FieldCall& call) {
    switch (call.digit(4)) {
        case '1': offer_lookup_list(call); break;
        case '2': offer_values_in_use(call); break;
        case '3': complete_typed_text(call); break;
        case '4': fill_exact_match(call); break;
        default: break;
    }
}

}  // namespace morvantis::rules::detail

namespace morvantis::rules {

RuleOutcome fill_names_of_typed_codes(const RuleContext& context, RuleHost& form, std::string_view table_name,
                                      int field_limit) {
    RuleOutcome outcome;
    if (!context.connection) return outcome;
    db::Connection& connection = *context.connection;
    int count = form.field_count();
    if (field_limit >= 0) count = std::min(count, field_limit);
    std::string caption;
    try {
        const metadata::Layout layout = metadata::Layout::kept(connection, table_name);
        for (int i = 0; i + 1 < count; ++i) {
            caption = trim(form.field_caption(i));
            const metadata::GridOptionRow* row = layout.find_by_caption(caption);
            if (!form.field_visible(i) || !row || !detail::looks_typed_text_up(*row)) continue;
            const std::string code = trim(form.field_text(i));
            if (code.empty() || !trim(form.field_text(i + 1)).empty() ||
                !detail::is_name_field(layout.find_by_caption(trim(form.field_caption(i + 1)))))
                continue;
            if (auto found = detail::exact_row(connection, trim(row->xzfieldname1), code))
                detail::fill_from_row(form, i, *found, 1, true);
        }
    } catch (const db::DbError& e) {
        outcome.refuse(caption + "的字段规则无法执行: " + e.what());
    }
    return outcome;
}

}  // namespace morvantis::rules
