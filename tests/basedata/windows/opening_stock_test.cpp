// The opening stock as a new user enters it: quantity and price in the add
// window, the amount computed from them, then the system start.
#include <gtest/gtest.h>

#include "basedata/windows/system_start_actions.h"
#include "forms/add_modify_actions.h"
#include "forms/list_source.h"
#include "forms/windows/rules_window_test.h"
#include "platform/ui/data_control.h"

namespace morvantis::testing {
namespace {

class OpeningStockTest : public RulesWindowTest {
protected:
    // Adds a balance row through the add window of 期初库存, the amount left at 0.
    void add(const std::string& warehouse, const std::string& model, const std::string& quantity,
             const std::string& price) {
        ui::DataControl list;
        forms::open_data_control(list, context, forms::build_grid_select(context, "spdamx", "1"));
        forms::AddModifyLayout layout = forms::add_modify_layout(c(), "spdamx");
        const std::vector<std::string> texts = {warehouse, model, "", "", "", "", "", quantity, price, "0", "0", "0", "0"};
        std::vector<FakeField> fields;
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            fields.push_back({layout.fields[i].caption, i < texts.size() ? texts[i] : ""});
        FakeWindow form = window(fields);
        ASSERT_TRUE(forms::save_add_form(context, form, layout, list)) << model;
    }
    std::string amount(const std::string& model) {
        return c().scalar("select qcje from spdamx where xh=?", {model}).decimal_or_zero().fixed(2);
    }
};

TEST_P(OpeningStockTest, TheAmountIsQuantityTimesPriceRoundedAndTheStartBooksIt) {
    add("总仓", "A1", "100", "50.5");
    add("总仓", "B2", "3", "0.335");  // 1.005: the half rounds away from zero
    EXPECT_EQ(amount("A1"), "5050.00");
    EXPECT_EQ(amount("B2"), "1.01");

    messages->answers = {ui::Answer::Yes};
    ASSERT_EQ(basedata::start_system(c()), basedata::StartOutcome::Done);
    auto row = c().query("select sl, je, jcje from sptz where xh='A1' and zy='期初库存'").rows.at(0);
    EXPECT_EQ(row[0].decimal_or_zero().fixed(2), "100.00");
    EXPECT_EQ(row[1].decimal_or_zero().fixed(2), "5050.00");
    EXPECT_EQ(row[2].decimal_or_zero().fixed(2), "5050.00");
    EXPECT_EQ(c().scalar("select xyje from spdamx where xh='A1'").decimal_or_zero().fixed(2), "5050.00");
}

INSTANTIATE_TEST_SUITE_P(Engines, OpeningStockTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
