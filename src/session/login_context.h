#pragma once
// The login values of one running program, in one object that the windows
// receive: the start-up and the login set them. A window that opens another
// tells it what it opens with (constructor or open function), and a picker
// gives what it picked back to its opener; the hand-over variables and
// document flags below remain only for the add/modify, rule and document
// windows that still read them.
#include <memory>
#include <string>

#include "common/date_text.h"
#include "platform/db/connection.h"

class QWidget;

namespace morvantis::session {

struct LoginContext {
    // --- Login values ---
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

    // --- Hand-over variables ---
    QWidget* caller_form = nullptr;
    std::string current_table_name;
    std::string query_mode;
    int lookup_field_index = 0;
    QWidget* choice_opener_form = nullptr;
    std::string pull_target_line_table;

    // --- Document-form flags and context ---
    std::string document_header_table;
    std::string document_line_table;
    std::string document_line_procedure;
    std::string current_document_number;
    std::string new_document_number;  // the number last drawn
    bool validation_passed = false;
    bool save_succeeded = false;
    bool goods_found = false;
    bool cell_read_only = false;
    bool document_busy = false;
    int last_grid_key = 0;
    int last_field_index = 0;

    // The connection text of a database on this context's server.
    std::string connection_string_for(const std::string& database) const {
        return db::make_connection_string(database, server_name);
    }
};

}  // namespace morvantis::session
