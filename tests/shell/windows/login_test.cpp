/*
 * Exercises the login from the choice of an account set to the values it leaves in the context.
 * LoginSession::load reads the sets and the users of the chosen one; check tests a request against
 * that set's database and returns a pending login or nothing; commit_login then moves the pending
 * values into the context. A check also writes to the account database: it fills the work table
 * qxsztemp, which clients share, and brings an older set up to the template. Many tests therefore
 * read that database through a connection of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "common/text.h"
#include "metadata/template_upgrade.h"
#include "platform/db/connection_string.h"
#include "shell/login.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/concurrent_clients.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

class LoginTest : public ShellTest {
protected:
    LoginRequest request(const std::string& user = "系统管理员", const std::string& password = "",
                         const std::string& set = "演示帐套") {
        // The work date differs from the 2024-03-15 that expect_running_login_kept looks for, so a
        // refused attempt that let its date through would show.
        return {set, user, password, {2024, 5, 6}};
    }
    std::int64_t work_rows(db::Connection& c) { return *c.scalar("select count(*) from qxsztemp").integer(); }
    // The running login that failed attempts must leave alone.
    void expect_running_login_kept(db::Connection* connection) {
        // Compares the connection object itself, so a reconnection to the same database would fail
        // as well.
        EXPECT_EQ(context.account_connection.get(), connection);
        EXPECT_EQ(context.database_name, account_name);
        EXPECT_EQ(context.current_user, "系统管理员");
        EXPECT_EQ(context.work_date, (CivilDate{2024, 3, 15}));
    }
};

TEST_P(LoginTest, LoadChoosesTheDefaultSetAndShowsTheLastUser) {
    auto other = test_server->create_from_template("other");
    // The last argument is the default flag; with 0 the set is listed but not chosen by load().
    add_account_set("第二帐套", other, "0");
    auto acct = test_server->connect(account_name);
    grant(*acct, "张三", "1", "x1", "仓库资料");
    grant(*acct, "Zhang ", "1", "x1", "仓库资料");

    LoginSession session;
    session.load();
    ASSERT_EQ(session.account_sets().size(), 2u);
    EXPECT_EQ(session.account_sets()[0].name, "演示帐套");
    EXPECT_TRUE(session.account_sets()[0].is_default);
    EXPECT_EQ(session.chosen_account_set(), "演示帐套");
    // The two users granted above and 系统管理员, who comes with the template.
    ASSERT_EQ(session.users().size(), 3u);
    // Trimmed because the name was stored with a trailing blank, which the list may keep.
    EXPECT_EQ(trim(session.users()[0]), "Zhang");
    EXPECT_EQ(session.shown_user(), session.users().back());

    session.choose_account_set("第二帐套");
    EXPECT_EQ(session.chosen_account_set(), "第二帐套");
    // Choosing a set reads its own users; this one is fresh from the template and has only the
    // one.
    EXPECT_EQ(session.users(), std::vector<std::string>{"系统管理员"});
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(LoginTest, SuccessCommitsEveryLoginValue) {
    // Opened only so that the commit has a main connection to drop, which is checked below.
    context.main_connection = test_server->connect(main_name);
    auto acct = test_server->connect(account_name);
    acct->execute("update company set gsmc = ?", {"华东商贸"});
    grant(*acct, "张三 ", "Secret", "x0", "系统管理");

    LoginSession session;
    session.load();
    // The password compares without regard to letter case, as the database does.
    auto pending = session.check(request("张三 ", "secret"));
    ASSERT_TRUE(pending);
    EXPECT_TRUE(messages->shown.empty());
    // Nothing changes before the commit.
    EXPECT_TRUE(context.current_user.empty());
    commit_login(context, std::move(*pending));

    // User and password are kept as typed: the blank stays, and the password is secret although
    // Secret is stored.
    EXPECT_EQ(context.current_user, "张三 ");
    EXPECT_EQ(context.current_password, "secret");
    EXPECT_EQ(context.database_name, account_name);
    EXPECT_EQ(context.account_connection_string, context.connection_string_for(account_name));
    ASSERT_TRUE(context.account_connection);
    EXPECT_EQ(context.work_date, (CivilDate{2024, 5, 6}));
    EXPECT_EQ(context.company_name, "华东商贸");
    EXPECT_EQ(context.sql_true, "1");
    EXPECT_EQ(context.sql_false, "0");
    EXPECT_FALSE(context.main_connection);
    // The work table holds the user's granted rows, and only them.
    auto granted = *acct->scalar("select count(*) from qxszmx where bm = '张三'").integer();
    // Without this, the comparison below would also pass with 0 granted rows and an empty work
    // table.
    EXPECT_GT(granted, 0);
    EXPECT_EQ(work_rows(*acct), granted);
    EXPECT_EQ(*acct->scalar("select count(*) from qxsztemp where bm <> '张三'").integer(), 0);
}

TEST_P(LoginTest, CompanyWithoutNameGivesTwoBlanks) {
    test_server->connect(account_name)->execute("update company set gsmc = null");
    LoginSession session;
    session.load();
    auto pending = session.check(request());
    ASSERT_TRUE(pending);
    // Read from the pending login, as the company name is already settled before any commit.
    EXPECT_EQ(pending->company_name, "  ");
}

TEST_P(LoginTest, RefusalsLeaveTheRunningLoginAsItWas) {
    log_in();
    // Remembered so that each refusal can be checked against the very same connection.
    db::Connection* running = context.account_connection.get();
    auto missing = std::string("nosuchdb");
    // One set names a database that does not exist, the other names none; they are refused with
    // different messages.
    add_account_set("坏帐套", missing, "0");
    add_account_set("空帐套", "", "0");

    struct Case {
        LoginRequest request;
        std::string message;
    };
    const Case cases[] = {
        {request("系统管理员", "wrong"), kWrongLoginMessage},
        {request("没有此人"), kWrongLoginMessage},
        // The classic injections are plain text that matches nobody.
        {request("系统管理员", "' or ''='"), kWrongLoginMessage},
        {request("' or 1=1 --", "x"), kWrongLoginMessage},
        {request("系统管理员", "", ""), kNoAccountSetMessage},
        {request("系统管理员", "", "不存在的帐套"), "帐套不存在的帐套不存在，请重新选择帐套！"},
        {request("系统管理员", "", "空帐套"), "帐套空帐套没有指定数据库，不能登录。"},
    };
    for (const auto& c : cases) {
        messages->clear();
        // A new session for each case, so no set chosen or list loaded by an earlier one carries
        // over.
        LoginSession session;
        session.load();
        EXPECT_FALSE(session.check(c.request)) << c.request.user << "/" << c.request.password;
        // Exactly one message each: a refusal must neither be silent nor report twice.
        ASSERT_EQ(messages->shown.size(), 1u) << c.message;
        EXPECT_EQ(messages->shown[0].text, c.message);
        EXPECT_EQ(messages->shown[0].title, kLoginTitle);
        expect_running_login_kept(running);
    }
    // A set whose database cannot be opened is refused with its own message.
    messages->clear();
    LoginSession session;
    session.load();
    EXPECT_FALSE(session.check(request("系统管理员", "", "坏帐套")));
    ASSERT_EQ(messages->shown.size(), 1u);
    // Only this part of the text is looked for, and the case stands outside the table because that
    // compares whole messages.
    EXPECT_NE(messages->shown[0].text.find("无法打开"), std::string::npos);
    expect_running_login_kept(running);
}

TEST_P(LoginTest, ASetMadeFromAnEarlierTemplateGetsTheTablesTheTemplateGainedAtItsLogin) {
    auto acct = test_server->connect(account_name);
    // Turns the set into one made before the template had this table.
    acct->drop_table("jzkmgs");
    {
        // Without the template beside the program they cannot be made: the
        // login is refused with the reason and the set stays as it was.
        LoginSession session;
        session.load();
        EXPECT_FALSE(session.check(request()));
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text.rfind("登录失败：", 0), 0u) << messages->shown[0].text;
        EXPECT_FALSE(acct->has_table("jzkmgs"));
    }
    std::filesystem::create_directories(program.path() + "/maindata");
    // The upgrade takes the missing tables from this copy, so the path and file name must be the
    // ones the login looks for.
    std::filesystem::copy_file(morvantis::testing::template_path(), program.path() + "/maindata/morvantisbak");
    messages->clear();
    LoginSession session;
    session.load();
    // The tables are made during check itself; no commit_login is needed for them.
    ASSERT_TRUE(session.check(request()));
    EXPECT_TRUE(messages->shown.empty());
    auto rows = acct->query("select pzbh, fx, km_code, km_name from jzkmgs order by ID").rows;
    ASSERT_EQ(rows.size(), 10u);
    // Number, side, account code and name joined into one text: JZ001, 贷, 511 and 销售成本 for the
    // sixth row.
    EXPECT_EQ(rows[5][0].text() + rows[5][1].text() + rows[5][2].text() + rows[5][3].text(), "JZ001贷511销售成本");
    EXPECT_EQ(rows[9][0].text() + rows[9][1].text() + rows[9][2].text() + rows[9][3].text(),
              "YZ001贷322001利润分配--未分配利润");
    // A set that has them keeps its own rows.
    acct->execute("delete from jzkmgs where km_code = '556'");
    ASSERT_TRUE(session.check(request()));
    EXPECT_EQ(acct->query("select ID from jzkmgs").rows.size(), 9u);
}

// A set whose partner lookups of the expense documents are still the ones
// the template had before its correction gets the template's at its login.
TEST_P(LoginTest, ASetMadeBeforeTheTemplateCorrectedALookupGetsTheCorrectionAtItsLogin) {
    auto acct = test_server->connect(account_name);
    const auto lookup = [&](const metadata::CorrectedLookup& row) {
        return acct->query("select xzfieldname, xzfieldname1 from gridoption where tablename = ? and fieldname = ?",
                           {std::string(row.table), std::string(row.field)})
            .rows;
    };
    std::vector<std::vector<db::Row>> corrected;
    for (const auto& row : metadata::lookups_corrected_in_template()) {
        // The corrected values must be read before the update overwrites them; they are what the
        // login is expected to bring back.
        corrected.push_back(lookup(row));
        // Puts the lookup back to its earlier columns, list and typed, which is how the upgrade
        // can tell it was never corrected.
        acct->execute("update gridoption set xzfieldname = ?, xzfieldname1 = ? where tablename = ? and fieldname = ?",
                      {std::string(row.list), std::string(row.typed), std::string(row.table), std::string(row.field)});
    }
    std::filesystem::create_directories(program.path() + "/maindata");
    std::filesystem::copy_file(morvantis::testing::template_path(), program.path() + "/maindata/morvantisbak");
    LoginSession session;
    session.load();
    ASSERT_TRUE(session.check(request()));
    EXPECT_TRUE(messages->shown.empty());
    for (std::size_t i = 0; i < corrected.size(); ++i) {
        const auto& row = metadata::lookups_corrected_in_template()[i];
        auto now = lookup(row);
        // Asserted before the rows are indexed; no row or a second one for the same table and
        // field would make the comparison meaningless.
        ASSERT_EQ(now.size(), 1u) << row.table;
        ASSERT_EQ(corrected[i].size(), 1u) << row.table;
        EXPECT_EQ(now[0][0].text(), corrected[i][0][0].text()) << row.table;
        EXPECT_EQ(now[0][1].text(), corrected[i][0][1].text()) << row.table;
    }
}

// The program's own preparation of the account set runs with a login that
// succeeds, on the set's connection, and not with one that is refused.
TEST_P(LoginTest, TheAccountSetIsPreparedAsTheLoginSucceeds) {
    std::vector<std::string> prepared;
    // The hook outlives the session and holds a reference to the local vector, so it must be taken
    // out again before the test ends.
    install_account_set_preparation([&](db::Connection& c) { prepared.push_back(c.database()); });
    LoginSession session;
    session.load();
    EXPECT_FALSE(session.check(request("系统管理员", "wrong")));
    EXPECT_TRUE(prepared.empty());
    // An EXPECT and not an ASSERT, so that a failure here still reaches the line that removes the
    // hook.
    EXPECT_TRUE(session.check(request()));
    install_account_set_preparation({});
    // One entry proves that the preparation ran once, and on the account database rather than the
    // main one.
    EXPECT_EQ(prepared, std::vector<std::string>{account_name});
}

TEST_P(LoginTest, FailedAttemptEmptiesTheWorkTable) {
    auto acct = test_server->connect(account_name);
    LoginSession session;
    session.load();
    ASSERT_TRUE(session.check(request()));
    EXPECT_GT(work_rows(*acct), 0);
    EXPECT_FALSE(session.check(request("系统管理员", "bad")));
    // The rows of the successful check before are gone too: an attempt clears the table even when
    // it is refused.
    EXPECT_EQ(work_rows(*acct), 0);
}

TEST_P(LoginTest, AnotherClientsLoginCommittingMeanwhileLetsNoWrongPasswordIn) {
    auto acct = test_server->connect(account_name);
    // What an earlier login left in the shared work table.
    grant(*acct, "张三", "1", "x1", "仓库资料");
    acct->execute("insert into qxsztemp (x0, x1, x2, x3, x4, x5, bm, password) "
                  "select x0, x1, x2, x3, x4, x5, bm, password from qxszmx where bm = ?",
                  {"张三"});
    LoginSession session;
    session.load();

    // Another client's login of 系统管理员 (right password) is under way ...
    auto other = test_server->connect(account_name);
    // Left open, so the rows written below stay uncommitted and the other login's check has to
    // wait for them.
    db::Transaction theirs(*other);
    other->execute("delete from qxsztemp");
    other->execute("insert into qxsztemp (x0, x1, x2, x3, x4, x5, bm, password) "
                   "select x0, x1, x2, x3, x4, x5, bm, password from qxszmx where bm = ?",
                   {"系统管理员"});
    // ... while this one tries a wrong password, and it commits meanwhile.
    std::optional<PendingLogin> pending;
    // Runs in a thread of its own because check blocks until the transaction ends; on this thread
    // the commit would never be reached.
    std::thread attempt([&] { pending = session.check(request("系统管理员", "wrong")); });
    // Committing before the attempt is really waiting would not produce the overlap this test is
    // about.
    morvantis::testing::wait_for_blocked_session(*acct);
    theirs.commit();
    // pending is written by the thread and may be read only after the join.
    attempt.join();
    // The work table now holds rows of the same user from a correct login; taking them for its own
    // would let the wrong password in.
    EXPECT_FALSE(pending);
    EXPECT_TRUE(messages->saw(kWrongLoginMessage));
}

TEST_P(LoginTest, WithoutDefaultSetNothingIsChosen) {
    // Clears the flag on every row, so the one set is still listed but none is the default.
    main->execute("update ztgl set flag = '0'");
    LoginSession session;
    session.load();
    EXPECT_EQ(session.account_sets().size(), 1u);
    EXPECT_TRUE(session.chosen_account_set().empty());
    EXPECT_TRUE(session.users().empty());
    EXPECT_FALSE(session.check(request("", "", "")));
    EXPECT_TRUE(messages->saw(kNoAccountSetMessage));
}

TEST_P(LoginTest, WrongServerTypeOrUnreachableMainLeavesTheListsEmpty) {
    // The server type is compared with its letter case: sqlserver is refused where SQLSERVER is
    // accepted.
    write_ini("sqlserver", main_name, test_server->data_source());
    LoginSession session;
    session.load();
    EXPECT_TRUE(messages->saw(session::kWrongServerTypeMessage));
    EXPECT_TRUE(session.account_sets().empty());

    messages->clear();
    write_ini("SQLSERVER", "nomain", test_server->data_source());
    session.load();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("后台数据连接错误", 0), 0u);
    EXPECT_TRUE(session.account_sets().empty());
    // A failed load leaves nothing to log in to, so even a request that is otherwise right is
    // refused.
    EXPECT_FALSE(session.check(request()));

    // The role's password in a server URI: the message names the server
    // without it.
    const std::string shown = test_server->data_source();
    // What follows applies only to a server given as a URI; for other engines the test ends here.
    if (db::engine_of(shown) != db::Engine::PostgreSql) return;
    std::string with_password = shown;
    // Placed before the @, so role@server becomes role:password@server; the data source must
    // contain an @, as insert throws otherwise.
    with_password.insert(with_password.find('@'), ":s3cret");
    write_ini("SQLSERVER", "nomain", with_password);
    messages->clear();
    session.load();
    // Compares the whole list, so a second message or a trace of the password anywhere in the text
    // fails.
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"后台数据连接错误,请确认后台服务器:" + shown + ";服务器数据库名称为:nomain"});
}

INSTANTIATE_TEST_SUITE_P(Engines, LoginTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
