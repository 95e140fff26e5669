/*
 * Builds the SQL of a stock ledger whose quantity and amount are worked out from the running
 * balances instead of read from the rows. The kinds found for the pair are first sorted into those
 * that go out and those valued at cost, and become the in-lists of the computed columns. These
 * columns sit in a derived table bearing the ledger's own name, so the grid select is built over
 * it as over the table itself. Bound values must be added in the order their marks appear in the
 * text.
 */
#include "inventory/inventory_ledger_detail.h"

#include "common/text.h"
#include "metadata/grid_select.h"
#include "metadata/gridoption.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"
#include "stock/ledger_movements.h"

namespace morvantis::inventory {

namespace {

// The ledger kinds of the pair's rows (as stored) that go out, and of those
// the ones valued at a unit cost.
struct OutgoingKinds {
    db::Params out;
    db::Params at_cost;
};

// Classing is left to stock::ledger_movement, so the SQL carries no copy of its rules, only the
// spellings of zy found for this pair.
OutgoingKinds outgoing_kinds(db::Connection& connection, const std::string& warehouse, const std::string& goods) {
    OutgoingKinds kinds;
    for (const db::Row& row : connection.query("select distinct zy from sptz where xh=? and ck=?", {goods, warehouse}).rows) {
        if (row[0].is_null()) continue;
        auto movement = stock::ledger_movement(row[0].text());
        // A kind that is not recognised enters neither list, so its rows are worked out like
        // incoming ones.
        if (!movement) continue;
        switch (*movement) {
        // These kinds enter both lists: one turns the sign of the change, the other replaces the
        // price.
        case stock::MovementKind::IssueAtCost:
        case stock::MovementKind::ProductIssue:
            kinds.at_cost.push_back(row[0].text());
            kinds.out.push_back(row[0].text());
            break;
        case stock::MovementKind::IssueAtAmount:
            kinds.out.push_back(row[0].text());
            break;
        case stock::MovementKind::Receipt:
        case stock::MovementKind::CostChange:
            break;
        }
    }
    return kinds;
}

// "<column> in (?, ...)" with the values appended to `params`; a test that
// holds for no row without values.
std::string one_of(const std::string& column, const db::Params& values, db::Params& params) {
    // An empty in-list is not standard SQL; this test has no mark, so params rightly gets no
    // value.
    if (values.empty()) return "1=0";
    params.insert(params.end(), values.begin(), values.end());
    return column + " in (" + db::bind_marks(values.size()) + ")";
}

}  // namespace

LedgerDetailSelect ledger_detail_select(db::Connection& connection, std::string_view warehouse,
                                        std::string_view goods) {
    const std::string ck = trim(warehouse), xh = trim(goods);
    const db::TableDef table = db::require_table_def(connection, kStockLedgerTable);
    auto name = [&](std::string_view column) {
        // The name is taken from the table definition, so a literal such as JCDj is quoted in the
        // definition's spelling.
        return connection.quote_identifier(db::require_column_def(table, column).name);
    };
    const std::string id = name("id"), zy = name("zy");
    // The running figure of the row before, in posting order (0 before the first).
    auto before = [&](std::string_view column) {
        // The inner coalesce turns a null figure into 0, the outer one supplies 0 where lag finds
        // no earlier row.
        return "coalesce(lag(coalesce(" + name(column) + ",0)) over (order by " + id + "),0)";
    };
    // A running quantity going from 10 to 7 on an outgoing row shows 10 - 7 = 3; a receipt taking
    // it from 7 to 12 shows 12 - 7 = 5.
    auto moved = [&](std::string_view running, const std::string& goes_out) {
        const std::string after = "coalesce(" + name(running) + ",0)";
        return "case when " + goes_out + " then " + before(running) + "-" + after + " else " + after + "-" +
               before(running) + " end";
    };

    const OutgoingKinds kinds = outgoing_kinds(connection, ck, xh);
    LedgerDetailSelect detail;
    std::string columns;
    for (const db::ColumnDef& column : table.columns) {
        if (!columns.empty()) columns += ", ";
        std::string expression;
        // one_of appends its values while the expression is made, so they follow the table's
        // column order, as their marks do.
        if (iequals(column.name, "sl"))
            expression = moved("jcsl", one_of(zy, kinds.out, detail.params));
        else if (iequals(column.name, "je"))
            expression = moved("jcje", one_of(zy, kinds.out, detail.params));
        else if (iequals(column.name, "dj"))
            expression = "case when " + one_of(zy, kinds.at_cost, detail.params) + " then coalesce(" + name("cbdj") +
                         "," + name("JCDj") + ") else " + name("dj") + " end";
        if (expression.empty()) {
            columns += connection.quote_identifier(column.name);
            continue;
        }
        columns += connection.decimal_expression(expression, column.type, table.name, column.name) + " as " +
                   connection.quote_identifier(column.name);
    }
    // The pair is filtered inside the derived table, because where applies before lag: the row
    // before is then one of the same pair, and the pair's first row starts from 0.
    const std::string from = "(select " + columns + " from " + connection.quote_identifier(table.name) + " where " +
                             name("xh") + "=? and " + name("ck") + "=?) as " +
                             connection.quote_identifier(table.name);
    // These come last because the where follows the column list, and xh precedes ck as in the
    // text.
    detail.params.insert(detail.params.end(), {xh, ck});

    const metadata::Layout layout = metadata::Layout::load(connection, kStockLedgerTable);
    detail.select = metadata::build_grid_select(connection, layout, metadata::SelectMode::Shown, from);
    detail.order = " order by " + id;
    for (const metadata::GridOptionRow& row : layout.rows())
        for (const char* computed : {"sl", "dj", "je"})
            if (iequals(trim(row.column()), computed))
                detail.computed_places.emplace_back(row.caption(), db::require_column_def(table, computed).type.scale);
    return detail;
}

}  // namespace morvantis::inventory
