/*
 * Runs the server manager's window actions on the test engines: reading the configuration file,
 * confirming a server, making the main database, and creating, registering again and deleting
 * account sets. The fixture gives a test its own program folder with the template and
 * morvantis.ini in it, and a login context naming a main database that does not exist yet. Tests
 * on account sets call make_main first, because those actions work through the main connection it
 * leaves in the context. Boxes go to scripted messages: a test queues its answers, runs an action,
 * then compares the outcome, the texts shown, the rows of ztgl and the databases on the server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QLineEdit>
#include <QPushButton>

#include "common/program_folder.h"
#include "platform/db/connection_string.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress_panel.h"
#include "servermanager/windows/account_set_actions.h"
#include "servermanager/windows/manager_startup.h"
#include "servermanager/windows/new_account_set_window.h"
#include "servermanager/windows/setup_window_actions.h"
#include "servermanager/windows/setup_window.h"
#include "session/ini_file.h"
#include "support/test_databases.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::servermanager;
using morvantis::testing::EngineTest;
using morvantis::testing::TempFolder;

namespace {

// The context stands for the running program's session: the actions take the server type, database
// and server names from it and leave the main connection in it. A test steers an action by
// changing these fields, and puts back the ones a later step needs.
class ServerManagerTest : public EngineTest {
protected:
    void SetUp() override {
        // The base goes first because test_server, which gives the names and the data source
        // below, comes from it.
        EngineTest::SetUp();
        set_program_folder(program.path());
        fs::create_directories(program.path() + "/maindata");
        // Databases are made from this file, so it must lie under this name before any action
        // runs; FailureInTheMiddleLeavesNoHalf moves it away to provoke a failure.
        fs::copy_file(morvantis::testing::template_path(), program.path() + "/maindata/morvantisbak");
        // Only a name is taken here, no database is made: the tests rely on the main database
        // being absent until they make it.
        main_name = test_server->unique_name("main");
        // The file and the context start with the same three values, so an action may read either
        // and a change in one of them can be told from the other.
        write_ini("SQLSERVER", main_name, test_server->data_source());
        context.server_type = "SQLSERVER";
        context.database_name = main_name;
        context.server_name = test_server->data_source();
    }
    void TearDown() override {
        // An open connection keeps its database in use, and a database in use cannot be deleted,
        // so it is let go before the base cleans up.
        context.main_connection.reset();
        // The program folder is set for the whole process, so it is cleared before the temporary
        // folder behind it disappears with the fixture.
        set_program_folder("");
        EngineTest::TearDown();
    }
    // Replaces the whole file at each call. Binary mode keeps the line ends exactly as written,
    // and the stream closes on return, so the next action reads complete contents.
    void write_ini(const std::string& type, const std::string& database, const std::string& server) {
        std::ofstream out(program.path() + "/morvantis.ini", std::ios::binary);
        out << "[DataBase]\r\nServerType=" << type << "\r\nDataBaseName=" << database << "\r\nServerName=" << server
            << "\r\n";
    }
    // Reads through the session's own path and reader, so a test sees the value the programs would
    // see.
    std::string ini_server_name() {
        return session::read_ini_value(session::ini_path(), session::kIniSection, "ServerName");
    }
    // The main database made and connected, as after a successful OK.
    void make_main() {
        // The order is fixed: confirm_server fails as long as the main database is missing, and it
        // is the step that leaves main_connection open.
        ASSERT_EQ(recreate_main_database(context, context.server_name, RestoreMode::Three), SetupOutcome::Succeeded);
        ASSERT_EQ(confirm_server(context, context.server_name), SetupOutcome::Succeeded);
        // Drops the box of the making, so a test can compare the full list of its own messages.
        messages->clear();
    }
    // The values are the set's name, its folder, the default flag and the database name; tests
    // that want another flag overwrite default_flag afterwards.
    NewAccountSet entries(const std::string& name, const std::string& database) {
        return {name, program.path() + "/sets", "0", database};
    }
    db::Server& server() { return test_server->server(); }

    TempFolder program;
    std::string main_name;
    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

// The keys are checked in the order ServerType, DataBaseName, ServerName, and the first blank one
// ends the reading with its own message.
TEST_P(ServerManagerTest, StartupReportsTheFirstBlankKey) {
    session::LoginContext c;
    write_ini("", "", "");
    EXPECT_FALSE(read_manager_settings(c));
    EXPECT_EQ(messages->shown.back().text, "初始化Morvantis.ini文件错误(未指定ServerType参数).");
    // All three keys are blank, yet one box appears: the check stops at the first.
    EXPECT_EQ(messages->shown.size(), 1u);

    messages->clear();
    // A value of spaces counts as blank, just like an empty one.
    write_ini("SQLSERVER", "   ", "x");
    EXPECT_FALSE(read_manager_settings(c));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"初始化Morvantis.ini文件错误(未指定DataBaseName参数)."});

    messages->clear();
    write_ini("SQLSERVER", "m", " ");
    EXPECT_FALSE(read_manager_settings(c));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"初始化Morvantis.ini文件错误(未指定ServerName参数)."});

    messages->clear();
    // Reading asks only that the keys are filled, so ACCESS passes here; the type is judged later,
    // by confirm_server and recreate_main_database.
    write_ini("ACCESS", "m", " srv");
    EXPECT_TRUE(read_manager_settings(c));
    EXPECT_EQ(c.server_name, " srv");  // stored untrimmed
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(ServerManagerTest, ConfirmChecksAndWritesTheServerName) {
    // A blank name is refused before the file is touched, which the unchanged ServerName below
    // shows.
    EXPECT_EQ(confirm_server(context, "   "), SetupOutcome::Refused);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请确认输入一个有效的服务器名称."});
    EXPECT_EQ(ini_server_name(), test_server->data_source());

    messages->clear();
    // The name is good once its spaces are off, but the main database is not made yet, so the
    // outcome is Failed and not Refused. The message carries the trimmed name too.
    EXPECT_EQ(confirm_server(context, "  " + test_server->data_source() + " "), SetupOutcome::Failed);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据库:" + main_name + "在:" + test_server->data_source() +
                                                          "服务器中连接错误."});
    EXPECT_EQ(ini_server_name(), test_server->data_source());  // written trimmed

    messages->clear();
    // The server type is taken from the context, not from the file, which still says SQLSERVER.
    context.server_type = "ACCESS";
    EXPECT_EQ(confirm_server(context, test_server->data_source()), SetupOutcome::Refused);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"该版本为SQL SERVER 版本,请确认该版本的服务器类型为SQLSERVER."});
    // Put back because make_main goes through the same type check.
    context.server_type = "SQLSERVER";

    make_main();
    ASSERT_TRUE(context.main_connection);
    EXPECT_EQ(context.main_connection->database(), main_name);
}

// A server URI may carry its role's password: the programs connect with it,
// and neither a message nor the setup window shows it; OK with the server
// name as the window shows it keeps the password in the configuration file.
TEST_P(ServerManagerTest, TheServerPasswordStaysInTheConfigurationFileAlone) {
    const std::string shown = test_server->data_source();
    // The engine is told from the form of the data source, so the test runs on PostgreSQL alone.
    if (db::engine_of(shown) != db::Engine::PostgreSql) GTEST_SKIP() << "only a server URI has a password";
    std::string with_password = shown;
    // Puts the password between role and host: role@host becomes role:password@host. The data
    // source must contain an @ and no password of its own, or the insert would throw or build a
    // wrong URI.
    with_password.insert(with_password.find('@'), ":s3cret");
    context.server_name = with_password;
    write_ini("SQLSERVER", main_name, with_password);
    make_main();

    SetupWindow window(context);
    // The window is built from a context that holds the password, and its box shows the name
    // without it.
    EXPECT_EQ(window.Text1[1]->text().toStdString(), shown);
    // What confirm takes from the box has no password, so the file and the context can hold it
    // afterwards only if it is carried over from the name known before.
    window.confirm();
    EXPECT_EQ(ini_server_name(), with_password);
    EXPECT_EQ(context.server_name, with_password);
    ASSERT_TRUE(context.main_connection);
    EXPECT_EQ(window.Text1[1]->text().toStdString(), shown);

    // A database that does not exist forces the connection error, whose text names the server; it
    // must be the form without the password, while the file keeps the full one.
    context.database_name = "no_such_db";
    EXPECT_EQ(confirm_server(context, shown), SetupOutcome::Failed);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据库:no_such_db在:" + shown + "服务器中连接错误."});
    EXPECT_EQ(ini_server_name(), with_password);
}

TEST_P(ServerManagerTest, RecreateMakesTheMainDatabaseFromTheTemplate) {
    // No database yet: no question.
    EXPECT_EQ(recreate_main_database(context, context.server_name, RestoreMode::One), SetupOutcome::Succeeded);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"新建成功!"});
    auto main = test_server->connect(main_name);
    // These rows can only come from the template, so a count above zero proves that the database
    // was restored and not just created empty.
    EXPECT_GT(main->scalar("select count(*) from qxsz").integer().value_or(0), 0);
    // Gives the list one account set, so that the next question has something to name: mc x and
    // datamc y appear in it as x(y).
    main->execute("insert into ztgl (mc, datamc, apppath, flag) values ('x', 'y', 'z', '1')");
    // Closed before the next attempts, because this connection would keep the main database in use
    // while it is to be dropped.
    main.reset();

    // Answered No: nothing changes.
    messages->clear();
    messages->answers.push_back(ui::Answer::No);
    EXPECT_EQ(recreate_main_database(context, context.server_name, RestoreMode::Two), SetupOutcome::Refused);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::YesNo);
    // No is the default, so a careless Enter does not drop the database.
    EXPECT_EQ(messages->shown[0].default_answer, ui::Answer::No);
    // rfind with position 0 finds the text only at the very start, so 0 means "begins with". The
    // server name that follows is left out of the comparison.
    EXPECT_EQ(messages->shown[0].text.rfind("数据库:" + main_name + "在:", 0), 0u);
    // The account sets it lists drop out of the list: the question names them.
    EXPECT_TRUE(messages->shown[0].text.ends_with(
        "存在.其中登记的帐套:x(y),将从帐套列表中去掉;它们的数据库留在服务器上,以后可在新建(A)中用原来的数据库英文名称"
        "重新登记.请确定是否删除?"))
        << messages->shown[0].text;
    // The inserted row is still there, so the refusal came before the drop.
    EXPECT_EQ(test_server->connect(main_name)->scalar("select count(*) from ztgl").integer(), 1);

    // Yes: dropped and made anew.
    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    EXPECT_EQ(recreate_main_database(context, context.server_name, RestoreMode::Three), SetupOutcome::Succeeded);
    // The inserted row is gone: the list is the template's empty one again.
    EXPECT_EQ(test_server->connect(main_name)->scalar("select count(*) from ztgl").integer(), 0);
}

TEST_P(ServerManagerTest, RecreateRefusesBadNamesAndTypes) {
    // A main database name may hold only letters, digits and underscores, so dots and a slash are
    // refused.
    context.database_name = "../evil";
    EXPECT_EQ(recreate_main_database(context, context.server_name, RestoreMode::Three), SetupOutcome::Refused);
    // The valid name returns, so that the server type alone causes the second refusal. Its message
    // differs from the one confirm_server gives for the same type, as it points to the ini file.
    context.database_name = main_name;
    context.server_type = "ACCESS";
    messages->clear();
    EXPECT_EQ(recreate_main_database(context, context.server_name, RestoreMode::Three), SetupOutcome::Refused);
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"该版本为SQL SERVER 版本,请确认ini系统文件中该版本的服务器类型为SQLSERVER."});
    // Both refusals come before anything is made on the server.
    EXPECT_FALSE(server().exists(main_name));
}

TEST_P(ServerManagerTest, CreatesAnAccountSetWithItsRowLast) {
    make_main();
    std::string database = test_server->unique_name("set");
    auto e = entries("一号帐套", database);
    // Overrides the "0" that entries() fills in, so the flag read back below is seen to come from
    // the entry.
    e.default_flag = "1";
    EXPECT_EQ(create_account_set(context, server(), e), SetupOutcome::Succeeded);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"新建帐套完成!"});
    // The list's columns are read by position: 1 is the set's name, 2 its database, 3 its folder,
    // 4 the default flag. A change in the order of the select breaks these checks.
    auto rows = context.main_connection->query(kAccountSetListSql).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].text(), "一号帐套");
    EXPECT_EQ(rows[0][2].text(), database);
    EXPECT_EQ(rows[0][3].text(), program.path() + "/sets");
    EXPECT_EQ(rows[0][4].text(), "1");
    // A table of the template, so the new database has its contents and not just its name.
    EXPECT_TRUE(test_server->connect(database)->has_table("qxszmx"));
}

TEST_P(ServerManagerTest, RefusesBadAccountSetEntries) {
    make_main();
    std::string taken = test_server->unique_name("taken");
    ASSERT_EQ(create_account_set(context, server(), entries("已有", taken)), SetupOutcome::Succeeded);
    std::string fresh = test_server->unique_name("fresh");
    // Names of the forms the program gives its own work databases, free or
    // taken by a database made as an account set's is.
    const std::string work_name_message =
        "数据库英文名称无效:不能以_rs数字_数字、_old数字_数字或_archive_数字_数字结尾,这样的名称留给系统自己的工作数据库.";
    // The rule looks at the end of a name, so these cases work only because unique_name keeps the
    // given text last.
    const std::string like_loading = test_server->unique_name("shop_rs2023_12");
    // Capitals are used on purpose: the reserved endings are matched without regard to case.
    const std::string like_parked = test_server->unique_name("shop_OLD2023_12");
    const std::string like_archive = test_server->unique_name("shop_archive_2023_12");
    // This one exists on the server, yet the reserved-name message is expected: the name is judged
    // before the database is looked for, so no question about registering it appears.
    const std::string existing_like_loading = test_server->create_from_template("old_rs7_0");
    // An empty message means that the case checks only the refusal and the single box, not the
    // wording.
    struct Case {
        NewAccountSet e;
        std::string message;
    } cases[] = {
        {{"", "/tmp/x", "0", fresh}, "数据空值无效."},
        {{"名", "", "0", fresh}, "数据空值无效."},
        {{"名", "/tmp/x", "", fresh}, "数据空值无效."},
        {{"名", "/tmp/x", "0", " "}, "数据空值无效."},
        {{"已有", "/tmp/x", "0", fresh}, "帐套名称已存在."},
        {{"新名", "/tmp/x", "0", taken}, "帐套名称已存在."},
        {{"新名", "/", "0", fresh}, "为了数据的安全管理,数据库不能存放在盘符的根目录下."},
        {{"新名", "/tmp/x", "0", "bad name"}, ""},
        {{"新名", "/tmp/x", "0", main_name}, ""},
        {{"新名", "/tmp/x", "0", "master"}, ""},
        {{"新名", "/tmp/x", "0", like_loading}, work_name_message},
        {{"新名", "/tmp/x", "0", like_parked}, work_name_message},
        {{"新名", "/tmp/x", "0", like_archive}, work_name_message},
        {{"新名", "/tmp/x", "0", existing_like_loading}, work_name_message},
    };
    for (auto& c : cases) {
        messages->clear();
        EXPECT_EQ(create_account_set(context, server(), c.e), SetupOutcome::Refused) << c.e.database_name;
        // One box for each case: the checks stop at the first fault, also where several could
        // apply.
        ASSERT_EQ(messages->shown.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(messages->shown[0].text, c.message);
        }
    }
    // The names taken and existing_like_loading are left out because their databases do exist.
    for (const std::string& unmade : {fresh, like_loading, like_parked, like_archive})
        EXPECT_FALSE(server().exists(unmade)) << unmade;
    // The one row is that of the set made at the start; no refused entry added another.
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 1);

    // A database of that name already on the server that is no account
    // set's is refused and left alone.
    std::string stray = test_server->unique_name("stray");
    // An empty database lacks the tables of an account set, so it is refused outright, where a
    // database that has them brings the question whether to register it.
    server().create_empty(stray);
    messages->clear();
    EXPECT_EQ(create_account_set(context, server(), entries("外来", stray)), SetupOutcome::Refused);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据库:" + stray + "在服务器中已存在,它不是帐套的数据库."});
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 1);
    // The template was not restored into the stray database either.
    EXPECT_FALSE(test_server->connect(stray)->has_table("gridoption"));
}

// 新建(B) on a main database that lists account sets: their databases stay
// on the server, and 新建(A) with the same database name registers each
// again with its data, never over it.
TEST_P(ServerManagerTest, AnAccountSetLostWithTheMainDatabaseIsRegisteredAgainWithItsData) {
    make_main();
    std::string database = test_server->unique_name("kept");
    ASSERT_EQ(create_account_set(context, server(), entries("一号帐套", database)), SetupOutcome::Succeeded);
    // Marks the data: the template does not hold this company name, so finding it at the end
    // proves that the database was never restored over.
    test_server->connect(database)->execute("update company set gsmc='保留的公司'");

    messages->clear();
    // Answers the question about dropping the main database, not one about the account set.
    messages->answers.push_back(ui::Answer::Yes);
    ASSERT_EQ(recreate_main_database(context, context.server_name, RestoreMode::Three), SetupOutcome::Succeeded);
    EXPECT_NE(messages->shown[0].text.find("其中登记的帐套:一号帐套(" + database + "),将从帐套列表中去掉"),
              std::string::npos);
    // The main database is a new one, so the connection is made again before its list is read.
    ASSERT_EQ(confirm_server(context, context.server_name), SetupOutcome::Succeeded);
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 0);
    ASSERT_TRUE(server().exists(database));

    // Answered No: nothing is written.
    messages->clear();
    messages->answers.push_back(ui::Answer::No);
    EXPECT_EQ(create_account_set(context, server(), entries("一号帐套", database)), SetupOutcome::Refused);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text,
              "数据库:" + database + "在服务器中已存在.是否将它登记为帐套:一号帐套?其中的数据保持不变.");
    EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::YesNo);
    // The database was found and the question asked, but without a Yes no row is added.
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 0);

    // Yes: the row comes back and the data are as they were.
    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    auto e = entries("一号帐套", database);
    // The flag of the registered row comes from this new entry; the earlier row went with the old
    // main database and had "0".
    e.default_flag = "1";
    EXPECT_EQ(create_account_set(context, server(), e), SetupOutcome::Succeeded);
    // The question comes first in the list of texts, so the closing message is the last one.
    EXPECT_EQ(messages->texts().back(), "帐套登记完成!");
    auto rows = context.main_connection->query(kAccountSetListSql).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].text(), "一号帐套");
    EXPECT_EQ(rows[0][2].text(), database);
    EXPECT_EQ(rows[0][4].text(), "1");
    EXPECT_EQ(test_server->connect(database)->scalar("select gsmc from company").text(), "保留的公司");

    // Registered once: a second time is the usual refusal.
    messages->clear();
    // Only the set's name is new. A database already listed is refused as well, with the message
    // for a taken name, and the question is not asked again.
    EXPECT_EQ(create_account_set(context, server(), entries("二号帐套", database)), SetupOutcome::Refused);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"帐套名称已存在."});
}

TEST_P(ServerManagerTest, DefaultFlagIsOneOnlyForExactlyOne) {
    make_main();
    int n = 0;
    // The flag is compared without trimming: " 1" and "1 " are stored as "0", just like "x".
    for (const char* flag : {"1", " 1", "1 ", "x"}) {
        std::string database = test_server->unique_name("flag");
        // The counter gives 帐套1 to 帐套4, since a repeated set name would be refused.
        auto e = entries("帐套" + std::to_string(++n), database);
        e.default_flag = flag;
        ASSERT_EQ(create_account_set(context, server(), e), SetupOutcome::Succeeded);
        // Looked up by database name because the rows of the earlier rounds stay in the table.
        EXPECT_EQ(context.main_connection->scalar("select flag from ztgl where datamc=?", {database}).text(),
                  std::string(flag) == "1" ? "1" : "0")
            << flag;
    }
}

// Creation runs through restoring the template, filling the database and writing the row. Each
// part below breaks one of these steps and expects neither a database nor a row to remain.
TEST_P(ServerManagerTest, FailureInTheMiddleLeavesNoHalf) {
    make_main();
    // The template cannot be read: no database, no row.
    std::string database = test_server->unique_name("nofile");
    fs::rename(program.path() + "/maindata/morvantisbak", program.path() + "/maindata/moved");
    EXPECT_EQ(create_account_set(context, server(), entries("甲", database)), SetupOutcome::Failed);
    EXPECT_FALSE(server().exists(database));
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 0);
    // Put back so that the next failures come from the later steps and not from the template
    // again.
    fs::rename(program.path() + "/maindata/moved", program.path() + "/maindata/morvantisbak");

    // Its contents are refused (the demonstration rows): the database goes too.
    messages->clear();
    // The last argument fills the new database once it is restored. Its statement names a table
    // that does not exist, so it throws when the database is already there and has to be dropped.
    EXPECT_EQ(create_account_set(context, server(), entries("甲", database), {},
                                 [](db::Connection& c) { c.execute("insert into no_such_table values (1)"); }),
              SetupOutcome::Failed);
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_FALSE(server().exists(database));
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 0);

    // The row cannot be written: the new database is taken back.
    context.main_connection->drop_table("ztgl");
    // The table returns without its flag column, so the insert of the row fails as the last step,
    // after the database was made.
    context.main_connection->create_table({"ztgl",
                                           {{"ID", db::ColumnType::identity()},
                                            {"mc", db::ColumnType::text(50)},
                                            {"apppath", db::ColumnType::text(255)},
                                            {"datamc", db::ColumnType::text(50)}}});
    messages->clear();
    EXPECT_EQ(create_account_set(context, server(), entries("乙", database)), SetupOutcome::Failed);
    EXPECT_FALSE(server().exists(database));
    // The failure is told once; taking the database back adds no second box.
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_P(ServerManagerTest, DeletesTheDatabaseAndTheRowTogether) {
    make_main();
    std::string database = test_server->unique_name("del");
    ASSERT_EQ(create_account_set(context, server(), entries("删我", database)), SetupOutcome::Succeeded);
    // The row is deleted by this id and the database by its name, so both are handed to
    // delete_account_set.
    auto id = context.main_connection->scalar("select ID from ztgl where datamc=?", {database}).integer().value();

    messages->clear();
    messages->answers.push_back(ui::Answer::No);
    EXPECT_EQ(delete_account_set(context, server(), id, "删我", database), SetupOutcome::Refused);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"确实要删除帐套:删我吗?"});
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Question);
    EXPECT_TRUE(server().exists(database));

    // In use by another client: both stay.
    {
        // A second connection plays the other client. It closes with this block, which lets the
        // next attempt succeed.
        auto user = test_server->connect(database);
        messages->clear();
        // Failed and not Refused: the operator agreed, but the server would not drop the database.
        // The row must stay with it, or the list would lose a set that still exists.
        EXPECT_EQ(delete_account_set(context, server(), id, "删我", database), SetupOutcome::Failed);
        EXPECT_TRUE(server().exists(database));
        EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 1);
    }

    messages->clear();
    // No answer is queued, and the scripted messages let the question pass as a yes.
    EXPECT_EQ(delete_account_set(context, server(), id, "删我", database), SetupOutcome::Succeeded);
    EXPECT_FALSE(server().exists(database));
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 0);
}

TEST_P(ServerManagerTest, DeleteOfAMissingDatabaseTakesTheRowAndNeverTheMain) {
    make_main();
    // A row whose database is not on the server. Deleting must still take the row away, or such an
    // entry could never leave the list.
    context.main_connection->execute("insert into ztgl (mc, datamc, apppath, flag) values ('孤', 'gone_db', '/x', '0')");
    auto id = context.main_connection->scalar("select ID from ztgl where mc='孤'").integer().value();
    EXPECT_EQ(delete_account_set(context, server(), id, "孤", "gone_db"), SetupOutcome::Succeeded);
    EXPECT_EQ(context.main_connection->scalar("select count(*) from ztgl").integer(), 0);

    // The database name alone decides the refusal: the id 0 was not read from ztgl, and the main
    // database must survive whatever row is given.
    EXPECT_EQ(delete_account_set(context, server(), 0, "主", main_name), SetupOutcome::Refused);
    EXPECT_TRUE(server().exists(main_name));
}

// Each box of a window, with the step its progress display showed under the
// fields while the box was up (empty when the display was hidden).
class BoxesBesideTheStep final : public ui::Messages {
public:
    // The current messages are remembered before this object is installed; the other way round the
    // destructor would put this object back in place of the earlier one.
    explicit BoxesBesideTheStep(QWidget& window) : window_(window), before_(ui::messages()) {
        ui::install_messages(this);
    }
    // Gives the boxes back to the earlier messages, which must therefore outlive this object; the
    // fixture's scripted ones do.
    ~BoxesBesideTheStep() override { ui::install_messages(&before_); }
    ui::Answer show(const ui::Message& message) override {
        // Found by object name at each box, so a display that does not exist simply counts as
        // hidden.
        auto* panel = window_.findChild<ui::ProgressPanel*>("Frame3");
        // isVisible is true only when the window itself is shown too, so a test must call show()
        // on it, or the step would seem gone in any case.
        const bool shown = panel && panel->isVisible();
        seen.push_back({message.text, shown ? panel->status_text().toStdString() : ""});
        // Never waits for an answer: the box's own default is taken, and without one Yes for a
        // yes/no question and Ok for the rest.
        return message.default_answer.value_or(message.buttons == ui::Buttons::YesNo ? ui::Answer::Yes : ui::Answer::Ok);
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string& text) override {
        // Accepts the proposed text unchanged, as if OK were pressed at once.
        return text;
    }
    // The text of each box paired with the step visible at that moment, in the order shown.
    std::vector<std::pair<std::string, std::string>> seen;

private:
    QWidget& window_;
    ui::Messages& before_;
};

// When 新建(&B) ends with "新建成功!", and a new account set with
// "新建帐套完成!", the step under the fields ("系统正在恢复解压包.......")
// is gone: the display stopped before the box, as nothing runs any more.
TEST_P(ServerManagerTest, ASuccessIsToldWithTheStepsGoneFromTheWindow) {
    using Seen = std::vector<std::pair<std::string, std::string>>;
    {
        SetupWindow window(context);
        window.show();
        // Declared after the window it refers to, so it is destroyed first.
        BoxesBesideTheStep boxes(window);
        window.Command4->click();
        // Exactly one box, and no step beside it. Had the display still been up, its text would
        // stand in place of the empty string.
        EXPECT_EQ(boxes.seen, (Seen{{"新建成功!", ""}}));
        EXPECT_TRUE(server().exists(main_name));
    }
    // The new-set window works on the main connection, so it is opened here for the database the
    // first window has just made.
    ASSERT_EQ(confirm_server(context, context.server_name), SetupOutcome::Succeeded);
    std::string database = test_server->unique_name("set");
    NewAccountSetWindow window(context, server());
    window.show();
    window.Text1[0]->setText("一号帐套");
    // Hands over the folder the way a choice would arrive, so no folder dialog opens in the test.
    window.folder_chosen(QString::fromStdString(program.path() + "/sets"));
    window.Text1[3]->setText(QString::fromStdString(database));
    BoxesBesideTheStep boxes(window);
    window.Command1->click();
    EXPECT_EQ(boxes.seen, (Seen{{"新建帐套完成!", ""}}));
    EXPECT_TRUE(server().exists(database));
}

// Runs the tests above once for each engine; without it GoogleTest would have no parameter to run
// them with.
INSTANTIATE_TEST_SUITE_P(Engines, ServerManagerTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
