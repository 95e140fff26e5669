#pragma once
// The users of an account set as the engine keeps them, without a window:
// their granted rows (`qxszmx`), the login's work table (`qxsztemp`) and the
// usage log (`record`). The windows around them ask and tell
// (session/rights.h, the login, the password change); what is granted and
// what is written is decided here.
//
// A user is nothing but its granted rows. A right is granted when any row of
// the user carries the right's name at any of the six catalogue levels
// x0..x5; the database compares the names without regard to letter case and
// trailing blanks. Names and passwords reach the statements as bound
// parameters.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/date_text.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::session {

// The user names of an account set: the distinct non-null bm of qxszmx in
// sort order. The login and the rights window's picker list them.
std::vector<std::string> list_users(db::Connection& account);

// Whether `user` holds `right` in the account set.
bool holds_right(db::Connection& account, const std::string& user, const std::string& right);

// Appends one usage-log row: the day, the right name and the user trimmed.
void append_usage_log(db::Connection& account, const CivilDate& day, const std::string& right,
                      const std::string& user);

// The use of a right: when `user` holds it, one usage-log row dated `day`
// and true; otherwise false and nothing written.
bool use_right(db::Connection& account, const std::string& user, const std::string& right, const CivilDate& day);

// A login attempt's copy of the granted rows: in one transaction the work
// table qxsztemp is emptied and refilled with the rows of `user` whose
// password is `password`. True when any row was copied, which is the login's
// grant: the decision is this user's own rows as this statement copied them,
// never what else the work table, shared by every client of the account set,
// holds meanwhile. A failed attempt leaves the table empty.
bool copy_login_rights(db::Connection& account, const std::string& user, const std::string& password);

// The longest password the rights tables hold, in characters.
inline constexpr int kMaxPasswordLength = 20;

enum class PasswordChange { Changed, Mismatch, TooLong, NoRows };

// Why a new password is not stored, before anything is written: Mismatch
// when it and its confirmation, each trimmed, differ; TooLong when it (as
// typed) is longer than the rights tables hold. nullopt when it may be stored.
std::optional<PasswordChange> new_password_refusal(const std::string& new_password, const std::string& confirmation);

// The new password (as typed) in every granted row of `user`; returns how
// many rows changed (none: the user has no rows left).
std::int64_t replace_user_password(db::Connection& account, const std::string& user,
                                   const std::string& new_password);

}  // namespace morvantis::session
