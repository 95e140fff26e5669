// The header formulas of the internal kinds' template rows (the assembly,
// the split, the cost adjustment), run by the rule engine over a fake window.
#include <gtest/gtest.h>

#include "metadata/gridoption.h"
#include "rules/field_rules.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::metadata;

namespace {

// The header formulas of the assembly and split products and the computed
// columns of the cost adjustment list, run by the rule engine on their rows.
using InternalFormulaTest = morvantis::testing::RulesTest;

TEST_P(InternalFormulaTest, ProductAndAdjustmentFormulasComputeTheirFields) {
    auto fields_of = [&](const char* table) {
        std::vector<morvantis::testing::FakeField> fields;
        const Layout layout = Layout::load(c(), table);
        for (auto& row : layout.rows()) fields.push_back({row.gridcaption, ""});
        return fields;
    };
    // The assembly: 单位成本 = 总金额 / 成品数量, whichever changes last; a
    // zero quantity leaves the cost as it was.
    auto assembly = window(fields_of("ZZD1"), "ZZD1");
    assembly.set_field_text(11, "90");
    assembly.set_field_text(10, "4");
    EXPECT_EQ(assembly.text(10), "22.50");
    assembly.set_field_text(11, "100");
    EXPECT_EQ(assembly.text(10), "25.00");
    assembly.set_field_text(10, "0");
    EXPECT_EQ(assembly.text(10), "25.00");

    // The split: 总金额 = 单位成本 x 拆分数量.
    auto split = window(fields_of("CFD1"), "CFD1");
    split.set_field_text(9, "2.5");
    split.set_field_text(10, "3");
    EXPECT_EQ(split.text(12), "7.50");

    // The cost adjustment's add and modify save runs every field's formulas
    // in field order: 单价差额 = 新单价 - 原单价, then 调整金额 = 数量 x 单价差额.
    auto adjustment = window(fields_of("cbtz"));
    adjustment.set_field_text(7, "10");
    adjustment.set_field_text(8, "2.5");
    adjustment.set_field_text(9, "3.25");
    for (int slot = 0; slot < adjustment.field_count(); ++slot)
        show_outcome(rules::apply_field_rules(rules_context(), adjustment, nullptr, slot + 1, "cbtz",
                                              adjustment.fields[slot].caption, rules::masks::kHeaderChange),
                     adjustment);
    EXPECT_EQ(adjustment.text(12), "0.75");
    EXPECT_EQ(adjustment.text(11), "7.50");
}

INSTANTIATE_TEST_SUITE_P(Engines, InternalFormulaTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
