// The rate add window without its widgets: the save of a rate over the
// goods items of its brand and model (the rate mask, no composite key, the
// price-list writer and its refusals), and the goods fill of Enter in 型号.
#include <gtest/gtest.h>

#include "basedata/windows/price_list.h"
#include "forms/add_modify_actions.h"
#include "forms/list_source.h"
#include "forms/rate_add.h"
#include "forms/windows/rules_window_test.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"

namespace morvantis::testing {
namespace {

using forms::AddModifyLayout;

// Runs the add window's save and its goods fill on a FakeWindow against a real database. For a
// save, texts are laid over the fields of a layout by position, then the return value, the
// recorded messages and the rows in gysfll are checked together. What a save should store follows
// from the goods rows seeded in SetUp, two of 恒远 and one of 雅石. The fill test skips layouts and
// hands its own captions to the fill, then reads the fields back.
class RateAddTest : public RulesWindowTest {
protected:
    void SetUp() override {
        RulesWindowTest::SetUp();
        add_goods("HY8001", "恒远");
        add_goods("HY8002", "恒远");
        add_goods("YS2101", "雅石");
    }
    void add_goods(const std::string& xh, const std::string& pp) {
        c().execute("insert into spda (xh, pp, sj) values (?, ?, 0)", {xh, pp});
    }
    // The list must be open before the save, because save_add_form takes it as an argument and the
    // first test reads its row count afterwards.
    std::unique_ptr<ui::DataControl> open_list(const std::string& table) {
        auto list = std::make_unique<ui::DataControl>();
        forms::open_data_control(*list, context, forms::build_grid_select(context, table, "1"));
        return list;
    }
    // Texts pair with layout fields by index. A list shorter than the layout leaves the remaining
    // fields empty, and texts beyond the last field are dropped without notice.
    FakeWindow form_for(const AddModifyLayout& layout, const std::vector<std::string>& texts) {
        std::vector<FakeField> fields;
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            fields.push_back({layout.fields[i].caption, i < texts.size() ? texts[i] : ""});
        return window(fields);
    }
    // Differs from the generic save only in the last argument, the rate variant; the mask test
    // calls save_add_form without it to show the contrast.
    bool save_rate(FakeWindow& form, const AddModifyLayout& layout, ui::DataControl& list) {
        return forms::save_add_form(context, form, layout, list, basedata::insert_price_list_rows,
                                    forms::rate_add_variant());
    }
    // A value that does not convert to an integer gives -1, which no expected count equals, so it
    // cannot pass for an empty table.
    std::int64_t count(const std::string& sql) { return c().scalar(sql).decimal_or_zero().to_int64().value_or(-1); }
};

TEST_P(RateAddTest, StoresOneRateRowPerGoodsItemOfTheBrandAndModel) {
    AddModifyLayout layout = forms::add_modify_layout(c(), "gysfll");
    // The texts below go in by position, so a layout with fields added or moved would put brand
    // and model in the wrong places; the test stops here instead.
    ASSERT_EQ(layout.fields.size(), 10u);
    ASSERT_EQ(layout.fields[5].key, "品牌");
    ASSERT_EQ(layout.fields[6].key, "型号");

    struct Case {
        std::string brand, model;
        std::vector<std::string> stored;  // "brand/model" of the rows stored
        std::string message;
    };
    // An empty brand or model does not narrow the match, but both empty is refused. When both are
    // given, one goods item must have both: 恒远 and YS2101 each exist, yet no item joins them, so
    // nothing is stored.
    const std::vector<Case> cases = {
        {"恒远", "", {"恒远/HY8001", "恒远/HY8002"}, forms::kRecordSavedMessage},
        {"", "YS2101", {"雅石/YS2101"}, forms::kRecordSavedMessage},
        {"恒远", "HY8002", {"恒远/HY8002"}, forms::kRecordSavedMessage},
        {"", "", {}, basedata::kNoBrandOrModelMessage},
        {"森本", "", {}, basedata::kNoGoodsMatchedMessage},
        {"恒远", "YS2101", {}, basedata::kNoGoodsMatchedMessage},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.brand + "|" + k.model);
        messages->clear();
        c().execute("delete from gysfll");
        // Opened after the delete, so the list starts with no rows and the count checked at the
        // end can come only from this save.
        auto list = open_list("gysfll");
        // Some texts are typed unlike their stored form: 2024-1-1 must come back as 2024-01-01,
        // and " G01 " without its blanks.
        auto form = form_for(layout, {"2024-1-1", "2024-6-30", "", " G01 ", "甲供应商", k.brand, k.model, "0",
                                      "9999.99", "0.015"});
        EXPECT_EQ(save_rate(form, layout, *list), !k.stored.empty());
        EXPECT_EQ(messages->texts(), std::vector<std::string>{k.message});
        auto rows = c().query("select pp, xh, rq1, rq2, dq, gysbm, gysmc, jhje1, jhje2, fdl from gysfll "
                              "order by pp, xh").rows;
        std::vector<std::string> got;
        for (auto& r : rows) {
            got.push_back(r[0].text() + "/" + r[1].text());
            EXPECT_EQ(r[2].text(), "2024-01-01");
            EXPECT_EQ(r[3].text(), "2024-06-30");
            EXPECT_EQ(r[4].text(), "");
            EXPECT_EQ(r[5].text(), "G01");
            EXPECT_EQ(r[6].text(), "甲供应商");
            // Amounts are compared at a fixed number of decimals, so trailing zeros an engine adds
            // or drops do not matter.
            EXPECT_EQ(r[7].decimal()->fixed(2), "0.00");
            EXPECT_EQ(r[8].decimal()->fixed(2), "9999.99");
            EXPECT_EQ(r[9].decimal()->fixed(4), "0.0150");
        }
        // For a refused case both sides are empty, which also proves that the refusal stored
        // nothing.
        EXPECT_EQ(got, k.stored);
        EXPECT_EQ(list->recordset().fetched_count(), static_cast<int>(k.stored.size()));
    }
}

TEST_P(RateAddTest, ChecksWithTheRateMaskAndNoCompositeKey) {
    // A composite key on the partner and brand, and a fixed-length code:
    // the generic add refuses both, the rate add checks neither.
    c().execute("update gridoption set someonly='0406' where tablename='gysfll' and fieldname='gysbm'");
    c().execute("update gridoption set bmlength=5 where tablename='gysfll' and fieldname='gysbm'");
    // Shares G01 and 雅石 with the texts typed below, which is what the composite key trips on. G01
    // also has three characters where bmlength now asks for five.
    c().execute("insert into gysfll (gysbm, gysmc, pp, xh) values ('G01', '甲供应商', '雅石', 'YS2101')");
    AddModifyLayout layout = forms::add_modify_layout(c(), "gysfll");
    auto list = open_list("gysfll");
    const std::vector<std::string> texts = {"2024-01-01", "2024-12-31", "华东", "G01", "甲供应商", "雅石", "",
                                            "0", "100", "0.02"};

    auto generic = form_for(layout, texts);
    EXPECT_FALSE(forms::save_add_form(context, generic, layout, *list, basedata::insert_price_list_rows));
    // Both refusals come from one save, so the failed length check does not end the checking.
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{"供应商编码为固定长度的项目,请确认正确的输入!", "编码复合性查询重复错误."}));

    messages->clear();
    auto rate = form_for(layout, texts);
    EXPECT_TRUE(save_rate(rate, layout, *list));
    // The row inserted above plus one for YS2101, the only 雅石 item; the same partner, brand and
    // model now stand twice.
    EXPECT_EQ(count("select count(*) from gysfll"), 2);

    // The checks the mask keeps: required fields and types refuse, nothing stored.
    messages->clear();
    // Two faults at once, an empty end date and letters in an amount; the empty region and model
    // draw no message.
    auto wrong = form_for(layout, {"2024-01-01", "", "", "G01", "甲供应商", "雅石", "", "abc", "100", "0.02"});
    EXPECT_FALSE(save_rate(wrong, layout, *list));
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{"结束日期不能为空!", "进货金额下限为数值型字段,请确认输入数字!"}));
    EXPECT_EQ(count("select count(*) from gysfll"), 2);
}

TEST_P(RateAddTest, EnterInTheModelFieldFillsTheGoodsItemAndItsStockInTheWarehouse) {
    c().execute("update spda set gg='800x800', dw='片', gys='恒远陶瓷', kcsx=500 where xh='HY8001'");
    c().execute("insert into spdamx (ck, xh, pp, xysl, xydj) values ('总仓', 'HY8001', '恒远', 400, 38.5)");
    // The null price here must reach the form as 0, while the quantity of 60 is still filled.
    c().execute("insert into spdamx (ck, xh, pp, xysl, xydj) values ('门市仓', 'HY8001', '恒远', 60, null)");
    auto fields = [](const std::string& warehouse) {
        return std::vector<FakeField>{{"型号", "HY8001"},     {"品牌", ""},     {"规格", "手填"},
                                      {"级别", "手填"},       {"仓库", "门市仓"}, {"原加权价", ""},
                                      {"现有数量", ""},       {"备注", "留下"}, {"仓库", warehouse},
                                      {" 库存上限 ", ""},     {"单位", ""}};
    };
    struct Case {
        std::string warehouse;  // the last 仓库 field counts
        std::string price, quantity;
    };
    // The earlier 仓库 field says 门市仓 in each case. With the last one empty the result is 0 and 0,
    // not that warehouse's 60, so the earlier field is not a fallback.
    for (const Case& k : {Case{"总仓", "38.5", "400"}, Case{"门市仓", "0", "60"}, Case{"", "0", "0"}}) {
        SCOPED_TRACE(k.warehouse);
        FakeWindow form = window(fields(k.warehouse));
        EXPECT_TRUE(forms::fill_goods_from_model(c(), form, 0));
        EXPECT_EQ(form.field_text(1), "恒远");
        EXPECT_EQ(form.field_text(2), "800x800");
        EXPECT_EQ(form.field_text(3), "手填");  // NULL in the goods item: left as typed
        EXPECT_EQ(form.field_text(4), "门市仓");
        // Compared as decimals, so 38.5 and 38.50 count as equal.
        EXPECT_EQ(Decimal::parse(form.field_text(5)), Decimal::parse(k.price));
        EXPECT_EQ(Decimal::parse(form.field_text(6)), Decimal::parse(k.quantity));
        EXPECT_EQ(form.field_text(7), "留下");
        EXPECT_EQ(Decimal::parse(form.field_text(9)), Decimal::parse("500"));  // after the stock fields
        EXPECT_EQ(form.field_text(10), "片");
    }

    // Enter in another field, or a model no goods item has: nothing changes.
    FakeWindow other = window(fields("总仓"));
    EXPECT_FALSE(forms::fill_goods_from_model(c(), other, 7));
    other.fields[0].text = "NOPE";
    EXPECT_FALSE(forms::fill_goods_from_model(c(), other, 0));
    // Checks the recorded writes, not the texts, so even writing back an unchanged value would
    // fail.
    EXPECT_TRUE(other.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, RateAddTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
