#pragma once
// The new year's openings of the accounts the month-end close carries.
//
// Income and expense accounts open every year even. Closes that carried a
// level-1 account's period balance by one line on the level-1 account left
// a sub-account's balance in the sub-account and its offset in the level-1
// account's own row, carried into every new year's openings. Once a
// carried group's openings come to 0 together, each of its accounts that is
// not even is evened on the side its carry-forward takes (the opening
// credit of an expense account, the opening debit of an income account):
// the group's opening debit and credit, and so every statement over the
// group, stay what they were, to the cent. A group whose openings do not
// come to 0 holds something no carry-forward explains and is kept as it is.
//
// Runs inside the year-end close's transaction, after the new year's
// openings are made, under its locks; writes x1 or x2 of the accounts it
// evens and nothing else. Throws db::DbError.

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

void even_carried_openings(db::Connection& connection);

}  // namespace morvantis::ledger
