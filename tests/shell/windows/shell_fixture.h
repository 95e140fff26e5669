/*
 * Builds the surroundings of a shell test afresh and takes them down again, with the databases
 * coming from the engine fixture's test server. SetUp stops short of a login: log_in fills the
 * context, and account() and log_rows() work only after it. Message boxes are answered and
 * collected by the scripted messages member.
 */
#pragma once
// A program folder with its configuration file, a main database whose ztgl
// lists account sets made from the template, and a login context logged in
// to the first set as 系统管理员.
#include <gtest/gtest.h>

#include <fstream>

#include "common/program_folder.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"
#include "support/test_databases.h"

namespace morvantis::testing {

// A derived fixture calls this SetUp before its own steps, because log_in and add_account_set need
// the names and the connection made here, and this TearDown after them.
class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        set_program_folder(program.path());
        main_name = test_server->create_from_template("main");
        account_name = test_server->create_from_template("acct");
        write_ini("SQLSERVER", main_name, test_server->data_source());
        main = test_server->connect(main_name);
        add_account_set("演示帐套", account_name, "1");
    }
    void TearDown() override {
        // Connections are dropped before the engine fixture shuts down, including a main
        // connection that the code under test may have put into the context.
        main.reset();
        context.account_connection.reset();
        context.main_connection.reset();
        set_program_folder("");
        EngineTest::TearDown();
    }

    void write_ini(const std::string& type, const std::string& database, const std::string& server) {
        // Binary mode keeps each \r\n as written; text mode on Windows would turn it into \r\r\n.
        std::ofstream out(program.path() + "/morvantis.ini", std::ios::binary);
        out << "[DataBase]\r\nServerType=" << type << "\r\nDataBaseName=" << database << "\r\nServerName=" << server
            << "\r\n";
    }
    void add_account_set(const std::string& name, const std::string& database, const std::string& flag) {
        main->execute("insert into ztgl (mc, apppath, datamc, flag) values (?, ?, ?, ?)",
                      {name, program.path(), database, flag});
    }
    // Grants `user` the catalogue rows whose level-`level` name is `right`.
    static void grant(db::Connection& account, const std::string& user, const std::string& password,
                      const std::string& column, const std::string& right) {
        // The column name is joined into the text because a placeholder can stand only for a
        // value, so it must be one of x0 to x5. The casts give the two selected parameters a
        // definite type. A right that matches no row of qxsz inserts nothing and raises no error.
        account.execute("insert into qxszmx (x0, x1, x2, x3, x4, x5, bm, password) "
                        "select x0, x1, x2, x3, x4, x5, cast(? as varchar(20)), cast(? as varchar(20)) from qxsz where " +
                            column + " = ?",
                        {user, password, right});
    }
    // The context as after a login of `user` to the first account set.
    void log_in(const std::string& user = "系统管理员") {
        // Writes the context directly, without checking a password or adding a log row. Calling it
        // again for another user replaces the connection, so a reference taken from account()
        // earlier no longer holds.
        context.server_type = "SQLSERVER";
        context.server_name = test_server->data_source();
        context.database_name = account_name;
        context.account_connection_string = context.connection_string_for(account_name);
        context.account_connection = test_server->connect(account_name);
        context.current_user = user;
        context.work_date = {2024, 3, 15};
        context.company_name = "  ";
    }
    db::Connection& account() { return *context.account_connection; }
    // count(*) returns a row even for an empty table, so there is a value to dereference.
    std::int64_t log_rows() { return *account().scalar("select count(*) from record").integer(); }

    TempFolder program;
    std::string main_name;
    std::string account_name;
    std::unique_ptr<db::Connection> main;
    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

}  // namespace morvantis::testing
