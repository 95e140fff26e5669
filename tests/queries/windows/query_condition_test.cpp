#include <gtest/gtest.h>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "forms/forms_test_support.h"
#include "metadata/table_rebuild.h"
#include "platform/ui/messages.h"
#include "forms/filter_panel.h"
#include "forms/records/filter_condition.h"
#include "queries/query_condition.h"

using namespace morvantis;
using namespace morvantis::forms;
using namespace morvantis::queries;
using morvantis::testing::add_field_rows;
using morvantis::testing::FieldRow;

namespace {

// A lines table with a field of every class: text, number, date and "other".
std::vector<FieldRow> line_rows() {
    return {
        {1, "单号", "dh", "VARCHAR(20)", true, "000"},
        {2, "品名", "pm", "VARCHAR(40)", true, std::nullopt},
        {3, "数量", "sl", "NUMERIC(18,2)", true, "20"},
        {4, "金额", "je", "NUMERIC(18,2)", true, "20"},
        {5, "日期", "rq", "DATETIME", true, std::nullopt},
        {6, "序号", "nr", "int", true, std::nullopt},
    };
}

class QueryConditionTest : public morvantis::testing::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        add_field_rows(*connection, "gdmx", line_rows());
        metadata::rebuild_table(*connection, *connection, "gdmx", metadata::RebuildData::Empty);
        const char* insert = "insert into gdmx (dh, pm, sl, je, rq, nr) values (?, ?, ?, ?, ?, ?)";
        connection->execute(insert, {"D1", "abc", 10, 100, "2004-01-05", 1});
        connection->execute(insert, {"D2", "ABC", 5, 50, "2004-01-06", 2});
        connection->execute(insert, {"D3", "abcd", 100, 1000, "2004-02-01", 3});
        connection->execute(insert, {"D4", "", 1, 1, "2004-01-04", 4});
        connection->execute(insert, {"D5", db::Value(), 2, 2, "2003-12-31", 5});
    }

    // The document numbers that a where part selects, in order.
    std::string matching(const metadata::SqlCondition& where) {
        auto result = connection->query("select dh from gdmx" + where.text + " order by dh", where.params);
        std::string out;
        for (auto& row : result.rows) out += (out.empty() ? "" : ",") + trim(row[0].text());
        return out;
    }
};

TEST_P(QueryConditionTest, OneRowByFieldClassAndOperator) {
    ConditionBuilder builder(*connection, "gdmx");
    struct Case {
        const char* caption;
        const char* op;
        const char* value;
        RowOutcome outcome;
        const char* matches;
    };
    const Case cases[] = {
        {"数量", ">", "5", RowOutcome::Condition, "D1,D3"},
        {"数量", "<=", " 5 ", RowOutcome::Condition, "D2,D4,D5"},
        {"数量", "=", "12a", RowOutcome::Mismatch, ""},
        {"数量", "%", "5", RowOutcome::Mismatch, ""},
        {"品名", "=", "abc", RowOutcome::Condition, "D1,D2"},  // case-blind on both engines
        {"品名", "=", "NULL", RowOutcome::Condition, "D4,D5"},
        {"品名", "<>", "NULL", RowOutcome::Condition, "D4,D5"},  // empty or null whatever the operator
        {"品名", "=", "null", RowOutcome::Condition, ""},        // lower case: the text null
        {"品名", "%", "abc", RowOutcome::Condition, "D1,D2"},    // no wildcard added
        {"品名", "%", " ab% ", RowOutcome::Condition, "D1,D2,D3"},
        {"品名", "=", "x' or '1'='1", RowOutcome::Condition, ""},
        {"日期", "=", "2004-1-5", RowOutcome::Condition, "D1"},
        {"日期", "<", "2004-01-05", RowOutcome::Condition, "D4,D5"},
        {"日期", ">", "yesterday", RowOutcome::Mismatch, ""},
        {"日期", "%", "2004%", RowOutcome::Mismatch, ""},
        {"序号", "=", "1", RowOutcome::None, ""},   // a class no condition is built on
        {"品名", "like", "abc", RowOutcome::None, ""},
        {"品名", "", "abc", RowOutcome::None, ""},
        {"品名", "= ", "abc", RowOutcome::None, ""},  // operators compare exactly
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + c.op + " [" + c.value + "]");
        RowCondition row = builder.row(c.op, c.value, c.caption);
        ASSERT_EQ(row.outcome, c.outcome);
        if (c.outcome != RowOutcome::Condition) {
            EXPECT_TRUE(row.condition.text.empty());
            continue;
        }
        EXPECT_EQ(row.condition.text.substr(0, 2), "  ");
        EXPECT_EQ(row.condition.text.find('\''), std::string::npos) << row.condition.text;  // values are bound
        EXPECT_EQ(matching({" where " + row.condition.text, row.condition.params}), c.matches);
    }
    // The date travels as "YYYY-MM-DD", the number as an exact decimal.
    EXPECT_EQ(builder.row("=", "2004-1-5", "日期").condition.params, db::Params{"2004-01-05"});
    EXPECT_EQ(builder.row(">", "5.5", "数量").condition.params, db::Params{Decimal::from("5.5")});
    EXPECT_THROW(builder.row("=", "1", "没有的项目"), forms::FormsError);
}

TEST_P(QueryConditionTest, RowsNestFromTheLeftWithTheJoinerAfterTheRowAbove) {
    ConditionBuilder builder(*connection, "gdmx");
    const std::vector<std::string> and_or{"and ", "or", "and "};

    // Nothing filled: no where part, every line.
    auto none = builder.build({{"数量", "=", ""}, {"", "=", "5"}, {"", "=", ""}, {"品名", "=", "  "}}, and_or);
    EXPECT_TRUE(none.where.text.empty());
    EXPECT_TRUE(none.mismatched.empty());
    EXPECT_EQ(matching(none.where), "D1,D2,D3,D4,D5");

    // ( ( c1 and c2 ) or c3 ), not c1 and ( c2 or c3 ).
    auto three = builder.build({{"数量", ">", "5"}, {"品名", "=", "abc"}, {"单号", "=", "D5"}, {"", "=", ""}}, and_or);
    EXPECT_EQ(three.where.params.size(), 3u);
    EXPECT_EQ(three.where.text.rfind(" where  (  ( ", 0), 0u) << three.where.text;
    EXPECT_EQ(matching(three.where), "D1,D5");

    // Rows 1 and 3: joined by the box after row 2, not the one after row 1.
    auto gap = builder.build({{"数量", ">", "5"}, {"", "=", ""}, {"品名", "=", "abc"}, {"", "=", ""}},
                             {"or", "AND", "or"});
    EXPECT_EQ(matching(gap.where), "D1");

    // A joiner never runs into a number value: the statement is accepted on both engines.
    auto numbers = builder.build({{"数量", ">", "1"}, {"金额", "<", "100"}, {"", "=", ""}, {"", "=", ""}},
                                 {"and", "and", "and"});
    EXPECT_NE(numbers.where.text.find("? and "), std::string::npos) << numbers.where.text;
    EXPECT_EQ(matching(numbers.where), "D2,D5");

    // Anything but and/or is refused before any SQL is made of it.
    EXPECT_THROW(builder.build({{"数量", ">", "1"}, {"金额", "<", "100"}, {"", "=", ""}, {"", "=", ""}},
                               {"; delete from gdmx --", "and", "and"}),
                 forms::FormsError);
}

TEST_P(QueryConditionTest, FlatRowsLeaveThePrecedenceOfAndOverOrToTheDatabase) {
    ConditionBuilder builder(*connection, "gdmx");
    const std::vector<QueryRow> four{{"数量", ">", "5"}, {"品名", "=", "abc"}, {"单号", "=", "D5"}, {"金额", "<", "10"}};
    const std::vector<std::string> and_or_and{"and ", "or", "and "};

    // c0 and c1 or c2 and c3: (c0 and c1) or (c2 and c3), no parentheses made.
    auto flat = builder.build(four, and_or_and, RowJoin::Flat);
    EXPECT_EQ(flat.where.text.find('('), std::string::npos) << flat.where.text;
    EXPECT_EQ(flat.where.params.size(), 4u);
    EXPECT_EQ(matching(flat.where), "D1,D5");
    // Nested from the left the same rows are ( ( ( c0 and c1 ) or c2 ) and c3 ).
    EXPECT_EQ(matching(builder.build(four, and_or_and).where), "D5");

    // Rows 0 and 2 with row 1 empty: the joiner before row 2 is used, the one after row 0 is not.
    auto gap = builder.build({{"数量", ">", "5"}, {"", "=", ""}, {"品名", "=", "abc"}, {"", "=", ""}},
                             {"xor", "AND", "or"}, RowJoin::Flat);
    EXPECT_EQ(matching(gap.where), "D1");
    // Only the last row: its condition alone.
    auto last = builder.build({{"", "=", ""}, {"", "=", ""}, {"", "=", ""}, {"单号", "=", "D3"}}, {"?", "?", "?"},
                              RowJoin::Flat);
    EXPECT_EQ(last.where.text.rfind(" where   ", 0), 0u) << last.where.text;
    EXPECT_EQ(matching(last.where), "D3");

    EXPECT_THROW(builder.build(four, {"and", "or 1=1 or", "and"}, RowJoin::Flat), forms::FormsError);
}

TEST_P(QueryConditionTest, ARejectedValueDropsItsRowWithTheMessageAndTheOthersStillQuery) {
    ConditionBuilder builder(*connection, "gdmx");
    auto condition = builder.build(
        {{"品名", "%", "abc%"}, {"数量", "=", "12a"}, {"日期", ">=", "2004-13-01"}, {"单号", "<>", "D3"}},
        {"and ", "or", "and "});
    EXPECT_EQ(condition.mismatched, (std::vector<std::string>{"数量", "日期"}));
    EXPECT_EQ(matching(condition.where), "D1,D2");

    ui::ScopedScriptedMessages messages;
    report_mismatches(condition);
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text, "数量:字段的数据不符，查询/统计条件被忽略！");
    EXPECT_EQ(messages->shown[0].title, "软件信息");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
    EXPECT_EQ(messages->shown[1].text, "日期:字段的数据不符，查询/统计条件被忽略！");
}

TEST_P(QueryConditionTest, DefaultQueryRowsAreStoredAndPresetTheFieldLists) {
    // Malformed marks are "no preset"; of two fields marked 2 the later one wins.
    connection->execute("update gridoption set show_module='002' where tablename='gdmx' and fieldname in ('dh', 'pm')");
    connection->execute("update gridoption set show_module='2' where tablename='gdmx' and fieldname='sl'");
    connection->execute("update gridoption set show_module='20x' where tablename='gdmx' and fieldname='je'");
    connection->execute("update gridoption set show_module='  009' where tablename='gdmx' and fieldname='rq'");
    auto lists = query_field_lists(metadata::Layout::load(*connection, "gdmx"));
    EXPECT_EQ(lists.captions, (std::vector<std::string>{"单号", "品名", "数量", "金额", "日期", "序号"}));
    EXPECT_EQ(lists.presets, (std::array<std::string, 4>{"", "品名", "", ""}));

    // Row 1 gets 金额, row 3 日期; an empty row and an unknown caption change nothing.
    auto layout = metadata::Layout::load(*connection, "gdmx");
    EXPECT_EQ(store_default_query_rows(*connection, layout, {"金额", "", " 日期 ", "没有的项目"}), 2);
    auto stored = [&](const char* field) {
        return connection->scalar("select show_module from gridoption where tablename='gdmx' and fieldname=?", {field})
            .text();
    };
    EXPECT_EQ(trim(stored("je")), "201");
    EXPECT_EQ(trim(stored("rq")), "003");
    EXPECT_EQ(trim(stored("nr")), "");
    lists = query_field_lists(metadata::Layout::load(*connection, "gdmx"));
    EXPECT_EQ(lists.presets, (std::array<std::string, 4>{"金额", "品名", "日期", ""}));
}

TEST_P(QueryConditionTest, StatisticsListsGroupByEveryOtherFieldAndSumNumbersMarked20) {
    connection->execute("update gridoption set show_module='2' where tablename='gdmx' and fieldname='je'");
    auto lists = statistics_field_lists(metadata::Layout::load(*connection, "gdmx"));
    EXPECT_EQ(lists.group_by, (std::vector<std::string>{"单号", "品名", "日期", "序号"}));
    EXPECT_EQ(lists.sums, (std::vector<std::string>{"数量"}));
}

TEST(QueryFieldMarks, TheDefaultRowGoesToPositionThreeAndKeepsTheOthers) {
    struct Case {
        std::optional<std::string> before;
        int row;
        const char* after;
    };
    const Case cases[] = {
        {"0103", 2, "0123"},  // first, second and fourth kept
        {"20", 2, "202"},
        {" 01 ", 4, "014"},
        {"2", 2, "292"},      // a footer total stays one; position 2 marks nothing
        {"", 2, "092"},       // never "2", which would make a number field a footer total
        {std::nullopt, 1, "091"},
        {"00112345", 3, "00312345"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.before.value_or("NULL"));
        EXPECT_EQ(show_module_with_default_row(c.before, c.row), c.after);
        metadata::GridOptionRow row;
        row.show_module = show_module_with_default_row(c.before, c.row);
        row.fieldtype = "NUMERIC(18,2)";
        EXPECT_EQ(row.show_module_at(3), '0' + c.row);
        metadata::GridOptionRow old;
        old.show_module = c.before;
        old.fieldtype = "NUMERIC(18,2)";
        EXPECT_EQ(row.has_footer_total(), old.has_footer_total());
        EXPECT_EQ(row.in_select_list(), old.in_select_list());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryConditionTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
