// Mask position 4: filling a field from other data. "1" offers the field's
// own lookup select in the pick list, "2" the values already used in its
// column, "3" completes the typed text: an exact match fills the field and
// the fields after it at once, otherwise the rows containing the text are
// offered, in the order the rows were entered (the base select gives none).
// One row fills consecutive fields: query column j goes into field
// number field_index + j, and columns past the window's last field are
// dropped.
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

void complete_typed_text(FieldCall& call) {
    call.outcome.lookup_field = call.field_index;
    std::string base = trim(call.row.xzfieldname1);
    if (base.empty() || !call.has_field()) return;
    std::string typed = trim(call.text());

    // The first row of several found is the first entered.
    auto exact = call.connection.query(db::in_key_order(call.connection, base + "=?"), {typed});
    if (!exact.rows.empty()) {
        const db::Row& row = exact.rows.front();
        for (std::size_t j = 0; j < row.size(); ++j) {
            int box = call.box() + static_cast<int>(j);
            // Each write runs the field's change handling before the next column.
            if (box >= call.form.field_count()) break;
            if (!row[j].is_null()) call.form.set_field_text(box, row[j].text());
        }
        return;
    }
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
        default: break;
    }
}

}  // namespace morvantis::rules::detail
