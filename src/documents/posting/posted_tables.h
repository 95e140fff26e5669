#pragma once
// The tables a posting rewrites row by row soon after they were written: the
// header and lines of every kind that posts (their state, the lines' kept
// issue cost) and the stock balances. On the server they keep room on their
// pages for the rows' new versions (db::Connection::keep_room_for_rewrites),
// which the login asks for as it makes an account set ready: there a
// posting's rewrites cost a fraction of what they cost on full pages.
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}

namespace morvantis::documents {

std::vector<std::string> tables_rewritten_by_posting();

// Outside a transaction; changes nothing on the embedded engine, nor where
// the room is kept already.
void keep_room_in_posted_tables(db::Connection& connection);

}  // namespace morvantis::documents
