#pragma once
// Line procedures: "add" followed by a lines table's name (addCCD2) takes a
// document number and returns that document's lines, the shown rows of its
// layout (`formname` "单据增加") in `xh` order, each column under its
// caption, so the positions that the formulas address are the shown rows'
// positions. They are generated from the layout as selects with the number
// bound, carrying the lines table's `ID` last and hidden, so the lines grid
// writes edited cells back to the lines table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::metadata {

struct LineProcedure {
    std::string name;         // the layout's name, as its rows spell it
    std::string lines_table;  // the name from the fourth character on, as the catalogue spells it
    std::string sql;          // one "?" for the document number
    std::vector<std::string> captions;  // the returned columns before the hidden `ID`
};

// Generates the procedure from the layout rows on `connection` and checks it
// against that connection's catalogue. nullopt when `name` has no line-grid
// layout; throws MetadataError when the layout cannot make one (no shown row,
// the lines table or a column missing, an empty caption).
std::optional<LineProcedure> generate_line_procedure(db::Connection& connection, std::string_view name);
// The same from layout rows read elsewhere, checked against `connection`.
std::optional<LineProcedure> generate_line_procedure(const metadata::Layout& layout, db::Connection& connection);

// "Rebuilding" the procedure: generates it from the layout on `metadata` and
// checks that it runs against `target`. Throws MetadataError otherwise.
LineProcedure rebuild_line_procedure(db::Connection& metadata, db::Connection& target, std::string_view name);

// Reads "addCCD2 '20240101001'" (or a bare name with the number as the one
// parameter): the procedure name and the number; nullopt for other text.
struct LineProcedureCall {
    std::string name;
    std::string document_number;
};
std::optional<LineProcedureCall> parse_line_procedure_call(std::string_view text, const db::Params& params = {});

}  // namespace morvantis::metadata
