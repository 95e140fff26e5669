#pragma once
// The arrows of the document windows: the document before or after the one
// shown, by number.
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::forms {

struct NeighbourQuery {
    std::string sql;
    db::Params params;
};

// The select of the number of the document just before (`previous`) or just
// after `number` in the header table: one step along the number's index,
// however many documents the book holds. No row when there is none.
NeighbourQuery neighbour_document_query(db::Connection& connection, std::string_view header_table,
                                        const std::string& number, bool previous);

}  // namespace morvantis::forms
