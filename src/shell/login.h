#pragma once
// The login, without its window: the account sets of the main database, the
// users of an account set, the password check and the hand-over of the login
// values to the running program.
//
// Nothing of the running login changes until a login succeeds: the session
// keeps what it reads and opens to itself, check() returns the pending login,
// and commit_login() alone writes the login values. A failed or cancelled
// login therefore leaves the program as it was.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "session/login_context.h"

namespace morvantis::ui {
class WindowRegistry;
}

namespace morvantis::shell {

inline constexpr const char* kLoginTitle = "登录";
inline constexpr const char* kWrongLoginMessage = "密码或用户名错误，再试一次！";
inline constexpr const char* kNoAccountSetMessage = "请选择要登录的帐套！";

// What the program does to an account set as a login makes it ready, once
// the set is brought up to the template: the client keeps room on the pages
// of the tables a posting rewrites (documents/posting/posted_tables.h). By
// default nothing; a failure fails the login with its reason.
using AccountSetPreparation = std::function<void(db::Connection&)>;
void install_account_set_preparation(AccountSetPreparation prepare);

struct AccountSet {
    std::string name;      // ztgl.mc
    std::string database;  // ztgl.datamc
    bool is_default = false;
};

struct LoginRequest {
    std::string account_set;  // the chosen set's name
    std::string user;         // as chosen, untrimmed
    std::string password;     // as typed
    CivilDate work_date;
};

// A login whose check succeeded; nothing of it is in the context yet.
struct PendingLogin {
    std::string server_type;
    std::string server_name;
    std::string main_connection_string;
    std::string database_name;
    std::string account_connection_string;
    std::unique_ptr<db::Connection> account_connection;
    CivilDate work_date;
    std::string current_user;
    std::string current_password;
    std::string company_name;
};

class LoginSession {
public:
    // The load: reads the configuration file as the start-up does, then
    // load_from(). Reports every failure in a message; the lists stay empty.
    void load();
    // The load from given settings: checks the server type, opens its own
    // main connection, lists the account sets and, when one is flagged as
    // the default, chooses it and lists its users.
    void load_from(const std::string& server_type, const std::string& database_name,
                   const std::string& server_name);

    const std::vector<AccountSet>& account_sets() const { return account_sets_; }
    // The chosen set's name, empty when none is chosen.
    const std::string& chosen_account_set() const { return chosen_; }
    // The user names of the chosen set, in sort order; the user box shows
    // the last one.
    const std::vector<std::string>& users() const { return users_; }
    std::string shown_user() const { return users_.empty() ? std::string() : users_.back(); }

    // The operator picks a set: it becomes the chosen set and its users are
    // listed. A set that is not in ztgl changes nothing; one whose database
    // cannot be opened is reported and leaves the user list empty.
    void choose_account_set(const std::string& name);

    // OK: checks the set, the user and the password. On success returns the
    // pending login; otherwise shows why and returns nothing. Each attempt
    // empties and refills the set's work table qxsztemp in one transaction,
    // so a failed attempt leaves it empty and a successful one holds the
    // user's granted rows (unless another client's login refilled it since).
    // The password is judged by the rows of this user and password that the
    // attempt copied, never by what else the shared table holds.
    std::optional<PendingLogin> check(const LoginRequest& request);

private:
    std::optional<AccountSet> find_account_set(const std::string& name);
    std::unique_ptr<db::Connection> open_account_set(const AccountSet& set);

    std::string server_type_;
    std::string database_name_;
    std::string server_name_;
    std::string main_connection_string_;
    std::unique_ptr<db::Connection> main_;
    std::vector<AccountSet> account_sets_;
    std::string chosen_;
    std::vector<std::string> users_;
};

// Writes the pending login into the context and closes the main connection.
// A re-login into the account set that is already open keeps its open
// connection, because the windows still open work on it.
void commit_login(session::LoginContext& context, PendingLogin pending);

// Before a re-login into another account set, or as another user, is
// committed, the open windows built on the old set (or on an archive) or
// opened under the old user's rights are closed, after saying so, each
// asking about its unsaved changes; returns false when one of them kept them
// (the re-login then does not go on, the old login stays). The same user
// logging in again to the same set closes nothing.
bool close_windows_for_login(const session::LoginContext& running, const PendingLogin& pending,
                             ui::WindowRegistry& registry);

}  // namespace morvantis::shell
