#pragma once
// What the query and statistics windows keep of their own beside the
// filter rows (forms/records/filter_condition.h): the statistics field
// lists, the default query rows stored in the field rows, and what a query
// reads from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/records/filter_condition.h"
#include "metadata/gridoption.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::queries {

// The lists of a statistics window: fields to group by (every field that is
// not a number) and fields to sum (number fields marked "20" at the start of
// `show_module`), in `xh` order.
struct StatisticsFieldLists {
    std::vector<std::string> group_by;
    std::vector<std::string> sums;
};
StatisticsFieldLists statistics_field_lists(const metadata::Layout& layout);

// The `show_module` of a field chosen as the default of query row
// `row_number` (1..4): its first two characters, the row number, then what
// followed the third. Positions 1 and 2 keep their own meanings (footer
// total, number format and select-list inclusion), so a value too short to
// have them gets neutral fillers: "0" at position 1 (no total) and "9" at
// position 2 (neither format mark), rather than moving the row number
// forward into their places.
std::string show_module_with_default_row(const std::optional<std::string>& show_module, int row_number);

// Keeps the fields of the rows as the table's default query rows: for each
// row i with a caption, the first field of that caption gets i + 1 at
// position 3 of its `show_module`. Fields that carried the same number
// before keep it (the later one in `xh` order wins when the lists are
// filled). One transaction; returns the number of fields written.
int store_default_query_rows(db::Connection& connection, const metadata::Layout& layout,
                             const std::vector<std::string>& captions);

// What a query of a table reads: the table itself, or, for the lines table
// of a kind that keeps its issue cost (spelled as the kind spells it), a
// select standing in for the table under its name, in which the cost amount
// is the unit cost times the quantity as the column would keep it. So the
// query shows every line's cost amount as the posting priced it, rows
// written before included, and writes nothing: other clients' postings
// never wait for a query.
struct QuerySource {
    std::string from;  // the text after "from"; empty: the table itself
    // The captions of the computed columns with their column's places: the
    // embedded engine reads a computed decimal without its column's scale,
    // so the result grid shows it at them, as the stored column reads.
    std::vector<std::pair<std::string, int>> computed_places;
};
QuerySource query_source(db::Connection& connection, std::string_view table_name);

}  // namespace morvantis::queries
