/*
 * Checks what the default and read-only settings of layout rows do to header fields and grid
 * cells. The fixture writes rows for a header layout and a line layout, and the tests apply them
 * under different masks. The mask decides which setting takes effect, so the same header rows fill
 * in defaults in one test and disable a field in the other. For a grid cell the answer comes back
 * in the outcome instead of changing the window.
 */
#include <gtest/gtest.h>

#include "rules/field_rules.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::rules;
using morvantis::testing::add_rule;
using morvantis::testing::FakeWindow;
using morvantis::testing::RulesTest;

namespace {

class ReadOnlyDefaultsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        clear_rows({"cgd1"});
        // This row has both a default and the read-only flag, so the tests can show that a mask
        // applies one without the other.
        add_rule(c(), {.xh = 1,
                       .table = "cgd1",
                       .caption = "日期",
                       .field = "rq",
                       .type = "DATETIME",
                       .appreadonly = true,
                       .mr_data = "#WORKTIME"});
        add_rule(c(), {.xh = 2, .table = "cgd1", .caption = "制单人", .field = "zdr", .mr_data = "#WORKNAME"});
        add_rule(c(), {.xh = 3, .table = "cgd1", .caption = "备注", .field = "bz", .mr_data = "#worktime"});
        add_rule(c(), {.xh = 4, .table = "cgd1", .caption = "摘要", .field = "zy", .mr_data = "#OTHER"});
        add_rule(c(), {.xh = 5, .table = "cgd1", .caption = "类型", .field = "lx", .mr_data = " 采购 "});
        add_rule(c(), {.xh = 6, .table = "cgd1", .caption = "部门", .field = "bm", .mr_data = "   "});
        add_rule(c(), {.xh = 1,
                       .table = "addcgd2",
                       .caption = "单价",
                       .field = "dj",
                       .type = "NUMERIC(18,2)",
                       .appreadonly = true});
        add_rule(c(), {.xh = 2, .table = "addcgd2", .caption = "数量", .field = "sl", .type = "NUMERIC(18,2)"});
    }

    // Every field starts with the same text, so one that a rule has emptied can be told from one
    // left alone.
    FakeWindow header() {
        return window({{"日期", "typed"},
                       {"制单人", "typed"},
                       {"备注", "typed"},
                       {"摘要", "typed"},
                       {"类型", "typed"},
                       {"部门", "typed"}});
    }
};

TEST_P(ReadOnlyDefaultsTest, DefaultsReplaceWhatTheFieldsHold) {
    auto w = header();
    show_outcome(apply_rules_to_fields(rules_context(), w, nullptr, "cgd1", masks::kNewDocument, 5), w);
    EXPECT_EQ(w.text(1), "2024-03-05");
    EXPECT_EQ(w.text(2), "张三");
    EXPECT_EQ(w.text(3), "");  // the keyword in lower case is no keyword
    // A word after # that is not a known keyword still replaces the text, with nothing, unlike the
    // blank default of field 6.
    EXPECT_EQ(w.text(4), "");
    // A literal as stored, blanks and all (the server engine keeps no trailing blanks).
    auto literal = c().scalar("select mr_data from gridoption where tablename='cgd1' and xh=5").text();
    // A starts-with check: the leading blank must survive, whatever the engine does with the
    // trailing one.
    EXPECT_EQ(literal.rfind(" 采购", 0), 0u);
    EXPECT_EQ(w.text(5), literal);
    EXPECT_EQ(w.text(6), "typed");     // only blanks: no default
    EXPECT_TRUE(w.fields[0].enabled);  // "000001" locks nothing
    EXPECT_TRUE(messages->texts().empty());
}

TEST_P(ReadOnlyDefaultsTest, ReadOnlyFieldsAreDisabledOrReportedToTheGrid) {
    auto w = header();
    show_outcome(apply_rules_to_fields(rules_context(), w, nullptr, "cgd1", masks::kDocumentLoad, 5), w);
    EXPECT_FALSE(w.fields[0].enabled);
    EXPECT_TRUE(w.fields[1].enabled);
    EXPECT_EQ(w.text(1), "typed");  // "00001" writes no default

    // The grid's before-edit handler: the flag follows the column's row.
    struct Case {
        const char* caption;
        bool before;
        bool expected;
    };
    for (auto& c : {Case{"单价", false, true}, Case{"数量", true, false}, Case{"无此列", false, false}}) {
        SCOPED_TRACE(c.caption);
        // The calls differ in the caption alone, so it is the caption that finds the row; the
        // number 8 lies past the six header fields. A caption without a row reports false.
        auto outcome = show_outcome(
            apply_field_rules(rules_context(), w, nullptr, 8, "addcgd2", c.caption, masks::kGridBeforeEdit), w);
        EXPECT_EQ(outcome.cell_read_only, c.expected);
    }
    EXPECT_TRUE(w.fields[1].enabled);  // the header is not touched
}

INSTANTIATE_TEST_SUITE_P(Engines, ReadOnlyDefaultsTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
