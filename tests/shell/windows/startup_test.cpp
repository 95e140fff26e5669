/*
 * Runs run_startup against a real test server and checks its result, the order in which windows
 * open and the messages the user gets. A case writes morvantis.ini into a temporary program
 * folder, sets the answers of the fake windows, calls run() and then reads the recorded windows,
 * the messages and the login context. Those three live as long as the case, so a second run() adds
 * to what the first one left unless the case clears it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/program_folder.h"
#include "platform/db/connection_string.h"
#include "platform/ui/messages.h"
#include "shell/startup.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::EngineTest;
using morvantis::testing::TempFolder;

namespace {

// Records each window by name instead of opening it. The name is stored before the answer is
// given, so a step that cancels or throws still appears in the list. By default both questions are
// answered yes, and a case changes just the answer it is about.
struct FakeWindows : StartupWindows {
    bool notice_answer = true;
    bool login_answer = true;
    bool login_throws = false;
    std::vector<std::string> shown;
    bool show_notice() override {
        shown.push_back("notice");
        return notice_answer;
    }
    bool show_login(session::LoginContext&) override {
        shown.push_back("login");
        if (login_throws) throw std::runtime_error("boom");
        return login_answer;
    }
    void show_main(session::LoginContext&) override { shown.push_back("main"); }
    void show_setup(session::LoginContext&) override { shown.push_back("setup"); }
};

class StartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        set_program_folder(program.path());
        main_name = test_server->create_from_template("main");
    }
    void TearDown() override {
        // The program member outlives TearDown, so the shared path is reset while the folder
        // object still exists.
        set_program_folder("");
        EngineTest::TearDown();
    }
    void write_ini(const std::string& type, const std::string& database, const std::string& server) {
        // Opening the stream empties the file, so each call replaces the whole configuration.
        // Binary mode keeps \r\n as written, where text mode on Windows would turn it into \r\r\n.
        // The stream closes on return, before run() reads the file.
        std::ofstream out(program.path() + "/morvantis.ini", std::ios::binary);
        out << "[DataBase]\r\nServerType=" << type << "\r\nDataBaseName=" << database << "\r\nServerName=" << server
            << "\r\n";
    }
    StartupResult run() { return run_startup(context, windows); }

    TempFolder program;
    std::string main_name;
    session::LoginContext context;
    FakeWindows windows;
    ui::ScopedScriptedMessages messages;
};

TEST_P(StartupTest, GoesFromNoticeThroughLoginToMain) {
    // Spaces around the type are ignored when it is compared, but the context keeps them.
    write_ini(" SQLSERVER ", main_name, test_server->data_source());
    EXPECT_EQ(run(), StartupResult::MainShown);
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"notice", "login", "main"}));
    EXPECT_EQ(context.server_type, " SQLSERVER ");  // kept as read
    EXPECT_EQ(context.sql_true, "1");
    EXPECT_EQ(context.sql_false, "0");
    ASSERT_TRUE(context.main_connection);
    EXPECT_EQ(context.main_connection->database(), main_name);
    EXPECT_EQ(context.main_connection_string,
              "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=SA;Initial Catalog=" + main_name +
                  ";Data Source=" + test_server->data_source());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(StartupTest, RefusesAnyOtherServerType) {
    // Lower case, another type and an empty value are all refused: the comparison ignores
    // surrounding spaces but not case.
    for (const char* type : {"sqlserver", "ACCESS", ""}) {
        write_ini(type, main_name, test_server->data_source());
        messages->clear();
        windows.shown.clear();
        EXPECT_EQ(run(), StartupResult::WrongServerType) << type;
        // The type is checked before the notice, so a refusal opens no window at all, not even the
        // setup window.
        EXPECT_TRUE(windows.shown.empty());
        // Calling back() on an empty list is undefined, so the case must stop here if no message
        // came.
        ASSERT_FALSE(messages->shown.empty());
        EXPECT_EQ(messages->shown.back().text,
                  "该版本为SQL SERVER 版本,请确认ini系统文件中该版本的服务器类型为SQLSERVER.");
        EXPECT_EQ(messages->shown.back().icon, ui::Icon::None);
    }
}

TEST_P(StartupTest, UnreachableMainDatabaseOpensTheSetupWindow) {
    write_ini("SQLSERVER", "no_such_db", test_server->data_source());
    EXPECT_EQ(run(), StartupResult::SetupShown);
    // The main connection is tried before the notice, so a failure goes straight to the setup
    // window.
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"setup"}));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "后台数据连接错误,请确认后台服务器:" + test_server->data_source() +
                                           ";服务器数据库名称为:no_such_db");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
}

// The role's password in the server URI: the start connects with it, and
// the connection message names the server without it.
TEST_P(StartupTest, TheServerPasswordConnectsAndNeverShows) {
    const std::string shown = test_server->data_source();
    // The skip must come before the insert: without an '@' in the data source, find returns npos
    // and insert throws.
    if (db::engine_of(shown) != db::Engine::PostgreSql) GTEST_SKIP() << "only a server URI has a password";
    std::string with_password = shown;
    with_password.insert(with_password.find('@'), ":s3cret");
    write_ini("SQLSERVER", main_name, with_password);
    EXPECT_EQ(run(), StartupResult::MainShown);
    write_ini("SQLSERVER", "no_such_db", with_password);
    EXPECT_EQ(run(), StartupResult::SetupShown);
    // The messages were not cleared between the runs, so a single text also proves that the
    // successful start showed none.
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"后台数据连接错误,请确认后台服务器:" + shown + ";服务器数据库名称为:no_such_db"});
}

// A server that cannot be reached or refuses the login: the same message,
// then the server's own reason on a line of its own, and never the password.
TEST_P(StartupTest, AServerThatRefusesTheLoginGivesItsReasonWithoutThePassword) {
    const std::string shown = test_server->data_source();
    if (db::engine_of(shown) != db::Engine::PostgreSql) GTEST_SKIP() << "only a server refuses a login";
    const std::string scheme = "postgresql://";
    const std::size_t at = shown.find('@');
    const std::size_t port = shown.rfind(':');
    ASSERT_EQ(shown.rfind(scheme, 0), 0u);
    ASSERT_NE(at, std::string::npos);
    ASSERT_TRUE(port != std::string::npos && port > at);
    struct Refusal {
        const char* what;
        std::string server;  // as written in the configuration file, with a password
        std::string reason;  // a part of the server's (or the client library's) reason
        // The default serves the rows that use s3cret. The last row sets its own, because %zz is
        // no valid escape and the piece after the percent sign could be quoted alone.
        std::string password = "s3cret";
    };
    const std::string user = shown.substr(scheme.size(), at - scheme.size());
    const Refusal refusals[] = {
        {"a role the server does not know", scheme + "no_such_clerk:s3cret" + shown.substr(at), "no_such_clerk"},
        {"a port where no server listens", scheme + user + ":s3cret" + shown.substr(at, port - at) + ":1", "refused"},
        // The client library quotes the part of the URI it cannot read.
        {"a password the client library cannot read", scheme + user + ":s3%zzcret" + shown.substr(at),
         "percent-encoded", "zzcret"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        messages->clear();
        write_ini("SQLSERVER", main_name, refusal.server);
        EXPECT_EQ(run(), StartupResult::SetupShown);
        ASSERT_EQ(messages->texts().size(), 1u);
        const std::string text = messages->texts().front();
        const std::string kept = "后台数据连接错误,请确认后台服务器:" + db::server_for_display(refusal.server) +
                                 ";服务器数据库名称为:" + main_name + "\n";
        EXPECT_EQ(text.substr(0, kept.size()), kept);
        EXPECT_GT(text.size(), kept.size());
        // The search starts after the first line, since the server named there can itself contain
        // the role's name.
        EXPECT_NE(text.find(refusal.reason, kept.size()), std::string::npos) << text;
        // Here the whole text is searched, so the password may appear neither in the server's name
        // nor in the reason.
        EXPECT_EQ(text.find(refusal.password), std::string::npos) << text;
    }
}

TEST_P(StartupTest, CancelsEndTheStartUp) {
    write_ini("SQLSERVER", main_name, test_server->data_source());
    windows.notice_answer = false;
    EXPECT_EQ(run(), StartupResult::NoticeCancelled);
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"notice"}));

    // A fresh fake resets the answers and the recorded list together; otherwise the notice would
    // still be refused.
    windows = FakeWindows{};
    windows.login_answer = false;
    EXPECT_EQ(run(), StartupResult::LoginCancelled);
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"notice", "login"}));
}

TEST_P(StartupTest, AFailureAfterTheMainConnectionOpenedLeadsToTheSetupWindow) {
    write_ini("SQLSERVER", main_name, test_server->data_source());
    windows.login_throws = true;
    EXPECT_EQ(run(), StartupResult::SetupShown);
    // The exception from the login is caught by the start-up, which opens the setup window after
    // two windows were already shown. The user gets the usual connection message, without the
    // exception's text.
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"notice", "login", "setup"}));
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"后台数据连接错误,请确认后台服务器:" +
                                                           test_server->data_source() + ";服务器数据库名称为:" +
                                                           main_name}));
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
}

TEST_P(StartupTest, AMissingKeyShowsTheBoxWithItsButtonsAndReadsEmpty) {
    {
        // Written by hand because write_ini puts in all three keys, and here DataBaseName must be
        // missing. The enclosing block closes the stream before run() reads the file.
        std::ofstream out(program.path() + "/morvantis.ini", std::ios::binary);
        out << "[DataBase]\r\nServerType=SQLSERVER\r\nServerName=" << test_server->data_source() << "\r\n";
    }
    // The box comes up twice and takes one answer each time. Neither Ignore nor Abort ends the
    // start: the name reads as empty and the connection is still tried, which gives the third
    // message.
    messages->answers = {ui::Answer::Ignore, ui::Answer::Abort};
    EXPECT_EQ(run(), StartupResult::SetupShown);
    EXPECT_EQ(context.database_name, "");
    ASSERT_EQ(messages->shown.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(messages->shown[i].text, "在文件中没有找到所要查找的字段");
        EXPECT_EQ(messages->shown[i].buttons, ui::Buttons::AbortRetryIgnore);
    }
    EXPECT_EQ(messages->shown[2].text,
              "后台数据连接错误,请确认后台服务器:" + test_server->data_source() + ";服务器数据库名称为:");
    EXPECT_EQ(windows.shown, (std::vector<std::string>{"setup"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, StartupTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
