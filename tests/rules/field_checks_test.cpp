#include <gtest/gtest.h>

#include <map>

#include "platform/db/paged_recordset.h"
#include "rules/field_rules.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::rules;
using morvantis::testing::add_rule;
using morvantis::testing::FakeField;
using morvantis::testing::FakeWindow;
using morvantis::testing::RuleRow;
using morvantis::testing::RulesTest;

namespace {

// The record a window edits, as its data control would hand it over.
class FakeRecord : public RecordAccess {
public:
    explicit FakeRecord(std::map<std::string, db::Value> values) : values_(std::move(values)) {}
    std::optional<db::Value> current_value(std::string_view column) override {
        for (auto& [name, value] : values_)
            if (iequals(name, column)) return value;
        return std::nullopt;
    }

private:
    std::map<std::string, db::Value> values_;
};

// The customer list "khda" with its rule rows: a required, unique code of
// fixed length 4, a name, a unique quantity, a unique date and a category
// whose type is written in lower case.
class FieldChecksTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The template's own customer table and rows give way to this one.
        replace_table({"khda",
                          {{"ID", db::ColumnType::identity()},
                           {"khbm", db::ColumnType::text(20)},
                           {"khmc", db::ColumnType::text(40)},
                           {"sl", db::ColumnType::decimal(18, 2)},
                           {"rq", db::ColumnType::date()},
                           {"lb", db::ColumnType::text(20)}}});
        add_rule(c(), {.xh = 1,
                       .table = "khda",
                       .caption = "客户编码",
                       .field = "khbm",
                       .appnull = true,
                       .onlyone = true,
                       .bmlength = 4});
        add_rule(c(), {.xh = 2, .table = "khda", .caption = "客户名称", .field = "khmc", .type = "VARCHAR(40)"});
        add_rule(
            c(),
            {.xh = 3, .table = "khda", .caption = "数量", .field = "sl", .type = "NUMERIC(18,2)", .onlyone = true});
        add_rule(c(),
                 {.xh = 4, .table = "khda", .caption = "日期", .field = "rq", .type = "DATETIME", .onlyone = true});
        add_rule(c(),
                 {.xh = 5, .table = "khda", .caption = "类别", .field = "lb", .type = "varchar(20)", .onlyone = true});
        insert("0001", "甲公司", "5", "2024-01-02", "零售");
        insert("0002", "乙公司", "7.5", "2024-01-03", "批发");
        insert("", "", "", "", "");
    }

    void insert(const std::string& code, const std::string& name, const std::string& quantity, const std::string& date,
                const std::string& category) {
        auto value = [](const std::string& t) { return t.empty() ? db::Value() : db::Value(t); };
        c().execute(
            "insert into khda (khbm, khmc, sl, rq, lb) values (?, ?, ?, ?, ?)",
            {code, name, quantity.empty() ? db::Value() : db::Value(Decimal::from(quantity)), value(date), category});
    }

    FakeWindow form(const std::string& code = "0003", const std::string& name = "丙公司",
                    const std::string& quantity = "9", const std::string& date = "2024-03-05",
                    const std::string& category = "零售") {
        return window({{"客户编码", code}, {"客户名称", name}, {"数量", quantity}, {"日期", date}, {"类别", category}});
    }

    // Runs one field under a mask and returns the messages it showed.
    std::vector<std::string> run(FakeWindow& w, int field, const std::string& mask, RecordAccess* record = nullptr) {
        messages->clear();
        last = show_outcome(apply_field_rules(rules_context(), w, record, field, "khda", w.fields[field - 1].caption, mask),
                     w);
        return messages->texts();
    }

    RuleOutcome last;  // of the last call
};

TEST_P(FieldChecksTest, EachCheckReportsItsMessageAndEndsTheCall) {
    struct Case {
        int field;
        const char* text;
        const char* mask;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {1, "", "1", "客户编码不能为空!"},
        {1, "   ", "10000000", "客户编码不能为空!"},
        {2, "", "1", nullptr},  // not required
        {3, "abc", "01", "数量为数值型字段,请确认输入数字!"},
        {3, "", "01", "数量为数值型字段,请确认输入数字!"},  // empty is no number even when not required
        {3, "1e3", "01", "数量为数值型字段,请确认输入数字!"},
        {3, "-12.50", "01", nullptr},
        {3, " 7 ", "01", nullptr},
        {3, ".5", "01", nullptr},
        {4, "2024-13-01", "01", "日期为日期型字段,请确认正确的日期!"},
        {4, "24-3-5", "01", "日期为日期型字段,请确认正确的日期!"},
        {4, "", "01", "日期为日期型字段,请确认正确的日期!"},
        {4, "2024-02-29", "01", nullptr},
        {4, "2024-3-5", "01", nullptr},
        {4, "2024/03/05", "01", nullptr},
        {5, "abc", "01", nullptr},  // lower-case type: no type rules
        {1, "12 ", "00000001", "客户编码为固定长度的项目,请确认正确的输入!"},
        {1, "", "00000001", "客户编码为固定长度的项目,请确认正确的输入!"},
        {1, " 1234 ", "00000001", nullptr},
        {1, "12", "11300", nullptr},  // the mask ends before the fixed length
        {1, "", "0", nullptr},
        {1, "", "", nullptr},
        {1, "", "9", nullptr},  // a digit the rule does not know
        {1, "", "00000000", nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " '" + c.text + "' " + c.mask);
        auto w = form();
        w.fields[c.field - 1].text = c.text;
        auto shown = run(w, c.field, c.mask);
        if (c.message) {
            ASSERT_EQ(shown, std::vector<std::string>{c.message});
            EXPECT_EQ(messages->shown.front().flavour, RuleMessage::Flavour::Information);
            EXPECT_FALSE(last.passed);
            EXPECT_EQ(w.focused, c.field - 1);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_TRUE(last.passed);
        }
        EXPECT_EQ(w.fields[c.field - 1].text, c.text);  // a check never changes the text
    }
}

TEST_P(FieldChecksTest, AFailureSkipsTheLaterPositionsOfThatField) {
    c().execute("update gridoption set mr_data='#WORKNAME', appreadonly=1 where gridcaption='客户编码'");
    auto w = form("");
    run(w, 1, "100011");
    EXPECT_EQ(w.text(1), "");  // no default written
    EXPECT_TRUE(w.fields[0].enabled);
    run(w, 1, "000011");
    EXPECT_EQ(w.text(1), "张三");
    EXPECT_FALSE(w.fields[0].enabled);

    // A disabled field does not take the focus when it fails.
    w.fields[0].text = "";
    w.focused = -1;
    run(w, 1, "1");
    EXPECT_FALSE(last.passed);
    EXPECT_EQ(w.focused, -1);
}

TEST_P(FieldChecksTest, AValidationPassChecksEveryVisibleFieldAndFocusesTheLastFailure) {
    c().execute("update gridoption set appnull=1 where gridcaption='客户名称'");
    auto w = form("", "");
    w.fields.push_back({"隐藏", "", true, false});
    EXPECT_FALSE(show_outcome(run_validation_pass(rules_context(), w, nullptr, "khda", "11100011"), w).passed);
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"客户编码不能为空!", "客户名称不能为空!"}));
    EXPECT_EQ(w.focused, 1);

    auto good = form();
    EXPECT_TRUE(show_outcome(run_validation_pass(rules_context(), good, nullptr, "khda", "11100011"), good).passed);
    // A limit of fields, as the add window passes 22.
    messages->clear();
    EXPECT_TRUE(show_outcome(run_validation_pass(rules_context(), w, nullptr, "khda", "1", 0), w).passed);
    EXPECT_TRUE(messages->texts().empty());
}

TEST_P(FieldChecksTest, TheRuleRowIsFoundByTrimmedCaptionAndTheLowestXh) {
    auto w = form("");
    messages->clear();
    show_outcome(apply_field_rules(rules_context(), w, nullptr, 1, "khda  ", "  客户编码 ", "1"), w);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"客户编码不能为空!"});

    // A second row of the same caption with a higher xh does not govern.
    add_rule(c(), {.xh = 9, .table = "khda", .caption = "客户名称", .field = "khmc", .appnull = true});
    EXPECT_TRUE(run(w, 2, "1").empty());
    // The row is read afresh on every call.
    c().execute("update gridoption set appnull=1 where gridcaption='客户名称' and xh=2");
    w.fields[1].text = "";
    EXPECT_EQ(run(w, 2, "1"), std::vector<std::string>{"客户名称不能为空!"});
    // No row: nothing, whatever the mask.
    auto other = window({{"无此字段", ""}});
    EXPECT_TRUE(run(other, 1, "11111111").empty());
    EXPECT_TRUE(last.passed);
}

TEST_P(FieldChecksTest, UniqueValuesInTheirThreeVariants) {
    struct Case {
        int field;
        const char* text;
        const char* mask;
        std::map<std::string, db::Value> record;  // the edited record's stored values
        bool repeats;
    };
    const Case cases[] = {
        // Adding.
        {1, "0001", "001", {}, true},
        {1, "0001 ", "001", {}, true},
        {1, "0003", "001", {}, false},
        {1, "", "001", {}, false},  // empty never repeats, though a row is empty
        {3, "5", "001", {}, true},
        {3, "5.00", "001", {}, true},
        {3, "6", "001", {}, false},
        {4, "2024-01-02", "001", {}, false},  // dates never take part
        {5, "零售", "001", {}, false},        // nor do lower-case types
        {1, "O'Brien", "001", {}, false},     // a quote is only a character
        // Modifying a list record: its stored value is read by caption.
        {1, "0001", "002", {{"客户编码", "0001"}}, false},
        {1, "0002", "002", {{"客户编码", "0001"}}, true},
        {3, "5", "002", {{"数量", Decimal::from("5.00")}}, false},
        {3, "7.5", "002", {{"数量", Decimal::from("5.00")}}, true},
        // Saving a document header: by field name.
        {1, "0001", "003", {{"khbm", "0001"}}, false},
        {1, "0002", "003", {{"khbm", "0001"}}, true},
        {1, "0001", "003", {{"客户编码", "0001"}}, true},  // the header record has no caption columns
        // Adding applied to a record already stored finds the record itself.
        {1, "0001", "001", {{"客户编码", "0001"}}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " '" + c.text + "' " + c.mask);
        auto w = form();
        w.fields[c.field - 1].text = c.text;
        FakeRecord record(c.record);
        auto shown = run(w, c.field, c.mask, &record);
        if (c.repeats)
            EXPECT_EQ(shown, std::vector<std::string>{w.fields[c.field - 1].caption + "已经存在!"});
        else
            EXPECT_TRUE(shown.empty());
    }
}

TEST_P(FieldChecksTest, ARuleWhoseQueryFailsStopsTheSave) {
    c().execute("update gridoption set fieldname='nosuch' where gridcaption='客户编码'");
    auto w = form();
    auto shown = run(w, 1, "001");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("客户编码"), std::string::npos);
    EXPECT_FALSE(last.passed);
}

class CompositeKeyTest : public FieldChecksTest {
protected:
    std::vector<std::string> check(FakeWindow& w, const std::string& mode, RecordAccess* record = nullptr) {
        messages->clear();
        last = show_outcome(check_composite_unique(rules_context(), w, record, "khda", mode), w);
        return messages->texts();
    }
};

TEST_P(CompositeKeyTest, TheKeyFieldsTogetherMustNotRepeat) {
    c().execute("update gridoption set someonly='0102' where xh=1 and tablename='khda'");
    const std::vector<std::string> repeat{"编码复合性查询重复错误."};

    auto both = form("0001", "甲公司");
    EXPECT_EQ(check(both, "001"), repeat);
    EXPECT_FALSE(last.passed);
    EXPECT_EQ(messages->shown.front().flavour, RuleMessage::Flavour::Plain);

    auto one = form("0001", "乙公司");
    EXPECT_TRUE(check(one, "001").empty());
    EXPECT_TRUE(last.passed);

    // The same key on two rows: one message at most.
    c().execute("update gridoption set someonly='0102' where xh=2 and tablename='khda'");
    EXPECT_EQ(check(both, "001"), repeat);
    // Other modes check nothing.
    EXPECT_TRUE(check(both, "000").empty());
    EXPECT_TRUE(check(both, "003").empty());
}

TEST_P(CompositeKeyTest, EachKeyRowIsCheckedOnItsOwn) {
    // Two keys: code with name, and code with quantity. The stored record
    // 0001 / 甲公司 / 5 repeats the second key only.
    c().execute("update gridoption set someonly='0102' where xh=1 and tablename='khda'");
    c().execute("update gridoption set someonly='1 3 ' where xh=3 and tablename='khda'");
    auto w = form("0001", "丁公司", "5");
    EXPECT_EQ(check(w, "001"), std::vector<std::string>{"编码复合性查询重复错误."});
    auto neither = form("0001", "丁公司", "6");
    EXPECT_TRUE(check(neither, "001").empty());
    // A piece that is no number, or names no field, adds nothing.
    c().execute("update gridoption set someonly='xx0109' where xh=1 and tablename='khda'");
    c().execute("update gridoption set someonly=null where xh=3 and tablename='khda'");
    auto code_only = form("0001", "丁公司", "6");
    EXPECT_EQ(check(code_only, "001"), std::vector<std::string>{"编码复合性查询重复错误."});
}

TEST_P(CompositeKeyTest, AModifyComparesWithTheOtherRecords) {
    c().execute("update gridoption set someonly='0102' where xh=1 and tablename='khda'");
    db::PagedRecordset list;
    list.open(c(), "select khbm as 客户编码, khmc as 客户名称, ID from khda order by ID");
    list.move_first();  // 0001 / 甲公司
    PagedRecordAccess record(list);

    auto unchanged = form("0001", "甲公司");
    EXPECT_TRUE(check(unchanged, "002", &record).empty());
    auto taken = form("0002", "乙公司");
    EXPECT_EQ(check(taken, "002", &record), std::vector<std::string>{"编码复合性查询重复错误."});

    // Without the key column the stored key tells the record from the others.
    db::PagedRecordset no_id;
    no_id.open(c(), "select khbm as 客户编码, khmc as 客户名称 from khda where khbm='0001'");
    PagedRecordAccess by_key(no_id);
    EXPECT_TRUE(check(unchanged, "002", &by_key).empty());
    EXPECT_EQ(check(taken, "002", &by_key), std::vector<std::string>{"编码复合性查询重复错误."});
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldChecksTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, CompositeKeyTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
