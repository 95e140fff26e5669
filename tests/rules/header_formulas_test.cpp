#include <gtest/gtest.h>

#include "rules/field_rules.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::rules;
using morvantis::testing::add_rule;
using morvantis::testing::FakeWindow;
using morvantis::testing::numbered_fields;
using morvantis::testing::RulesTest;

namespace {

// A grid showing `count` lines; the header totals only ask how many.
class ShownLines : public LineHost {
public:
    explicit ShownLines(int count) : count_(count) {}
    bool has_current_line() override { return false; }
    int line_field_count() override { return 0; }
    std::string line_field_name(int) override { return {}; }
    db::Value line_value(int) override { return {}; }
    void set_line_value(int, const db::Value&) override {}
    void store_line() override {}
    void discard_line_changes() override {}
    int grid_line_count() override { return count_; }
    db::Value grid_value(int, int) override { return {}; }

private:
    int count_;
};

// The purchase order header "cgd1" with twelve fields 字段1 .. 字段12.
class HeaderFormulasTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        clear_rows({"cgd1"});
    }
    void rule(int xh, const std::string& calc, const std::string& calc1 = "") {
        add_rule(c(), {.xh = xh,
                       .table = "cgd1",
                       .caption = "字段" + std::to_string(xh),
                       .field = "f" + std::to_string(xh),
                       .type = "NUMERIC(18,2)",
                       .calc = calc,
                       .calc1 = calc1});
    }
    FakeWindow document() { return window(numbered_fields(12), "cgd1"); }
    static void type(FakeWindow& w, int field, const std::string& text) { w.set_field_text(field - 1, text); }
};

TEST_P(HeaderFormulasTest, ComputedFieldsFollowTheirOperandsThroughChangeHandling) {
    rule(5, "07=05*06", "08=07+09");
    rule(7, "10=07*11");
    auto w = document();
    w.fields[5].text = "4";
    w.fields[8].text = "1";
    w.fields[10].text = "2";
    type(w, 5, "2.5");
    EXPECT_EQ(w.text(7), "10.00");
    EXPECT_EQ(w.text(10), "20.00");  // field 7's own formula ran when it was written
    EXPECT_EQ(w.text(8), "11.00");   // calc1 saw the new field 7
    type(w, 5, "");
    EXPECT_EQ(w.text(7), "10.00");
    EXPECT_TRUE(messages->texts().empty());
}

TEST_P(HeaderFormulasTest, OnlyTheLengthsTheStepTakesAreEvaluated) {
    rule(1, "07=05*06x");              // calc of 9 characters: not a formula here
    rule(2, "07=05*0");                // nor of 7
    rule(3, "", "08=05+06 and more");  // calc1 is read on its first eight characters
    rule(4, "", "08=05+0");            // too short: ignored
    auto w = window(numbered_fields(12));
    w.fields[4].text = "2";
    w.fields[5].text = "3";
    for (int field = 1; field <= 4; ++field)
        show_outcome(apply_field_rules(rules_context(), w, nullptr, field, "cgd1", "字段" + std::to_string(field),
                                       "0000001"),
                     w);
    EXPECT_EQ(w.text(7), "");
    EXPECT_EQ(w.text(8), "5.00");
}

TEST_P(HeaderFormulasTest, HiddenAndDisabledTargetsAreWrittenButHiddenFieldsDoNotChain) {
    rule(5, "07=05*06");
    rule(7, "08=07+06");
    auto w = document();
    w.fields[5].text = "3";
    w.fields[6].visible = false;
    w.fields[6].enabled = false;
    type(w, 5, "2");
    EXPECT_EQ(w.text(7), "6.00");
    EXPECT_EQ(w.text(8), "");  // a change of a hidden box runs no formulas
}

TEST_P(HeaderFormulasTest, TheAddWindowComputesOncePerFieldAtSave) {
    rule(1, "03=01+02");
    rule(3, "04=03*02");
    auto w = window(numbered_fields(4));  // no change handling
    w.fields[0].text = "1";
    w.fields[1].text = "2";
    EXPECT_TRUE(show_outcome(run_validation_pass(rules_context(), w, nullptr, "cgd1", masks::kAddSave, 22), w).passed);
    EXPECT_EQ(w.text(3), "3.00");
    EXPECT_EQ(w.text(4), "6.00");  // field 3's step ran after field 1 had written it
}

TEST_P(HeaderFormulasTest, ACycleOfFormulasEndsWithEachFieldOnce) {
    rule(1, "02=01+03");
    rule(2, "01=02+03");
    rule(4, "04=04+03");  // a field computed from itself
    auto w = document();
    w.fields[2].text = "1";
    type(w, 1, "1");
    EXPECT_EQ(w.text(2), "2.00");
    EXPECT_EQ(w.text(1), "3.00");
    EXPECT_EQ(w.change_steps, 3);  // typed 1, wrote 2, wrote 1 (whose step was already running)
    type(w, 4, "1");
    EXPECT_EQ(w.text(4), "2.00");
    // The guard lives only as long as the chain: the next change runs again.
    type(w, 1, "5");
    EXPECT_EQ(w.text(2), "6.00");
    EXPECT_EQ(w.text(1), "7.00");
}

class HeaderTotalsTest : public HeaderFormulasTest {
protected:
    void SetUp() override {
        HeaderFormulasTest::SetUp();
        replace_table({"CGD2",
                          {{"ID", db::ColumnType::identity()},
                           {"dh", db::ColumnType::text(20)},
                           {"je", db::ColumnType::decimal(18, 2)},
                           {"sl", db::ColumnType::decimal(18, 2)}}});
        add_rule(c(), {.xh = 1, .table = "CGD2", .caption = "单号", .field = "dh"});
        add_rule(c(),
                 {.xh = 2, .table = "CGD2", .caption = "金额", .field = "je", .type = "NUMERIC(18,2)", .calc = "#12"});
        add_rule(c(), {.xh = 3,
                       .table = "CGD2",
                       .caption = "数量",
                       .field = "sl",
                       .type = "NUMERIC(18,2)",
                       .calc1 = " #10 ",
                       .calc2 = "#11"});
    }
    void line(const std::string& dh, const char* je, const char* sl) {
        c().execute(
            "insert into CGD2 (dh, je, sl) values (?, ?, ?)",
            {dh, je ? db::Value(Decimal::from(je)) : db::Value(), sl ? db::Value(Decimal::from(sl)) : db::Value()});
    }

    // The totals of document `dh` written into the window's fields, as a
    // save shows them; false, with the refusal shown, when they cannot be
    // computed.
    bool write_totals(FakeWindow& w, const char* lines_table, const std::string& dh, const std::string& mask) {
        try {
            LineHost* lines = w.lines();
            for (auto& total : header_totals_from_db(c(), lines_table, dh, mask, w.field_count(),
                                                     lines && lines->grid_line_count() > 0))
                w.set_field_text(total.field, total.text);
            return true;
        } catch (const HeaderTotalsRefused& refusal) {
            messages->shown.push_back({RuleMessage::Flavour::Information, refusal.what()});
            return false;
        }
    }
};

TEST_P(HeaderTotalsTest, TotalsComeFromTheStoredLines) {
    line("D1", "10.50", "0.25");
    line("D1", "2", "0.25");
    line("D2", "100", "12.5");
    line("D3", "1", "0");
    line("D4", "1", "-3");
    line("D5", nullptr, nullptr);
    struct Case {
        const char* dh;
        const char* je;   // field 12, "0.00"
        const char* sl1;  // field 10, calc1
        const char* sl2;  // field 11, calc2
    };
    const Case cases[] = {
        {"D1", "12.50", "0.5", "0.50"}, {" D2 ", "100.00", "12.50", "12.50"},
        {"D3", "1.00", "0", "0.00"},    {"D4", "1.00", "-3", "-3.00"},
        {"D5", "0", "0", "0"},    // only nulls
        {"none", "0", "0", "0"},  // no stored line while the grid shows some
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.dh);
        auto w = document();
        ShownLines shown(2);
        w.line_host = &shown;
        EXPECT_TRUE(write_totals(w, "CGD2", c.dh, masks::kHeaderTotals));
        EXPECT_EQ(w.text(12), c.je);
        EXPECT_EQ(w.text(10), c.sl1);
        EXPECT_EQ(w.text(11), c.sl2);
    }
    // A grid without lines: "0.00" everywhere, whatever is stored.
    auto empty = document();
    ShownLines none(0);
    empty.line_host = &none;
    EXPECT_TRUE(write_totals(empty, "CGD2", "D1", masks::kHeaderTotals));
    EXPECT_EQ(empty.text(12), "0.00");
    EXPECT_EQ(empty.text(10), "0.00");
    // Only "3" at position 7 computes.
    auto other = document();
    ShownLines one(1);
    other.line_host = &one;
    EXPECT_TRUE(write_totals(other, "CGD2", "D1", "0000002"));
    EXPECT_TRUE(other.writes.empty());
}

TEST_P(HeaderTotalsTest, TotalsChainIntoHeaderFormulas) {
    line("D1", "10", "1");
    rule(12, "09=12*08");
    auto w = document();
    w.fields[7].text = "2";
    ShownLines shown(1);
    w.line_host = &shown;
    EXPECT_TRUE(write_totals(w, "cgd2", "D1", masks::kHeaderTotals));
    EXPECT_EQ(w.text(9), "20.00");
}

TEST_P(HeaderTotalsTest, AFailingTotalStopsTheSaveBeforeAnythingIsWritten) {
    line("D1", "10", "1");
    c().execute("update gridoption set fieldname='nosuch' where tablename='CGD2' and xh=3");
    auto w = document();
    ShownLines shown(1);
    w.line_host = &shown;
    EXPECT_FALSE(write_totals(w, "CGD2", "D1", masks::kHeaderTotals));
    EXPECT_TRUE(w.writes.empty());  // not even the good total of field 12
    ASSERT_EQ(messages->texts().size(), 1u);

    // A target past the window's fields is skipped; the rest goes on.
    c().execute("update gridoption set fieldname='sl', calc1='#40', calc2=null where tablename='CGD2' and xh=3");
    messages->clear();
    EXPECT_TRUE(write_totals(w, "CGD2", "D1", masks::kHeaderTotals));
    EXPECT_EQ(w.text(12), "10.00");
    EXPECT_TRUE(messages->texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, HeaderFormulasTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, HeaderTotalsTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
