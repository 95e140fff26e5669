// 期末结转 with a stock-in saved but not posted: after 确定 and 是 to the
// confirmation, the close asks about the document; Enter answers 否 and
// nothing is done (no backup file, no history row, the document still
// there); 是 lets the close go on and the document goes with the period.
// Keys and clicks go through the X server, the real boxes answer.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <string>

#include "periodclose/business_close.h"
#include "periodclose/windows/period_close_window.h"
#include "support/account_set_test.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class PeriodCloseUnfinishedOnDisplay : public ProgramOnDisplay {
protected:
    long long rows(const std::string& table) { return *account().scalar("select count(*) from " + table).integer(); }
    // 确定 of the close window, with the backup file `file`, and 是 to the
    // confirmation; the text of the box that comes next.
    std::string confirm_close(Driver& d, QWidget* window, const std::string& file) {
        d.gui([&] { window->findChild<QLineEdit*>("Text1")->setText(QString::fromStdString(file)); });
        d.click([&] { return static_cast<QWidget*>(button(window, "确定")); });
        EXPECT_EQ(answer_box(d, "y"), periodclose::kPeriodCloseQuestion);
        return box_text(d);
    }

    TempFolder folder;
};

TEST_P(PeriodCloseUnfinishedOnDisplay, EnterAnswersNoAndNothingIsDoneYesClosesThePeriod) {
    mark_system_started(account());
    // Every group backed up: no question about groups emptied unsaved.
    account().execute("update backuptable set xuanz = 1");
    account().execute("insert into JCD1 (dh, rzzt) values ('20240305001', '未入帐')");
    drive([&](Driver& d) {
        show_main_window(d);
        QWidget* window = open(d, periodclose::kPeriodCloseWindow);
        ASSERT_TRUE(window);
        const std::string refused = folder.path() + "/refused.bak";
        const std::string question = confirm_close(d, window, refused);
        EXPECT_NE(question.find("进仓单 1张未入帐：20240305001"), std::string::npos) << question;
        EXPECT_NE(question.find("只能在历史查询中查看"), std::string::npos) << question;
        EXPECT_EQ(answer_box(d, "Return"), question);
        EXPECT_EQ(box_text(d, std::chrono::milliseconds(1000)), "") << "nothing more after 否";
        EXPECT_FALSE(std::filesystem::exists(refused));
        EXPECT_EQ(rows("history"), 0);
        EXPECT_EQ(rows("JCD1"), 1);

        // 是 goes on. The close takes the server's one lock of such work: on
        // the test server, which other test programs share, it would refuse
        // them theirs; an embedded server is the test's own.
        if (GetParam() != "sqlite") return;
        EXPECT_EQ(confirm_close(d, window, folder.path() + "/march.bak"), question);
        answer_box(d, "y");
        EXPECT_EQ(answer_box(d, "Return"), periodclose::kPeriodCloseDoneMessage);
        EXPECT_TRUE(std::filesystem::exists(folder.path() + "/march.bak"));
        EXPECT_EQ(rows("history"), 1);
        EXPECT_EQ(rows("JCD1"), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodCloseUnfinishedOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
