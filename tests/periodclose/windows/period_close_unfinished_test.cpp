// Both close windows ask before they take unfinished documents away: the
// question names each kind with its count and its first numbers and says
// where they can be seen afterwards; 否, its default, stops the close with
// nothing written; 是 lets it go on as before.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>

#include "orvexa/program_windows.h"
#include "periodclose/business_close.h"
#include "periodclose/windows/period_close_window.h"
#include "periodclose/windows/unfinished_documents_question.h"
#include "periodclose/windows/whole_database_close_window.h"
#include "support/account_set_test.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

constexpr const char* kQuestion =
    "以下单据尚未完成，期末结转后将从当前数据中清除，只能在历史查询中查看（只读），不能再入帐或产生凭证：\n"
    "  进仓单 6张未入帐：20240305001、20240305002、20240305003、20240305004、20240305005等\n"
    "  报销单 1张未产生凭证：20240305001\n"
    "请确认是否继续？";

class PeriodCloseUnfinishedTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        context.server_name = test_server->data_source();
        context.database_name = c().database();
        orvexa::register_program_windows(*catalog);
        mark_system_started(c());
        // Every group backed up: no question about groups emptied unsaved.
        c().execute("update backuptable set xuanz = 1");
        for (int i = 1; i <= 7; ++i)
            c().execute("insert into JCD1 (dh, rzzt) values (?, ?)",
                        {"2024030500" + std::to_string(i), i == 7 ? "已入帐" : "未入帐"});
        c().execute("insert into BXD1 (dh, PZZT) values ('20240305001', '未转入'), ('20240305002', '已转入')");
    }
    long long rows(const std::string& table) {
        return *c().scalar("select count(*) from " + table).integer();
    }
    // Opens the close window `name` with the backup file `file` in its field
    // and presses 确定.
    bool run_close(const char* name, const std::string& file) {
        QWidget* window = catalog->open(name);
        window->findChild<QLineEdit*>("Text1")->setText(QString::fromStdString(file));
        if (auto* business = dynamic_cast<periodclose::PeriodCloseWindow*>(window)) return business->run_close();
        return dynamic_cast<periodclose::WholeDatabaseCloseWindow*>(window)->run_close();
    }

    TempFolder folder;
};

TEST_P(PeriodCloseUnfinishedTest, NoStopsTheCloseWithNothingWrittenAndYesGoesOn) {
    for (const char* name : {periodclose::kPeriodCloseWindow, periodclose::kWholeDatabaseCloseWindow}) {
        SCOPED_TRACE(name);
        messages->clear();
        const std::string file = folder.path() + "/" + name + ".bak";
        // Yes to the confirmation; the question about the documents takes
        // its default.
        messages->answers = {ui::Answer::Yes};
        EXPECT_FALSE(run_close(name, file));
        ASSERT_EQ(messages->texts(), (std::vector<std::string>{periodclose::kPeriodCloseQuestion, kQuestion}));
        const ui::Message& question = messages->shown[1];
        EXPECT_EQ(question.title, ui::kSoftwareTitle);
        EXPECT_EQ(question.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(question.default_answer, ui::Answer::No);
        EXPECT_EQ(rows("history"), 0);
        EXPECT_EQ(rows("JCD1"), 7);
        EXPECT_EQ(rows("BXD1"), 2);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(file + ".zip"));
        catalog->registry().close_all();
    }

    // 是: the close runs as before. The close takes the server's one lock of
    // such work, which other test programs share on the test server; an
    // embedded server is the test's own.
    if (GetParam() != "sqlite") return;
    messages->clear();
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_TRUE(run_close(periodclose::kPeriodCloseWindow, folder.path() + "/march.bak"))
        << ::testing::PrintToString(messages->texts());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{periodclose::kPeriodCloseQuestion, kQuestion,
                                                           periodclose::kPeriodCloseDoneMessage}));
    EXPECT_EQ(rows("history"), 1);
    EXPECT_EQ(rows("JCD1"), 0);
    EXPECT_EQ(rows("BXD1"), 0);
}

// A summary voucher not closed that holds rows the close takes stays after
// it: the question names it, and says what it then waits for.
TEST_P(PeriodCloseUnfinishedTest, TheQuestionNamesASummaryVoucherNotClosedAndWhatItWaitsFor) {
    const std::vector<periodclose::UnfinishedDocuments> unfinished{
        {"收款单", "skd", false, true, {"SK002"}},
        {"付款单", "fkd", false, false, {"F001"}, true},
    };
    EXPECT_EQ(periodclose::unfinished_documents_question(unfinished),
              "以下单据尚未完成，期末结转后将从当前数据中清除，只能在历史查询中查看（只读），不能再入帐或产生凭证：\n"
              "  收款单 1张未产生凭证：SK002\n"
              "  付款单的记帐凭证 1张未结帐：F001\n"
              "未结帐的记帐凭证在结转后仍然保留，但须先审核、登帐并期末结帐，才能再产生该凭证。\n"
              "请确认是否继续？");
}

// A summary voucher out of date (a row it sums deleted or changed since)
// that holds rows the close would take: no answer would let the close run,
// so both windows say so before any question, and nothing is written.
TEST_P(PeriodCloseUnfinishedTest, AVoucherOutOfDateStopsTheCloseBeforeAnyQuestion) {
    c().execute("insert into fkd (dh, je, jsfs, pzh) values ('FK1', 100, '现金', 'F001')");
    c().execute("insert into jzpz1 (j1, flag, djbd) values ('F001', '未审核', 1)");
    for (const char* name : {periodclose::kPeriodCloseWindow, periodclose::kWholeDatabaseCloseWindow}) {
        SCOPED_TRACE(name);
        messages->clear();
        const std::string file = folder.path() + "/" + name + ".bak";
        EXPECT_FALSE(run_close(name, file));
        EXPECT_EQ(messages->texts(),
                  std::vector<std::string>{"记帐凭证F001中的单据已删除或修改,请重新产生凭证后再期末结转！"});
        EXPECT_EQ(rows("history"), 0);
        EXPECT_EQ(rows("fkd"), 1);
        EXPECT_FALSE(std::filesystem::exists(file));
        catalog->registry().close_all();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodCloseUnfinishedTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
