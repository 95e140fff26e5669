/*
 * Exercises the company window, whose boxes are laid out from the gridoption rows of the company
 * table, and the captions of the administration windows. The fixture hides the address field, so a
 * box's index differs from its field's place in the metadata; tests then press the save and delete
 * buttons and read the company row back from the database. Windows are opened through the
 * catalogue's run_function and fetched from its registry.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "admin/windows/company_window.h"
#include "admin/windows/rights_window.h"
#include "admin/windows/rights_windows.h"
#include "admin/windows/usage_log_window.h"
#include "common/text.h"
#include "platform/ui/picture_button.h"
#include "support/windows/window_test.h"

using namespace morvantis;
using morvantis::testing::WindowTest;

namespace {

class AdminCompanyTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        admin::register_rights_windows(*catalog);
        // The address row is hidden: box 1 then belongs to the telephone.
        c().execute("update gridoption set vshow = 0 where tablename = 'company' and fieldname = 'dz'");
        // The hidden address gets a value as well, so that a save or a blanking that paired boxes
        // with the wrong fields would show.
        c().execute("update company set gsmc = '甲公司', dz = '北京路1号', dh = '12345'");
    }
    // Opens by right and window name as the program does; the result is null if no such window is
    // registered as open, hence the callers' assertions.
    admin::CompanyWindow* open_company() {
        EXPECT_TRUE(catalog->run_function("公司资料", admin::kCompanyWindowName));
        return dynamic_cast<admin::CompanyWindow*>(catalog->registry().find(admin::kCompanyWindowName));
    }
    std::vector<std::string> company() {
        auto row = c().query("select gsmc, dz, dh, lxr from company").rows.at(0);
        std::vector<std::string> out;
        // A null is written as "~", which keeps it apart from an empty text in the comparisons.
        for (auto& v : row) out.push_back(v.is_null() ? "~" : v.text());
        return out;
    }
};

TEST_P(AdminCompanyTest, BoxesPairWithTheShownRowsForShowingSavingAndBlanking) {
    auto* window = open_company();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lbtitle->text().toStdString(), "公司设置");
    EXPECT_EQ(window->labels_shown(), 8);
    // With the address skipped, gsmc takes box 0 and dh moves up to box 1.
    EXPECT_EQ(window->Label1()[1]->text().toStdString(), "电话");
    EXPECT_EQ(window->Text1()[0]->text().toStdString(), "甲公司");
    EXPECT_EQ(window->Text1()[1]->text().toStdString(), "12345");

    window->Text1()[1]->setText(" 67890 ");
    emit window->uc_save1->pressed();
    EXPECT_EQ(messages->shown.back().text, "保存成功!");
    // The telephone is stored without the blanks typed around it, and the empty lxr box is stored
    // as empty text, not as null.
    EXPECT_EQ(company(), (std::vector<std::string>{"甲公司", "北京路1号", "67890", ""}));

    messages->answers.push_back(ui::Answer::No);
    emit window->uc_delete1->pressed();
    EXPECT_EQ(messages->shown.back().text, "确实要删除吗?");
    EXPECT_EQ(company()[0], "甲公司");

    // No answer is queued this time, and the deletion goes ahead. It blanks the fields of the row
    // and does not remove it, as the read below shows.
    emit window->uc_delete1->pressed();
    EXPECT_EQ(messages->shown.back().text, "删除成功!");
    // One blank in every shown field (the server engine reads it back
    // without its trailing blank); the hidden address keeps its text.
    auto blanked = company();
    // Levels the two engines: a lone blank counts as empty here, so one expected value serves
    // both.
    for (auto& value : blanked)
        if (value == " ") value.clear();
    EXPECT_EQ(blanked, (std::vector<std::string>{"", "北京路1号", "", ""}));
    for (auto* box : window->Text1()) EXPECT_TRUE(box->text().isEmpty());
}

// The window has nine boxes: a tenth field row shows in none, and neither
// saving nor blanking touches its field.
TEST_P(AdminCompanyTest, AFieldPastTheNinthBoxIsNeitherSavedNorBlanked) {
    // Shows the address again, so nine fields fill the nine boxes and the row added with xh 10 is
    // the one left over.
    c().execute("update gridoption set vshow = 1 where tablename = 'company'");
    c().execute("alter table company add bz varchar(20)");
    c().execute("insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) "
                "values (10,'company','备注','bz','VarChar(20)',1,0,0,0)");
    c().execute("update company set bz = '留存'");
    auto* window = open_company();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->labels_shown(), 9);
    emit window->uc_save1->pressed();
    EXPECT_EQ(messages->shown.back().text, "保存成功!");
    emit window->uc_delete1->pressed();
    EXPECT_EQ(messages->shown.back().text, "删除成功!");
    EXPECT_EQ(trim(c().scalar("select lxr from company").text()), "");
    // The text 留存 has outlived both a save and a blanking, while lxr, which has a box, was
    // blanked.
    EXPECT_EQ(c().scalar("select bz from company").text(), "留存");
}

// The three windows carry their own captions, without the company name.
TEST_P(AdminCompanyTest, TheAdministrationWindowsCarryTheirOwnCaptions) {
    const struct {
        const char* right;
        const char* window;
        const char* caption;
    } cases[] = {
        {"权限设置", admin::kRightsWindowName, "权限设置"},
        {"上机日志", admin::kUsageLogWindowName, "上机日志"},
        {"公司资料", admin::kCompanyWindowName, "公司设置"},
    };
    // The company window is opened under the right 公司资料 but titled 公司设置, so a caption cannot
    // simply be taken from the right's name.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.window);
        ASSERT_TRUE(catalog->run_function(k.right, k.window));
        QWidget* window = catalog->registry().find(k.window);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), k.caption);
    }
}

TEST_P(AdminCompanyTest, AMissingRowOrMetadataIsAMessage) {
    c().execute("delete from company");
    auto* window = open_company();
    ASSERT_NE(window, nullptr);
    // Drops whatever opening without a company row may have shown, so the list below holds only
    // the question and the failure.
    messages->clear();
    emit window->uc_delete1->pressed();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"确实要删除吗?", "删除失败,请确认数据的正确性和数据的长度"}));
    // The failed deletion must not add a row of blanks in place of the missing one.
    EXPECT_EQ(*c().scalar("select count(*) from company").integer(), 0);
    // Closed first, so that the next opening lays out its boxes from the metadata as it then is.
    catalog->registry().close_all();

    c().execute("delete from gridoption where tablename = 'company'");
    messages->clear();
    window = open_company();
    ASSERT_NE(window, nullptr);
    // Without metadata the window still opens, with one message and no labels.
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(window->labels_shown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdminCompanyTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
