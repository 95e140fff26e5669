#pragma once
// The order in which a list's rows come back.
//
// A select without an order returns its rows in whatever order the engine
// finds them: the embedded engine in the order they were entered, the
// server in the order they were last written, so a row written again (an
// opening balance entered, a price changed) moves to the end there. Every
// read that shows rows, or takes the first of several, therefore reads them
// in a defined order: the one its text gives and, where the text gives none
// or leaves rows tied, the order of its table's key `ID`, the order in which
// the rows were entered. The embedded engine shows exactly that by itself.
//
//   auto found = connection.query(db::in_key_order(connection, base + " LIKE ?"), {pattern});
#include <optional>
#include <string>
#include <string_view>

namespace morvantis::db {

class Connection;

// The select with its rows in a defined order, or nullopt when the text
// gives none and no key can give one:
//   - a select of one table that has an `ID` (or of a stand-in for one, a
//     sub-select of that table listing its `ID` under the table's name):
//     without an order, ordered by that `ID`; with one, `ID` after it, so that
//     rows it leaves tied keep the order they were entered in;
//   - a distinct select of such a table without an order: each row where its
//     first occurrence in `ID` order stands;
//   - a grouped select without an order: ordered by its groups;
//   - any other text that orders itself, and a text that reads no table (a
//     list of constants): as it stands.
// The table is found through the catalogue and named as it keeps it.
std::optional<std::string> key_ordered_select(Connection& connection, std::string_view select);

// key_ordered_select, or the text as it stands when no order can be given.
std::string in_key_order(Connection& connection, std::string_view select);

}  // namespace morvantis::db
