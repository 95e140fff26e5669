#pragma once
// The field layouts a session keeps. Every document window reads its
// layouts (its header's, its lines'; their field rules, formulas and
// lookups) at each redraw of its header, each keystroke and each cell: read
// from gridoption each time, they were most of a document's round trips to
// the server. So once a window has made sure of them on a connection, the
// connection keeps every layout it reads through Layout::kept, and each
// window's opening makes sure of them again (db::Connection::
// make_sure_of_kept, platform/db/kept_rows.h): one read of gridoption's rows
// mark (db::Connection::rows_mark), sent with the connection's next round
// trip (db::Connection::read_with_next: on the server at no round trip of
// its own; the window's right checked, or its first read, carries it), and
// when the mark is not the one the kept layouts were read under (a row of
// gridoption written, added or deleted by any client, by whatever path: the
// metadata editor, the command box, another client's rebuild) they are all
// read anew. So a change of the metadata is seen no later than the next
// time a window opens. A connection no window made sure of on (a batch job,
// the server's own work, an engine test) keeps nothing and reads every
// layout as it is asked for.
//
// What writes tables or the metadata from a layout (a rebuild, the metadata
// editor, the template's upgrade) reads it as it is now, through
// Layout::load, never kept.
#include <optional>
#include <string_view>

#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::metadata {

// The kept layout of `table` (trimmed, letter case ignored) when there is
// one; nullopt when the connection keeps none (not made sure of since it
// changed, or never). The answer of a pending check is awaited first.
std::optional<Layout> kept_layout(db::Connection& connection, std::string_view table);
// Whether the connection keeps the layout of `table` (no read, no check).
bool kept_layout_known(db::Connection& connection, std::string_view table);
// Keeps `layout`, just read, for `table` when the connection keeps layouts.
void keep_layout(db::Connection& connection, std::string_view table, const Layout& layout);
// Forgets the kept layouts, after this connection itself wrote gridoption
// rows that a window reads back at once (a report's headings).
void forget_kept_layouts(db::Connection& connection);

}  // namespace morvantis::metadata
