#pragma once
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}

namespace morvantis::forms {

// Checks every row set of a database against the rules its readers rely
// on: shown rows numbered 1..n before any hidden row, unique captions, a
// column of the table (or of the lines table) behind every field name, a
// field type the type mapper knows, lookup texts whose rows come in a
// defined order (db::key_ordered_select), and lookups whose columns, filling
// the fields from their own on, neither run past the last field nor into a
// field looked up by its own typed code in another table. Returns one text
// per problem.
std::vector<std::string> check_layouts(db::Connection& connection);

}  // namespace morvantis::forms
