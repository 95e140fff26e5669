/*
 * Checks how print settings are loaded, saved and refused for one document name, and then the
 * window that edits them. The fixture hands the account set's connection to a login context,
 * because the window takes the context while the free functions take the connection, and both have
 * to see the same rows. Tests that save also read the setting table directly, so a mistake shared
 * by load and save would still show. Messages are recorded instead of shown, which lets the
 * window's refusals and confirmations be compared as text. The suite is parameterised and runs for
 * the database engines that the instantiation at the end names.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "printing/settings/document_settings.h"
#include "printing/settings_window.h"
#include "session/login_context.h"
#include "support/account_set_test.h"

using namespace morvantis;
using namespace morvantis::printing;

namespace {

// The base class's connection is moved into the context during SetUp, so a test must go through
// c() from then on; the inherited member no longer holds it.
class Settings : public morvantis::testing::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        context.account_connection = std::move(connection);
        // The blanks around the name are deliberate: the window's heading is expected without
        // them.
        context.company_name = " 示例商贸有限公司 ";
    }
    void TearDown() override {
        // Let go of before the base class tears down, in the reverse order of SetUp, so the
        // context no longer holds a connection by then.
        context.account_connection.reset();
        AccountSetTest::TearDown();
    }
    db::Connection& c() { return *context.account_connection; }
    // The column is pasted into the statement and has to be a literal of the test, while the
    // document name is bound as a value.
    db::Value stored(const std::string& column, const std::string& name = "出仓单") {
        return c().scalar("select " + column + " from setting where djmc = ?", {name});
    }

    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

TEST_P(Settings, LoadsTheRowOfItsName) {
    auto s = load_document_settings(c(), "出仓单");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->print_mode, "打印预览");
    EXPECT_EQ(s->caption_row, "5");
    EXPECT_EQ(s->lines_per_page, "10");
    EXPECT_TRUE(s->page_totals);
    // Sums are paired by position: the first takes column 7 and goes to letter G, the second
    // column 9 and letter I. Unused places are empty texts.
    EXPECT_EQ(s->total_columns, (std::array<std::string, 4>{"7", "9", "", ""}));
    EXPECT_EQ(s->total_letters, (std::array<std::string, 4>{"G", "I", "", ""}));
    EXPECT_TRUE(s->frames);
    EXPECT_FALSE(s->merge_columns);
    EXPECT_FALSE(s->values_only);
    EXPECT_EQ(s->sale_price_source, "历史记录");
    EXPECT_EQ(s->sale_price_sql, "select * from CCD2");
    EXPECT_EQ(s->price_field, "dj");
    EXPECT_EQ(s->price_caption, "单价");
    EXPECT_FALSE(load_document_settings(c(), "没有的单据"));
    // A name is a value, never SQL.
    EXPECT_FALSE(load_document_settings(c(), "出仓单' or '1'='1"));
}

TEST_P(Settings, SaveWritesTheRowAndRefusesWhatItCannotStore) {
    auto s = *load_document_settings(c(), "往来费用");
    s.print_mode = "预览可修改";
    s.caption_row = "7";
    s.remarks = {"白联存根", "", "第三行"};
    // The empty remark in the middle must stay in its place and not be closed up by the third one.
    s.lines_per_page = " 12 ";
    s.page_totals = true;
    s.total_columns = {"5", "", "", ""};
    s.total_letters = {"E", "", "", ""};
    s.merge_columns = true;
    s.merged_letters = {"B", "", "", ""};
    s.blank_lines = true;
    s.values_only = true;
    s.copy_on_enter = true;
    s.sale_price_source = "客户报价表";
    s.price_field = "xsj";
    s.price_caption = "销售价";
    save_document_settings(c(), "往来费用", s);
    auto back = *load_document_settings(c(), "往来费用");
    // The count is stored as a number, so the blanks of " 12 " are gone after reading back. The
    // expectation is adjusted first because the whole structure is compared at once.
    s.lines_per_page = "12";
    s.remarks[1] = back.remarks[1];  // "" or null, as the engine keeps an empty text
    EXPECT_EQ(back, s);
    EXPECT_EQ(stored("printrow", "往来费用"), db::Value(12));
    // The row the new-line copy reads for the payable expenses is another one.
    EXPECT_EQ(stored("entercopy", "应付往来费用").integer(), 0);
    // The 7 saved above reached the named row alone; this similarly named row still has its 5.
    EXPECT_EQ(stored("print2", "应付往来费用").integer(), 5);

    // Page-head rows that are no whole number keep the stored value.
    for (const char* text : {"abc", "", "7.5"}) {
        // These saves succeed although the text is unusable: the 7 from the first save stays. The
        // number boxes tried further down throw instead.
        s.caption_row = text;
        save_document_settings(c(), "往来费用", s);
        EXPECT_EQ(stored("print2", "往来费用").integer(), 7) << text;
    }

    // The other number boxes refuse anything but a whole number, and
    // nothing of the row changes.
    struct Refusal {
        // Applied to a fresh copy of the accepted settings, so each case has one bad field; the
        // other member is the box's name that the message has to contain.
        std::function<void(DocumentSettings&)> change;
        const char* says;
    };
    // Messages count the boxes from 1, while the arrays count from 0: index 2 of the sum columns
    // is reported as 合计列3, and index 3 of the letters as 合计写入列4.
    const Refusal refusals[] = {
        {[](DocumentSettings& x) { x.lines_per_page = "十"; }, "每页打印行数"},
        {[](DocumentSettings& x) { x.lines_per_page = "2.5"; }, "每页打印行数"},
        {[](DocumentSettings& x) { x.total_columns[2] = "G"; }, "合计列3"},
        {[](DocumentSettings& x) { x.remarks[0] = std::string(101, 'x'); }, "页备注1"},
        {[](DocumentSettings& x) { x.total_letters[3] = "ABCDE"; }, "合计写入列4"},
    };
    for (auto& r : refusals) {
        SCOPED_TRACE(r.says);
        DocumentSettings changed = back;
        // A valid change rides along with the bad one. If the save wrote fields before checking
        // the rest, print1 would show the new mode afterwards.
        changed.print_mode = "直接打印";
        r.change(changed);
        try {
            save_document_settings(c(), "往来费用", changed);
            ADD_FAILURE() << "saved";
        } catch (const SettingsRefused& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(stored("print1", "往来费用").text(), "预览可修改");
    }
    // Empty number boxes store nothing: no paging, no sum.
    back.lines_per_page = "";
    // A lone blank counts as empty, so the 5 saved earlier in this column becomes null.
    back.total_columns[0] = " ";
    save_document_settings(c(), "往来费用", back);
    EXPECT_TRUE(stored("printrow", "往来费用").is_null());
    EXPECT_TRUE(stored("pagetotal1", "往来费用").is_null());

    // A name without a row is refused with the same exception as a bad field.
    EXPECT_THROW(save_document_settings(c(), "没有的单据", back), SettingsRefused);
}

TEST_P(Settings, SalePriceSourcesFollowTheTwoFixedOnes) {
    c().execute("insert into saleprice (pricecaption) values (?)", {"批发价"});
    // A price source without a caption gives no entry, so three inserted rows add two names to the
    // fixed pair.
    c().execute("insert into saleprice (pricecaption) values (null)");
    c().execute("insert into saleprice (pricecaption) values (?)", {"零售价"});
    EXPECT_EQ(sale_price_sources(c()), (std::vector<std::string>{"历史记录", "客户报价表", "批发价", "零售价"}));
}

TEST_P(Settings, SalesmanFillCopiesEachHeadersOwnSalesman) {
    c().execute("insert into CCD1 (dh, xsyuan) values ('20240105001', '  李四 ')");
    c().execute("insert into CCD1 (dh, xsyuan) values ('20240105002', null)");
    c().execute("insert into CCD1 (dh, xsyuan) values ('20240105003', '王五')");
    // The lines cover a document with two lines, a header whose salesman is null, a line with an
    // empty text, and a number that has no header.
    const std::pair<const char*, const char*> lines[] = {
        {"20240105001", "旧"}, {"20240105001", nullptr}, {"20240105002", "旧"}, {"20240105003", ""}, {"20230101009", "赵六"}};
    for (auto& [dh, salesman] : lines)
        c().execute("insert into CCD2 (dh, xsyuan) values (?, ?)", {dh, salesman ? db::Value(salesman) : db::Value()});
    // Null is spelled out as "<null>" so that it can be told from an empty text, which the fill
    // treats as a separate result.
    auto salesmen = [&] {
        std::vector<std::string> out;
        for (auto& row : c().query("select xsyuan from CCD2 order by ID").rows)
            out.push_back(row.at(0).is_null() ? "<null>" : row.at(0).text());
        return out;
    };

    // For another document name the fill reports false and leaves the lines as they were, null
    // included.
    EXPECT_FALSE(fill_line_salesmen(c(), "采购单"));
    EXPECT_EQ(salesmen(), (std::vector<std::string>{"旧", "<null>", "旧", "", "赵六"}));

    // The name is matched despite its blanks. The first header's salesman arrives trimmed on both
    // of its lines, and the null salesman of the second header replaces 旧 with an empty text, not
    // with null.
    EXPECT_TRUE(fill_line_salesmen(c(), " 出仓单 "));
    // A line whose document is gone keeps its salesman.
    EXPECT_EQ(salesmen(), (std::vector<std::string>{"李四", "李四", "", "王五", "赵六"}));
}

TEST_P(Settings, WindowEditsTheRowOfItsName) {
    SettingsWindow window(context, "出仓单");
    EXPECT_EQ(window.windowTitle(), "系统设定");
    EXPECT_EQ(window.lbtitle->text(), "示例商贸有限公司系统设定");
    ASSERT_EQ(window.SSTab1->count(), 2);
    EXPECT_EQ(window.SSTab1->tabText(0), "打印参数");
    EXPECT_EQ(window.SSTab1->tabText(1), "价格体系");
    // The button that starts the salesman fill has no caption and is at most 8 wide, so it can
    // hardly be noticed in the window; the end of this test clicks it.
    EXPECT_TRUE(window.Command1->text().isEmpty());
    EXPECT_LE(window.Command1->width(), 8);

    // Inserted after the window is built but before load, which must therefore still bring it into
    // the list as the third entry.
    c().execute("insert into saleprice (pricecaption) values (?)", {"批发价"});
    ASSERT_TRUE(window.load());
    EXPECT_EQ(window.Combo1->currentText(), "打印预览");
    EXPECT_EQ(window.Combo1->count(), 3);
    EXPECT_EQ(window.Combo1->itemText(2), "预览可修改");
    EXPECT_EQ(window.Combo2->count(), 3);
    EXPECT_EQ(window.Combo2->itemText(2), "批发价");
    EXPECT_EQ(window.Combo2->currentText(), "历史记录");
    // The boxes are reached by index, and their order is not that of the settings: the letters of
    // the sums run backwards, 18 for the first and 17 for the second.
    EXPECT_EQ(window.Text1[0]->text(), "5");
    EXPECT_EQ(window.Text1[6]->text(), "10");
    EXPECT_EQ(window.Text1[7]->text(), "7");
    EXPECT_EQ(window.Text1[18]->text(), "G");  // sum 1's letter
    EXPECT_EQ(window.Text1[17]->text(), "I");  // sum 2's
    EXPECT_EQ(window.Text1[4]->text(), "单价");
    EXPECT_EQ(window.Text1[5]->text(), "dj");
    EXPECT_TRUE(window.Check1[0]->isChecked());
    EXPECT_TRUE(window.Check1[1]->isChecked());
    EXPECT_EQ(window.Check1[4]->text(), "是否套打");

    // Only the mode changes, and letters as page-head rows keep the old value.
    window.Combo1->setCurrentText("预览可修改");
    window.Text1[0]->setText("五");
    window.Check1[3]->setChecked(true);
    ASSERT_TRUE(window.save());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存成功！"});
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
    EXPECT_EQ(stored("print1").text(), "预览可修改");
    EXPECT_EQ(stored("print2").integer(), 5);
    EXPECT_EQ(stored("printblankline").integer(), 1);
    EXPECT_EQ(window.Text1[0]->text(), "5") << "the row is read again";

    // A refusal says what is wrong and writes nothing.
    messages->clear();
    // The mode is valid and the line count is not; print1 keeping its earlier value shows that the
    // refusal covers the whole row.
    window.Combo1->setCurrentText("直接打印");
    window.Text1[6]->setText("十行");
    EXPECT_FALSE(window.save());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("每页打印行数"), std::string::npos);
    EXPECT_EQ(stored("print1").text(), "预览可修改");

    // The salesman fill of the stock-out settings.
    messages->clear();
    window.Command1->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"销售员赋值完毕!"});
}

TEST_P(Settings, WindowOfOtherNamesAndOfAMissingRow) {
    SettingsWindow purchase(context, "采购单");
    ASSERT_TRUE(purchase.load());
    // The click is harmless here: it neither fills nor shows a message for this document.
    purchase.Command1->click();
    EXPECT_TRUE(messages->shown.empty()) << "the fill belongs to the stock-out settings";

    SettingsWindow missing(context, "没有的单据");
    EXPECT_FALSE(missing.load());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("没有的单据"), std::string::npos);
    // After a failed load the window has no row to write to, so saving reports false as well.
    EXPECT_FALSE(missing.save());
    // The opening says so once and shows no window.
    messages->clear();
    open_settings_window(context, "没有的单据", nullptr);
    EXPECT_EQ(messages->shown.size(), 1u);
}

// The TEST_P bodies run only through this instantiation, once for each engine value, with the
// engine in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Settings, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
