// The formula items window: the list of cwgs, add and modify through the
// generic windows with the expression refused before it is stored, delete,
// and modify on an empty list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "forms/add_modify_window.h"
#include "ledger/statements/windows/formula_items_window.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger::statements;

class FormulaItemsWindowTest : public WindowTest {
protected:
    FormulaItemsWindow* open() {
        orvexa::register_program_windows(*catalog);
        catalog->open(kFormulaItemsWindowName, true);
        return dynamic_cast<FormulaItemsWindow*>(catalog->registry().find(kFormulaItemsWindowName));
    }
    // Stores the fields through the add or the modify window; true when stored.
    bool save(FormulaItemsWindow& window, forms::AddModifyMode mode, const std::vector<std::string>& texts) {
        forms::AddModifyWindow form(context, mode, window, kFormulaItemsTable);
        if (!form.load()) return false;
        for (std::size_t i = 0; i < texts.size(); ++i) form.Text1()[i]->setText(QString::fromStdString(texts[i]));
        return form.save();
    }
    std::string formula_of(const std::string& item) {
        return c().scalar("select xm_fieldname from cwgs where xm=?", {item}).text();
    }
};

TEST_P(FormulaItemsWindowTest, AddModifyAndDeleteTheItemsRefusingAnExpressionTheGrammarCannotRead) {
    c().execute("delete from cwgs");
    auto* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "报表公式定义");
    ASSERT_EQ(window->Label1.size(), 3u);
    EXPECT_EQ(window->Label1[0]->text().toStdString(), "符号表示:1、第一个字母为Y则表示本列合计数-对应列为负数的合计；");
    EXPECT_EQ(window->Label1[1]->text().toStdString(), "2、K表示取该科目及其子科目的合计数；");
    EXPECT_EQ(window->Label1[2]->text().toStdString(), "3、Z表示取该科目的合计数（不包括其子科目）");
    EXPECT_EQ(window->vsgrid1->row_count(), 0);
    EXPECT_EQ(window->vsgrid1->caption(1).toStdString(), "公式");

    // Nothing to modify or delete on an empty list.
    window->modify_record();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"无数据可修改！"});
    messages->clear();
    window->delete_record();
    EXPECT_TRUE(messages->shown.empty());

    // An expression outside the grammar is refused, nothing stored.
    for (const char* bad : {"x1;delete", "x1-x2) or (1=1", "x9", "ccode"}) {
        messages->clear();
        EXPECT_FALSE(save(*window, forms::AddModifyMode::Add, {"D9", bad, "坏公式"})) << bad;
        EXPECT_EQ(messages->texts(), std::vector<std::string>{"公式输入无效！"}) << bad;
    }
    EXPECT_EQ(c().scalar("select count(*) from cwgs").integer(), 0);

    messages->clear();
    ASSERT_TRUE(save(*window, forms::AddModifyMode::Add, {"D9", "x1-x2+x5-x6", "期初余额"}));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存成功!"});
    EXPECT_EQ(window->vsgrid1->row_count(), 1);
    EXPECT_EQ(formula_of("D9"), "x1-x2+x5-x6");

    // Modify keeps the stored expression when the new one is refused.
    messages->clear();
    window->vsgrid1->set_current(0, 0);
    EXPECT_FALSE(save(*window, forms::AddModifyMode::Modify, {"D9", "x1;delete", "期初余额"}));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"公式输入无效！"});
    EXPECT_EQ(formula_of("D9"), "x1-x2+x5-x6");
    messages->clear();
    ASSERT_TRUE(save(*window, forms::AddModifyMode::Modify, {"D9", "coalesce(x1,0)-x2", "期初余额"}));
    EXPECT_EQ(formula_of("D9"), "coalesce(x1,0)-x2");
    EXPECT_EQ(window->vsgrid1->text(0, 1).toStdString(), "coalesce(x1,0)-x2");

    messages->clear();
    messages->answers = {ui::Answer::Yes};
    window->vsgrid1->set_current(0, 0);
    window->delete_record();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"确认要删除项目:D9吗?"});
    EXPECT_EQ(c().scalar("select count(*) from cwgs").integer(), 0);
    EXPECT_EQ(window->vsgrid1->row_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, FormulaItemsWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
