#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "rules/field_rules.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::rules;
using morvantis::testing::add_rule;
using morvantis::testing::FakeField;
using morvantis::testing::FakeWindow;
using morvantis::testing::RulesTest;

namespace {

// A sales order header ("xsdj1") whose third field is the customer code,
// looked up in "khda" with the customer name as the following field; the
// first field is a pull field, the second has no lookup.
class FieldLookupsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The template's own customer table and rows give way to this one.
        replace_table({"khda",
                          {{"ID", db::ColumnType::identity()},
                           {"khbm", db::ColumnType::text(20)},
                           {"khmc", db::ColumnType::text(40)},
                           {"lb", db::ColumnType::text(20)}}});
        clear_rows({"xsdj1"});
        c().execute("insert into khda (khbm, khmc, lb) values ('K001', '甲公司', '零售')");
        c().execute("insert into khda (khbm, khmc, lb) values ('K002', '乙公司', '零售')");
        c().execute("insert into khda (khbm, khmc, lb) values ('X100', null, '批发')");
        c().execute("insert into khda (khbm, khmc, lb) values ('Y200', '丙公司', null)");
        const std::string list = "select khbm, khmc from khda order by khbm";
        const std::string typed = "select khbm, khmc from khda where khbm";
        add_rule(c(), {.xh = 1, .table = "xsdj1", .caption = "单号", .field = "dh", .xz = "#cgd"});
        add_rule(c(), {.xh = 2, .table = "xsdj1", .caption = "业务员", .field = "ywy"});
        add_rule(c(), {.xh = 3,
                       .table = "xsdj1",
                       .caption = "客户编码",
                       .field = "khbm",
                       .xz = "khda",
                       .xzfieldname = list,
                       .xzfieldname1 = typed});
        add_rule(
            c(),
            {.xh = 4, .table = "xsdj1", .caption = "客户名称", .field = "khmc", .xz = "khda", .xzfieldname = list});
        add_rule(c(), {.xh = 1, .table = "khda", .caption = "类别", .field = "lb"});
    }

    FakeWindow header() { return window({{"单号", ""}, {"业务员", ""}, {"客户编码", ""}, {"客户名称", ""}}); }

    void lookup(FakeWindow& w, int field, const std::string& mask) {
        messages->clear();
        last = show_outcome(
            apply_field_rules(rules_context(), w, nullptr, field, "xsdj1", w.fields[field - 1].caption, mask), w);
    }

    RuleOutcome last;  // of the last lookup
};

TEST_P(FieldLookupsTest, ThePickListFillsTheLookupFieldAndTheFollowingOnes) {
    auto w = header();
    w.pick_row = 1;
    lookup(w, 3, "00010");
    ASSERT_EQ(w.pick_lists.size(), 1u);
    EXPECT_EQ(w.pick_lists[0].lookup_field_index, 3);
    EXPECT_EQ(w.pick_lists[0].caption, "客户编码");
    EXPECT_EQ(w.pick_lists[0].rows.size(), 4u);
    EXPECT_EQ(last.lookup_field, 3);
    EXPECT_EQ(w.text(3), "K002");
    EXPECT_EQ(w.text(4), "乙公司");

    // Columns past the last field are dropped.
    auto last = header();
    last.pick_row = 0;
    lookup(last, 4, "00010");
    EXPECT_EQ(last.text(4), "K001");

    // Esc writes nothing.
    auto cancelled = header();
    lookup(cancelled, 3, "00010");
    EXPECT_EQ(cancelled.pick_lists.size(), 1u);
    EXPECT_TRUE(cancelled.writes.empty());
}

TEST_P(FieldLookupsTest, PullFieldsAndFieldsWithoutALookupOfferNothing) {
    auto w = header();
    lookup(w, 1, "00010");
    lookup(w, 2, "00010");
    EXPECT_TRUE(w.pick_lists.empty());
    EXPECT_EQ(last.lookup_field, 0);
    // An empty `xz` offers nothing either.
    c().execute("update gridoption set xz='' where gridcaption='客户编码'");
    lookup(w, 3, "00010");
    EXPECT_TRUE(w.pick_lists.empty());
}

TEST_P(FieldLookupsTest, TheValuesInUseAreListedOnceEach) {
    auto query = window({{"类别", ""}});
    query.pick_row = 0;
    messages->clear();
    last = show_outcome(apply_field_rules(rules_context(), query, nullptr, 1, "khda", "类别", "00020"), query);
    ASSERT_EQ(query.pick_lists.size(), 1u);
    auto& rows = query.pick_lists[0].rows;
    ASSERT_EQ(rows.size(), 3u);  // 零售 twice, 批发, null
    std::set<std::string> values;
    for (auto& row : rows) values.insert(row.at(0).is_null() ? "<null>" : row.at(0).text());
    EXPECT_EQ(values, (std::set<std::string>{"零售", "批发", "<null>"}));
    auto result = c().query(query.pick_lists[0].select);
    EXPECT_EQ(result.columns.at(0).name, "类别");  // under the caption
    EXPECT_EQ(last.lookup_field, 1);
}

TEST_P(FieldLookupsTest, TypedTextIsCompletedByExactMatchThenByPattern) {
    // Exact: fills from the row at once, no list; a null leaves its field alone.
    auto exact = header();
    exact.fields[2].text = " K001 ";
    lookup(exact, 3, "0003000");
    EXPECT_TRUE(exact.pick_lists.empty());
    EXPECT_EQ(exact.text(3), "K001");
    EXPECT_EQ(exact.text(4), "甲公司");
    auto null_name = header();
    null_name.fields[2].text = "X100";
    null_name.fields[3].text = "keep";
    lookup(null_name, 3, "0003000");
    EXPECT_EQ(null_name.text(4), "keep");

    // Contained in two rows: the list shows both.
    auto partial = header();
    partial.fields[2].text = "K00";
    partial.pick_row = 1;
    lookup(partial, 3, "0003000");
    ASSERT_EQ(partial.pick_lists.size(), 1u);
    EXPECT_EQ(partial.pick_lists[0].rows.size(), 2u);
    EXPECT_EQ(partial.text(4), "乙公司");
    // One row contained still goes through the list.
    auto single = header();
    single.fields[2].text = "200";
    lookup(single, 3, "0003000");
    ASSERT_EQ(single.pick_lists.size(), 1u);
    EXPECT_EQ(single.pick_lists[0].rows.size(), 1u);

    // Pattern characters keep their meaning; the text is bound, not joined.
    auto pattern = header();
    pattern.fields[2].text = "K_0";
    lookup(pattern, 3, "0003000");
    ASSERT_EQ(pattern.pick_lists.size(), 1u);
    EXPECT_EQ(pattern.pick_lists[0].rows.size(), 2u);

    // Empty text: every row with a key.
    auto empty = header();
    lookup(empty, 3, "0003000");
    ASSERT_EQ(empty.pick_lists.size(), 1u);
    EXPECT_EQ(empty.pick_lists[0].rows.size(), 4u);
}

TEST_P(FieldLookupsTest, TypedTextFoundNowhereIsReportedAndKept) {
    for (const char* typed : {"ZZZ", "K'001", "x') or ('1'='1"}) {
        SCOPED_TRACE(typed);
        auto w = header();
        w.fields[2].text = typed;
        lookup(w, 3, "0003000");
        EXPECT_EQ(messages->texts(), std::vector<std::string>{"输入错误，请查正再输入。"});
        EXPECT_EQ(messages->shown.front().flavour, RuleMessage::Flavour::Plain);
        EXPECT_TRUE(w.pick_lists.empty());
        EXPECT_EQ(w.text(3), typed);
        EXPECT_TRUE(last.passed);
        EXPECT_EQ(last.lookup_field, 3);
    }
    // Without a typing query nothing more happens.
    auto w = header();
    w.fields[3].text = "甲";
    lookup(w, 4, "0003000");
    EXPECT_TRUE(messages->texts().empty());
    EXPECT_EQ(last.lookup_field, 4);
}

// A field typed in and left without Enter: what Enter fills for a text that
// names a row exactly, and nothing else (no list, no message).
TEST_P(FieldLookupsTest, LeavingATypedFieldFillsWhatEnterWouldForAnExactMatchAlone) {
    auto exact = header();
    exact.fields[2].text = " k001 ";
    lookup(exact, 3, masks::kLeaveLookup);
    EXPECT_EQ(exact.text(3), "K001");
    EXPECT_EQ(exact.text(4), "甲公司");
    EXPECT_EQ(last.lookup_field, 3);
    for (const char* typed : {"K00", "ZZZ", ""}) {
        SCOPED_TRACE(typed);
        auto w = header();
        w.fields[2].text = typed;
        lookup(w, 3, masks::kLeaveLookup);
        EXPECT_TRUE(w.pick_lists.empty());
        EXPECT_TRUE(messages->texts().empty());
        EXPECT_TRUE(w.writes.empty());
        EXPECT_TRUE(last.passed);
    }
}

// A code that names no row leaves no name beside it: the name field (the
// field after the code, without a lookup of its own) of an earlier code is
// emptied, whether the code was left or Enter pressed in it; a pick from
// Enter's list names it again. A field after it with a lookup of its own is
// no name and keeps its text.
TEST_P(FieldLookupsTest, ACodeThatNamesNoRowLeavesItsNameFieldEmpty) {
    add_rule(c(), {.xh = 1,
                   .table = "jsd1",
                   .caption = "客户编码",
                   .field = "khbm",
                   .xz = "khda",
                   .xzfieldname = "select khbm, khmc from khda order by khbm",
                   .xzfieldname1 = "select khbm, khmc from khda where khbm"});
    add_rule(c(), {.xh = 2, .table = "jsd1", .caption = "客户名称", .field = "khmc"});
    struct Case {
        const char* typed;
        const char* mask;
        std::optional<int> pick;  // the row picked from Enter's list
        const char* code;         // what the two fields show then
        const char* name;
    };
    const Case cases[] = {
        {"K001K001", masks::kLeaveLookup, {}, "K001K001", ""}, {"", masks::kLeaveLookup, {}, "", ""},
        {"K002", masks::kLeaveLookup, {}, "K002", "乙公司"},   {"ZZZ", "0003000", {}, "ZZZ", ""},
        {"K00", "0003000", {}, "K00", ""},                     {"K00", "0003000", 1, "K002", "乙公司"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.typed) + " " + one.mask);
        auto w = window({{"客户编码", one.typed}, {"客户名称", "甲公司"}});
        w.pick_row = one.pick;
        messages->clear();
        show_outcome(apply_field_rules(rules_context(), w, nullptr, 1, "jsd1", "客户编码", one.mask), w);
        EXPECT_EQ(w.text(1), one.code);
        EXPECT_EQ(w.text(2), one.name);
    }
    // The sales header's 客户名称 has a lookup of its own: kept.
    auto kept = header();
    kept.fields[2].text = "ZZZ";
    kept.fields[3].text = "甲公司";
    lookup(kept, 3, masks::kLeaveLookup);
    EXPECT_EQ(kept.text(4), "甲公司");
}

TEST_P(FieldLookupsTest, AFaultyLookupSelectIsReportedWithoutAWindow) {
    c().execute("update gridoption set xzfieldname='select nosuch from nowhere' where gridcaption='客户编码'");
    auto w = header();
    lookup(w, 3, "00010");
    ASSERT_EQ(messages->texts().size(), 1u);
    EXPECT_NE(messages->texts().front().find("客户编码"), std::string::npos);
    EXPECT_TRUE(w.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldLookupsTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

// The template's own header rows of the documents: Enter in 结算方式 and in
// 部门 completes the typed text as Enter in 仓库 completes the warehouse: a
// whole value fills the field at once, part of one offers the values that
// contain it, an empty field every value.
class TemplateLookupsTest : public RulesTest {
protected:
    // Enter in the template's header field `caption` of `table` holding
    // `typed`: the first column of the rows its pick list offers.
    std::vector<std::string> offered(const std::string& table, const std::string& caption, const std::string& typed) {
        std::vector<FakeField> fields;
        int field = 0;
        for (auto& row : c().query("select gridcaption from gridoption where tablename=? order by xh", {table}).rows) {
            fields.push_back({row.at(0).text(), ""});
            if (fields.back().caption == caption) field = static_cast<int>(fields.size());
        }
        if (field == 0) return {"<no field " + caption + ">"};
        auto w = window(fields);
        w.fields[field - 1].text = typed;
        show_outcome(apply_field_rules(rules_context(), w, nullptr, field, table, caption, "0003000"), w);
        std::vector<std::string> texts;
        for (auto& call : w.pick_lists)
            for (auto& row : call.rows) texts.push_back(trim(row.at(0).text()));
        return texts;
    }
};

// 收款单 and 付款单 saved with the partner and both accounts typed and left
// without their lookups: each empty name is the one Enter in its code's
// field would have filled; a name given, or a code naming nothing exactly,
// stays as it is.
TEST_P(TemplateLookupsTest, ARegisterRowSavedWithCodesTakesTheirNames) {
    c().execute("insert into khda (lb, khbm, khmc) values ('批发', 'K001', '东城商行')");
    c().execute("insert into gysda (gysbm, gysmc) values ('G001', '东方建材')");
    struct Case {
        const char* table;
        std::map<std::string, std::string> typed;
        std::map<std::string, std::string> saved;  // the names after the fill
    };
    const Case cases[] = {
        {"skd",
         {{"客户编码", "K001"}, {"收款科目", "101"}, {"对方科目", "113"}},
         {{"客户名称", "东城商行"}, {"科目名称", "现金"}, {"对方科目名称", "应收帐款"}}},
        {"fkd",
         {{"供应商编码", "g001"}, {"付款科目", " 102001 "}, {"对方科目", "202"}, {"对方科目名称", "应付款"}},
         {{"供应商名称", "东方建材"}, {"科目名称", "工商银行"}, {"对方科目名称", "应付款"}}},
        {"skd",
         {{"客户编码", "K00"}, {"收款科目", "1"}, {"对方科目", "999"}},
         {{"客户名称", ""}, {"科目名称", ""}, {"对方科目名称", ""}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.table);
        std::vector<FakeField> fields;
        for (auto& row : c().query("select gridcaption from gridoption where tablename=? order by xh", {k.table}).rows) {
            const std::string caption = trim(row.at(0).text());
            auto typed = k.typed.find(caption);
            fields.push_back({caption, typed == k.typed.end() ? "" : typed->second});
        }
        auto w = window(fields);
        messages->clear();
        show_outcome(fill_names_of_typed_codes(rules_context(), w, k.table), w);
        EXPECT_TRUE(messages->shown.empty());
        std::map<std::string, std::string> saved;
        for (auto& field : w.fields)
            if (k.saved.count(field.caption)) saved[field.caption] = field.text;
        EXPECT_EQ(saved, k.saved);
        // The codes stay as typed.
        for (auto& field : w.fields) {
            if (auto typed = k.typed.find(field.caption); typed != k.typed.end()) {
                EXPECT_EQ(field.text, typed->second);
            }
        }
    }
}

struct TemplateLookup {
    const char* table;
    const char* caption;
    const char* whole;
    const char* part;
    std::vector<std::string> among_all;  // offered to an empty field
};

TEST_P(TemplateLookupsTest, EnterInALookupFieldCompletesItFromItsList) {
    c().execute("insert into bmda (bmbm, BMMC) values ('01', '零售部')");
    c().execute("insert into bmda (bmbm, BMMC) values ('02', '工程部')");
    const TemplateLookup cases[] = {
        {"JCD1", "结算方式", "银行存款", "银行", {"现金", "银行存款"}},
        {"CCD1", "结算方式", "银行存款", "银行", {"现金", "银行存款"}},
        {"CCD1", "部门", "零售部", "零售", {"零售部", "工程部"}},
        {"xsdj1", "部门", "工程部", "工程", {"零售部", "工程部"}},
    };
    for (const TemplateLookup& lookup : cases) {
        SCOPED_TRACE(std::string(lookup.table) + " " + lookup.caption);
        std::vector<FakeField> fields;
        int field = 0;
        for (auto& row :
             c().query("select gridcaption from gridoption where tablename=? order by xh", {lookup.table}).rows) {
            fields.push_back({row.at(0).text(), ""});
            if (fields.back().caption == lookup.caption) field = static_cast<int>(fields.size());
        }
        ASSERT_GT(field, 0);
        auto enter = [&](const std::string& typed) {
            auto w = window(fields);
            w.fields[field - 1].text = typed;
            messages->clear();
            show_outcome(apply_field_rules(rules_context(), w, nullptr, field, lookup.table, lookup.caption, "0003000"),
                         w);
            EXPECT_TRUE(messages->shown.empty());
            return w;
        };

        auto whole = enter(lookup.whole);
        EXPECT_TRUE(whole.pick_lists.empty());
        EXPECT_EQ(whole.text(field), lookup.whole);

        auto part = enter(lookup.part);
        ASSERT_EQ(part.pick_lists.size(), 1u);
        EXPECT_EQ(part.pick_lists[0].caption, lookup.caption);
        ASSERT_FALSE(part.pick_lists[0].rows.empty());
        for (auto& row : part.pick_lists[0].rows) EXPECT_NE(row.at(0).text().find(lookup.part), std::string::npos);

        auto empty = enter("");
        ASSERT_EQ(empty.pick_lists.size(), 1u);
        std::vector<std::string> offered;
        for (auto& row : empty.pick_lists[0].rows) offered.push_back(row.at(0).text());
        for (const std::string& value : lookup.among_all)
            EXPECT_NE(std::find(offered.begin(), offered.end(), value), offered.end()) << value;
    }
}

// Rows written again after they were entered (an account's opening balance,
// a voucher template) keep their place in the lists Enter offers: the order
// the rows were entered in, where the server on its own would show them last.
TEST_P(TemplateLookupsTest, TypedListsShowTheRowsInTheOrderTheyWereEntered) {
    c().execute("update km_code1 set x1 = 100, x2 = 100 where CCODE in ('101', '102001', '113')");
    c().execute("update jzpzgs set jf = jf where form_name = '收款单' and djlb in ('现金', '银行存款')");
    // The first column of a select, each value once, where it first stands.
    auto entered = [&](const std::string& sql) {
        std::vector<std::string> texts;
        for (auto& row : c().query(sql).rows) {
            std::string text = trim(row.at(0).text());
            if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
        }
        return texts;
    };
    struct Case {
        const char* table;
        const char* caption;
        const char* typed;
        const char* in_entry_order;
    };
    const Case cases[] = {
        {"skd", "对方科目", "", "select CCODE from km_code1 order by ID"},
        {"skd", "对方科目", "1", "select CCODE from km_code1 where CCODE like '%1%' order by ID"},
        {"fkd", "付款科目", "10", "select CCODE from km_code1 where CCODE like '%10%' order by ID"},
        {"CCD1", "结算方式", "", "select djlb from jzpzgs where form_name = '收款单' order by ID"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.table) + " " + k.caption + " '" + k.typed + "'");
        auto expected = entered(k.in_entry_order);
        ASSERT_GT(expected.size(), 1u);
        EXPECT_EQ(offered(k.table, k.caption, k.typed), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TemplateLookupsTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
