/*
 * Builds, without running it, the select that steps from one document number to its neighbour; the
 * number is bound trimmed, and sort direction plus limit 1 pick the nearest.
 */
#include "forms/records/document_navigation.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::forms {

NeighbourQuery neighbour_document_query(db::Connection& connection, std::string_view header_table,
                                        const std::string& number, bool previous) {
    std::string table = connection.quote_identifier(header_table);
    return {previous ? "select dh from " + table + " where dh < ? order by dh desc limit 1"
                     : "select dh from " + table + " where dh > ? order by dh limit 1",
            {trim(number)}};
}

}  // namespace morvantis::forms
