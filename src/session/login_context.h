#pragma once
// The login values of one running program, in one object that the windows
// receive: the start-up and the login set them, and nothing else lives here.
// A window that opens another tells it what it opens with (constructor or
// open function), and a window gives what it found or picked back to its
// opener as a return value or a member of its own.
#include <memory>
#include <string>

#include "common/date_text.h"
#include "platform/db/connection.h"

namespace morvantis::session {

struct LoginContext {
    std::string server_type;    // ServerType as read, untrimmed
    std::string database_name;  // the main database, then the account set's
    std::string server_name;    // the data source of every connection
    std::string main_connection_string;
    std::unique_ptr<db::Connection> main_connection;
    std::string account_connection_string;
    std::unique_ptr<db::Connection> account_connection;
    std::string sql_true;   // "1"
    std::string sql_false;  // "0"
    CivilDate work_date;
    std::string current_user;  // untrimmed; usage-log rows carry it trimmed
    std::string current_password;
    std::string company_name;  // two blanks when the company has no name
    // The account connection is an archive of a business close, opened from
    // the archive history until the next login: no close runs on it.
    bool archive_open = false;
    std::string archive_file;  // the backup file of that archive, while open

    // The connection text of a database on this context's server.
    std::string connection_string_for(const std::string& database) const {
        return db::make_connection_string(database, server_name);
    }
};

}  // namespace morvantis::session
