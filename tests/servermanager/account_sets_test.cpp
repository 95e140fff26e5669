// The server manager's services without a window: the main database made
// anew, an account set made, filled and registered again, then removed;
// what they tell comes back as a report and their one question goes
// through the caller.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/program_folder.h"
#include "platform/db/connection.h"
#include "servermanager/account_sets.h"
#include "servermanager/setup_actions.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using namespace servermanager;

class AccountSetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        set_program_folder(program.path());
        std::filesystem::create_directories(program.path() + "/maindata");
        std::filesystem::copy_file(template_path(), program.path() + "/maindata/morvantisbak");
        main_name = test_server->unique_name("main");
    }
    void TearDown() override {
        main.reset();
        set_program_folder("");
        EngineTest::TearDown();
    }
    // A question answered `answer`, its text kept.
    SetupQuestion answering(bool answer) {
        return [this, answer](const std::string& question) {
            questions.push_back(question);
            return answer;
        };
    }
    NewAccountSet entries(const std::string& name, const std::string& database) {
        return {name, program.path() + "/sets", "0", database};
    }
    std::int64_t listed() { return main->scalar("select count(*) from ztgl").integer().value_or(-1); }

    TempFolder program;
    std::string main_name;
    std::unique_ptr<db::Connection> main;
    std::vector<std::string> questions;
};

TEST_P(AccountSetsTest, MakesFillsRegistersAgainAndRemovesAnAccountSet) {
    EXPECT_EQ(main_database_name_refusal("bad name"),
              std::optional<std::string>("主数据库名称无效:bad name,只能由字母、数字和下划线组成."));
    ASSERT_FALSE(main_database_name_refusal(main_name));
    SetupReport made = make_main_database(test_server->data_source(), main_name, main, answering(true));
    EXPECT_EQ(made.outcome, SetupOutcome::Succeeded);
    EXPECT_EQ(made.message, "新建成功!");
    EXPECT_TRUE(made.plain);
    EXPECT_TRUE(questions.empty());
    main = test_server->connect(main_name);
    const MainDatabase main_database{main_name, main.get()};

    const std::string database = test_server->unique_name("set");
    int filled = 0;
    SetupReport report = make_account_set(main_database, test_server->server(), entries("一号帐套", database),
                                          answering(true), {}, [&filled](db::Connection&) { ++filled; });
    EXPECT_EQ(report.outcome, SetupOutcome::Succeeded);
    EXPECT_EQ(report.message, "新建帐套完成!");
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(listed(), 1);

    // The main database's own name and a name taken are refused before anything is asked.
    report = make_account_set(main_database, test_server->server(), entries("二号帐套", main_name), answering(true));
    EXPECT_EQ(report.outcome, SetupOutcome::Refused);
    EXPECT_EQ(report.message, "数据库英文名称无效:只能由字母、数字和下划线组成,且不能是主数据库或系统数据库.");
    report = make_account_set(main_database, test_server->server(), entries("一号帐套", database), answering(true));
    EXPECT_EQ(report.message, "帐套名称已存在.");
    EXPECT_TRUE(questions.empty());

    // Its row lost, the database comes back as it is when the operator says yes.
    main->execute("delete from ztgl");
    const std::string question =
        "数据库:" + database + "在服务器中已存在.是否将它登记为帐套:一号帐套?其中的数据保持不变.";
    report = make_account_set(main_database, test_server->server(), entries("一号帐套", database), answering(false),
                              {}, [&filled](db::Connection&) { ++filled; });
    EXPECT_EQ(report.outcome, SetupOutcome::Refused);
    EXPECT_EQ(report.message, "");
    EXPECT_EQ(listed(), 0);
    report = make_account_set(main_database, test_server->server(), entries("一号帐套", database), answering(true),
                              {}, [&filled](db::Connection&) { ++filled; });
    EXPECT_EQ(report.outcome, SetupOutcome::Succeeded);
    EXPECT_EQ(report.message, "帐套登记完成!");
    EXPECT_EQ(questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(listed(), 1);

    const auto id = main->scalar("select ID from ztgl").integer().value();
    report = remove_account_set(main_database, test_server->server(), id, main_name);
    EXPECT_EQ(report.outcome, SetupOutcome::Refused);
    EXPECT_EQ(report.message, "主数据库不能作为帐套删除.");
    report = remove_account_set(main_database, test_server->server(), id, database);
    EXPECT_EQ(report.outcome, SetupOutcome::Succeeded);
    EXPECT_FALSE(test_server->server().exists(database));
    EXPECT_EQ(listed(), 0);

    // Made anew over the existing main database only when the operator says yes.
    made = make_main_database(test_server->data_source(), main_name, main, answering(false));
    EXPECT_EQ(made.outcome, SetupOutcome::Refused);
    EXPECT_EQ(questions.size(), 3u);
    EXPECT_NE(main, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountSetsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
