/*
 * Gathers the names of the tables that postings rewrite, from the posting kinds and the stock
 * book, and asks the connection to keep room in them.
 */
#include "documents/posting/posted_tables.h"

#include <algorithm>

#include "kinds/document_kinds.h"
#include "platform/db/connection.h"
#include "stock/stock_book.h"

namespace morvantis::documents {

std::vector<std::string> tables_rewritten_by_posting() {
    std::vector<std::string> tables;
    auto add = [&tables](const std::string& table) {
        // Kinds may share a table, so a name is added once, at its first place in the order.
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
    };
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        if (!kind.rules.posts) continue;
        add(kind.header_table);
        add(kind.lines_table);
    }
    for (const std::string& table : stock::tables_rewritten_by_movements()) add(table);
    return tables;
}

void keep_room_in_posted_tables(db::Connection& connection) {
    connection.keep_room_for_rewrites(tables_rewritten_by_posting());
}

}  // namespace morvantis::documents
