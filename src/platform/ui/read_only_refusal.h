#pragma once
// A window command that would change the books, on a database kept
// read-only (an archive): the refusal is all it shows. The window asks
// this first, before any question, the access code or another message of
// its own, so the clerk is not asked about a change that cannot be made.
namespace morvantis::db {
class Connection;
}

namespace morvantis::ui {

// On a database kept read-only, shows db::ReadOnlyRefused's message
// ("历史数据只能查询，不能修改。") and returns true: the command ends
// there. Otherwise shows nothing and returns false.
bool tell_if_read_only(const db::Connection& connection);

}  // namespace morvantis::ui
