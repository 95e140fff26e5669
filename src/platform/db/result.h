#pragma once
#include <string>
#include <vector>

#include "platform/db/value.h"

namespace morvantis::db {

// One column of a query result, with where it comes from when it is a plain
// column of a table (so that an edited value can be written back).
struct ResultColumn {
    std::string name;          // as the select names it (the caption of an alias)
    std::string origin_table;  // empty for expressions
    std::string origin_column;
};

struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<Row> rows;
    int column_index(std::string_view name) const;  // case-insensitive; -1 when absent
};

}  // namespace morvantis::db
