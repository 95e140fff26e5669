/*
 * Looks up a result column by name; where names repeat, the leftmost column wins.
 */
#include "platform/db/result.h"

#include "common/text.h"

namespace morvantis::db {

int ResultSet::column_index(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (iequals(columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

}  // namespace morvantis::db
