#pragma once
// Users and their rights over the function catalogue `qxsz` and the granted
// rows `qxszmx`. A user is nothing but its rows in qxszmx: it comes into
// being with its first grant and is gone when its last item is revoked.
//
// The rights window keeps its own copy of the shown user's rows
// (`UserRights`); the login's work table qxsztemp is never touched here, so a
// login on another machine cannot mix its rows into the window's.
//
// Transactions: a grant and a revoke are one transaction each, replacing
// every qxszmx row of one user by the new copy; a failure rolls back and the
// user keeps the rows it had. Names and passwords reach the statements as
// bound parameters. Refusals (RightsRefusal) come before any write: an empty
// name, a name or password longer than the rights tables hold.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}

namespace morvantis::admin {

inline constexpr const char* kEmptyUserNameMessage = "姓名不能为空值！";
inline constexpr const char* kUserNameTooLongMessage = "姓名和口令不能超过20个字符！";
// Levels x0..x5 of a path; the window shows the first four.
inline constexpr int kRightsLevels = 6;
inline constexpr int kShownRightsLevels = 4;
// The width of bm and password in the rights tables.
inline constexpr int kRightsNameLength = 20;

class RightsRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One catalogue path: x0 .. x5, null after its last level.
using RightsPath = std::array<std::optional<std::string>, kRightsLevels>;

// The rows of one user as the window shows them.
struct UserRights {
    std::string user;      // bm, as stored
    std::string password;  // of its rows; empty for a new user
    std::vector<RightsPath> rows;
};

// The rows and password of `user` (no rows: a new user, empty password).
UserRights load_user_rights(db::Connection& account, const std::string& user);

// The names at `level` of the catalogue, sorted and without nulls: level 0
// all of them, a deeper level those under `parent` at the level above.
std::vector<std::string> catalogue_names(db::Connection& account, int level, const std::string& parent = {});

// The same over the user's copy.
std::vector<std::string> granted_names(const UserRights& rights, int level, const std::string& parent = {});

// Grants `item` of catalogue level `level` with everything under it: the
// copy's rows under that item are replaced by the catalogue's, every row is
// stamped with `user` (trimmed) and `password`, and the user's rows in
// qxszmx are replaced by the copy. Granting under a name other than the
// copy's gives that name the copy's rights plus the item; the copy's own user
// keeps its rows. Returns the new copy.
UserRights grant_rights(db::Connection& account, const UserRights& shown, int level, const std::string& item,
                        const std::string& user, const std::string& password);

// Revokes `item` of level `level` from the copy's own user (never from a
// name typed since): its rows under the item go, the rest are written back
// with the name and password they carry. Revoking the last item removes the
// user. Returns the new copy.
UserRights revoke_rights(db::Connection& account, const UserRights& shown, int level, const std::string& item);

}  // namespace morvantis::admin
