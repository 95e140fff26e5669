// The generic add and modify windows without their widgets: the layout, the
// saves with every refusal of the field rules, the writes through the
// list's data control, and the price-list insert per matching goods item.
#include <gtest/gtest.h>

#include "basedata/windows/price_list.h"
#include "forms/add_modify_actions.h"
#include "forms/records/forms_error.h"
#include "forms/list_source.h"
#include "forms/windows/rules_window_test.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"

namespace morvantis::testing {
namespace {

using forms::AddModifyLayout;

// The tests go through the same steps: open_list() reads a table into a data control, form_for()
// fills a window from that table's layout, and a save function checks and writes it. Results are
// then read from the messages, from the database and from the list's recordset, since a save has
// to keep all three in agreement.
class AddModifyTest : public RulesWindowTest {
protected:
    // The list of `table` as its list window reads it, in `order`.
    std::unique_ptr<ui::DataControl> open_list(const std::string& table, const std::string& order = "") {
        auto list = std::make_unique<ui::DataControl>();
        // The order text is appended as it stands, so it must begin with a space, as in " order by
        // CKMC".
        forms::open_data_control(*list, context, forms::build_grid_select(context, table, "1") + order);
        return list;
    }
    // A window whose fields are the layout's fields, holding `texts`.
    FakeWindow form_for(const AddModifyLayout& layout, const std::vector<std::string>& texts) {
        // Texts are matched to fields by position, and fields beyond the end of the list stay
        // empty. A text in the wrong place therefore lands in another field.
        std::vector<FakeField> fields;
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            fields.push_back({layout.fields[i].caption, i < texts.size() ? texts[i] : ""});
        return window(fields);
    }
    // The value passes through a decimal, so the integer type an engine gives a count does not
    // matter. A value that does not fit yields -1, which no real count can equal.
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).decimal_or_zero().to_int64().value_or(-1);
    }
    void add_goods(const std::string& xh, const std::string& pp) {
        c().execute("insert into spda (xh, pp, sj) values (?, ?, 0)", {xh, pp});
    }
};

TEST_P(AddModifyTest, LayoutTakesTheShownRowsWithTheWindowHeightOfTheirCount) {
    struct Case {
        int shown;
        std::optional<int> height;
    };
    // The expected heights follow 1700 + 370 * (n / 2) in whole numbers: 3 fields give 2070 and 22
    // give 5770. With 23 there is no height.
    for (Case k : {Case{1, 1700}, Case{2, 2070}, Case{3, 2070}, Case{22, 5770}, Case{23, std::nullopt}}) {
        std::string table = "lay" + std::to_string(k.shown);
        for (int i = 1; i <= k.shown; ++i)
            add_rule(c(), {.xh = i, .table = table, .caption = "字段" + std::to_string(i), .field = "f"});
        // The hidden row would show up if it were counted: one shown field would get 2070 instead
        // of 1700, and 22 would have no height.
        add_rule(c(), {.xh = k.shown + 1, .table = table, .caption = "隐藏", .field = "h"});
        c().execute("update gridoption set vshow=0 where tablename=? and gridcaption='隐藏'", {table});
        AddModifyLayout layout = forms::add_modify_layout(c(), table);
        // The field list is cut at 22, so the layout for 23 shown rows still loads with its first
        // 22 fields.
        EXPECT_EQ(layout.fields.size(), static_cast<std::size_t>(std::min(k.shown, 22))) << k.shown;
        EXPECT_EQ(layout.add_window_height(), k.height) << k.shown;
    }
    // A lookup button for every xz that is not null, an empty one included.
    AddModifyLayout ckda = forms::add_modify_layout(c(), "ckda");
    EXPECT_EQ(ckda.fields[1].key, "仓库名称");
    EXPECT_FALSE(ckda.fields[0].lookup_button);
    c().execute("update gridoption set xz='' where tablename='ckda' and fieldname='dz'");
    EXPECT_TRUE(forms::add_modify_layout(c(), "ckda").fields[2].lookup_button);
    EXPECT_THROW(forms::add_modify_layout(c(), "nosuchtable"), forms::FormsError);
}

TEST_P(AddModifyTest, AddStoresOneRecordAtTheEndOfTheList) {
    c().execute("insert into ckda (ckbm, CKMC) values ('01', '总仓')");
    // The list is sorted by name, yet the new record is expected last, wherever a fresh query
    // would sort it.
    auto list = open_list("ckda", " order by CKMC");
    AddModifyLayout layout = forms::add_modify_layout(c(), "ckda");
    auto form = form_for(layout, {"02", "  门市仓 ", "建设路 8 号", "", "", ""});

    EXPECT_TRUE(forms::save_add_form(context, form, layout, *list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存成功!"});
    auto& rs = list->recordset();
    EXPECT_EQ(rs.fetched_count(), 2);
    // Positions count from 0, so 1 is the second of the two records and the list stands on the one
    // just added.
    EXPECT_EQ(rs.position(), 1);
    EXPECT_EQ(rs.value("仓库名称").text(), "门市仓");
    EXPECT_EQ(c().scalar("select dz from ckda where ckbm='02'").text(), "建设路 8 号");
    EXPECT_EQ(c().scalar("select fzr from ckda where ckbm='02'").text(), "");
}

TEST_P(AddModifyTest, EveryRefusalOfTheFieldRulesIsShownAndNothingIsWritten) {
    // This row makes 总仓 a repeated name for the second case; the stock row after it supplies the
    // composite key that the last case repeats.
    c().execute("insert into ckda (ckbm, CKMC) values ('01', '总仓')");
    c().execute("insert into spdamx (ck, xh, QCSL, QCDJ, qcje) values ('总仓', 'A1', 1, 1, 1)");
    struct Case {
        std::string table;
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    };
    // The first case expects two messages, so checking goes on after the first empty field. "总仓 "
    // counts as a repeat despite its trailing space, and 2024-02-30 is refused because February
    // has no such day, although it is written like a date.
    std::vector<Case> cases = {
        {"ckda", {"", "", "x"}, {"仓库编码不能为空!", "仓库名称不能为空!"}},
        {"ckda", {"02", "总仓 "}, {"仓库名称已经存在!"}},
        {"BJB", {"K1", "", "恒远", "", "12元", "2024-01-01"}, {"报价为数值型字段,请确认输入数字!"}},
        {"ygda", {"9", "张三", "", "", "", "", "2024-02-30"}, {"入职日期为日期型字段,请确认正确的日期!"}},
        // An empty number is refused even where it is not required.
        {"qcys", {"K1", "", "", "0"}, {"期初金额为数值型字段,请确认输入数字!"}},
        {"spdamx", {"总仓", "A1", "", "", "", "", "", "1", "1", "1", "0", "0", "0"}, {"编码复合性查询重复错误."}},
    };
    for (auto& k : cases) {
        messages->clear();
        auto list = open_list(k.table);
        AddModifyLayout layout = forms::add_modify_layout(c(), k.table);
        auto form = form_for(layout, k.texts);
        // The count is taken before each save, so rows already in a table do not disturb the
        // comparison.
        std::int64_t before = count("select count(*) as n from " + k.table);
        EXPECT_FALSE(forms::save_add_form(context, form, layout, *list)) << k.table;
        EXPECT_EQ(messages->texts(), k.expected) << k.table;
        // Each in an OK box under the software's title: with the information
        // icon, the composite key's refusal without one.
        for (auto& shown : messages->shown) {
            EXPECT_EQ(shown.title, ui::kSoftwareTitle) << shown.text;
            EXPECT_EQ(shown.icon, shown.text == "编码复合性查询重复错误." ? ui::Icon::None : ui::Icon::Information)
                << shown.text;
            EXPECT_EQ(shown.buttons, ui::Buttons::Ok) << shown.text;
        }
        EXPECT_EQ(count("select count(*) as n from " + k.table), before) << k.table;
    }
}

TEST_P(AddModifyTest, AddWritesNumbersAndDatesByTheirType) {
    auto list = open_list("ygda");
    AddModifyLayout layout = forms::add_modify_layout(c(), "ygda");
    // The employee number is trimmed but stays a text, so its leading zeros survive. The date is
    // typed without padding and is stored as 2024-03-05.
    auto form = form_for(layout, {" 0007 ", "李四", "男", "", "", "", "2024-3-5", ""});
    ASSERT_TRUE(forms::save_add_form(context, form, layout, *list));
    EXPECT_EQ(c().scalar("select rzrq from ygda where yggh='0007'").text(), "2024-03-05");

    auto stock = open_list("spdamx");
    AddModifyLayout stock_layout = forms::add_modify_layout(c(), "spdamx");
    // 12.5 times 3.125 is 39.0625, and the amount is typed as 39.06, so the three figures are
    // consistent at two places.
    auto stock_form = form_for(stock_layout, {"总仓", "A1", "", "", "", "", "", " 12.5 ", "3.125", "39.06", "0", "0", "0"});
    ASSERT_TRUE(forms::save_add_form(context, stock_form, stock_layout, *stock));
    // at(0) throws when the row is missing, so the checks below cannot read past an empty result.
    auto row = c().query("select QCSL, QCDJ, qcje from spdamx where xh='A1'").rows.at(0);
    // Fixing the number of places makes the comparison independent of how many trailing zeros an
    // engine returns.
    EXPECT_EQ(row[0].decimal()->fixed(2), "12.50");
    EXPECT_EQ(row[1].decimal()->fixed(6), "3.125000");
    EXPECT_EQ(row[2].decimal()->fixed(2), "39.06");
}

TEST_P(AddModifyTest, AFailedWriteNamesTheFieldAndLeavesTheListAsItWas) {
    c().execute("insert into ckda (ckbm, CKMC) values ('01', '总仓')");
    auto list = open_list("ckda");
    AddModifyLayout layout = forms::add_modify_layout(c(), "ckda");
    // The field rules let these 25 characters through. It is the write itself that fails, on the
    // length of the code column.
    std::string too_long(25, '9');
    auto form = form_for(layout, {too_long, "新仓"});

    EXPECT_FALSE(forms::save_add_form(context, form, layout, *list));
    EXPECT_EQ(messages->texts(),
              std::vector<std::string>{"保存失败,请确认数据的正确性和数据的长度:仓库编码:" + too_long});
    EXPECT_EQ(count("select count(*) as n from ckda"), 1);
    // The failed add must not leave a half-made record behind: the list still holds one record and
    // is no longer in edit mode.
    EXPECT_EQ(list->recordset().fetched_count(), 1);
    EXPECT_FALSE(list->recordset().editing());

    // A number too large for its column is named as a text too long is,
    // with the field's caption and the typed text.
    messages->clear();
    auto stock = open_list("spdamx");
    AddModifyLayout stock_layout = forms::add_modify_layout(c(), "spdamx");
    // The large number is the eighth text, index 7, which is why the expected message takes its
    // caption from fields[7]. The message shows the number without the spaces typed around it.
    auto stock_form =
        form_for(stock_layout, {"总仓", "A1", "", "", "", "", "", " 12345678901234567 ", "1", "1", "0", "0", "0"});
    EXPECT_FALSE(forms::save_add_form(context, stock_form, stock_layout, *stock));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存失败,请确认数据的正确性和数据的长度:" +
                                                          stock_layout.fields[7].caption + ":12345678901234567"});
    EXPECT_EQ(count("select count(*) as n from spdamx"), 0);

    // The modify window's update: the record keeps its stored values.
    messages->clear();
    list->recordset().move_first();
    // The name has 41 characters, too many for its column, while the code is unchanged.
    auto modify = form_for(layout, {"01", std::string(41, 'x')});
    EXPECT_FALSE(forms::save_modify_form(context, modify, layout, *list));
    EXPECT_EQ(c().scalar("select CKMC from ckda").text(), "总仓");
    // The recordset is checked apart from the database, because a failed update could leave the
    // new text in the list alone.
    EXPECT_EQ(list->recordset().value("仓库名称").text(), "总仓");
}

TEST_P(AddModifyTest, ModifyWritesEveryShownFieldTrimmedAndIgnoresTheRecordsOwnValue) {
    c().execute("insert into ckda (ckbm, CKMC, dz) values ('01', '总仓', null)");
    c().execute("insert into ckda (ckbm, CKMC, dz) values ('02', '门市仓', '建设路')");
    auto list = open_list("ckda", " order by ckbm");
    AddModifyLayout layout = forms::add_modify_layout(c(), "ckda");
    auto& rs = list->recordset();
    rs.move_first();

    // NULL reads as an empty text; saving the record unchanged is no repeat of itself.
    auto texts = forms::current_record_texts(rs, layout);
    EXPECT_EQ(texts[0], "01");
    EXPECT_EQ(texts[2], "");
    // The name 总仓 is found in the table, but in the very record being modified, so the repeat rule
    // has to leave that record out.
    auto same = form_for(layout, texts);
    EXPECT_TRUE(forms::save_modify_form(context, same, layout, *list));

    messages->clear();
    // Here the name belongs to record 02 while record 01 is being modified, so it is a real
    // repeat.
    auto taken = form_for(layout, {"01", "门市仓"});
    EXPECT_FALSE(forms::save_modify_form(context, taken, layout, *list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"仓库名称已经存在!"});

    messages->clear();
    auto changed = form_for(layout, {"01", "  一号仓  ", " 城东 ", "", "", ""});
    EXPECT_TRUE(forms::save_modify_form(context, changed, layout, *list));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"保存成功!"});
    EXPECT_EQ(c().scalar("select CKMC from ckda where ckbm='01'").text(), "一号仓");
    EXPECT_EQ(c().scalar("select dz from ckda where ckbm='01'").text(), "城东");
    // The list shows the trimmed name without being opened again.
    EXPECT_EQ(rs.value("仓库名称").text(), "一号仓");
    // Still two rows: the save updated the record and did not add another.
    EXPECT_EQ(count("select count(*) as n from ckda"), 2);
}

// 收款单 added with the customer and both accounts typed and their names
// empty (the fields left before any lookup), then modified to another
// account with its name emptied: the stored row names every code as Enter
// in its field would have; a code that names nothing keeps an empty name.
TEST_P(AddModifyTest, AReceiptSavedWithCodesAndEmptyNamesStoresTheirNames) {
    c().execute("insert into khda (lb, khbm, khmc) values ('批发', 'K001', '东城商行')");
    auto list = open_list("skd");
    AddModifyLayout layout = forms::add_modify_layout(c(), "skd");
    // All values of all matching rows go into one vector. A missing receipt gives an empty vector
    // and a doubled one six values, so comparing with three texts also proves there is exactly one
    // row.
    auto stored = [&] {
        const db::ResultSet result = c().query("select khmc, kmmc, skkmmc from skd where dh = 'SK1'");
        std::vector<std::string> row;
        for (auto& found : result.rows)
            for (auto& value : found) row.push_back(value.text());
        return row;
    };
    // The three names are left empty beside the codes K001, 101 and 113, and the save has to fill
    // them in.
    auto added = form_for(layout, {"SK1", "2026-12-16", "K001", "", "100", "现金", "101", "", "113", ""});
    ASSERT_TRUE(forms::save_add_form(context, added, layout, *list));
    EXPECT_EQ(stored(), (std::vector<std::string>{"东城商行", "现金", "应收帐款"}));

    list->recordset().move_first();
    // Account 101 becomes 102001 and gets that account's name. 113 becomes 11, which names no
    // account, so the earlier 应收帐款 must not remain.
    auto changed = form_for(layout, {"SK1", "2026-12-16", "K001", "东城商行", "100", "现金", "102001", "", "11", ""});
    ASSERT_TRUE(forms::save_modify_form(context, changed, layout, *list));
    EXPECT_EQ(stored(), (std::vector<std::string>{"东城商行", "工商银行", ""}));
}

TEST_P(AddModifyTest, PriceListStoresOneRowPerMatchingGoodsItem) {
    add_goods("HY8001", "恒远");
    add_goods("HY8002", "恒远");
    add_goods("YS2101", "雅石");
    AddModifyLayout layout = forms::add_modify_layout(c(), "BJB");
    // The cases below place brand and model by position, at index 2 and 3. If the layout differed,
    // they would type into the wrong fields, so the test stops here.
    ASSERT_EQ(layout.fields[2].key, "品牌");
    ASSERT_EQ(layout.fields[3].key, "型号");

    struct Case {
        std::string brand, model;
        std::vector<std::string> stored;  // "brand/model" of the rows stored
    };
    // An empty brand or model sets no condition. A percent sign makes the model a pattern, so HY%
    // finds both HY items while plain HY finds none.
    std::vector<Case> cases = {
        {"恒远", "", {"恒远/HY8001", "恒远/HY8002"}},
        {"", "HY%", {"恒远/HY8001", "恒远/HY8002"}},
        {" 雅石 ", "YS2101", {"雅石/YS2101"}},
        {"", "HY", {}},         // a plain text matches equal values only
        {"恒远", "YS2101", {}},  // the model belongs to another brand
    };
    for (auto& k : cases) {
        messages->clear();
        // The table is emptied before the list is opened, so the rows and the list's record count
        // both belong to this case alone.
        c().execute("delete from BJB");
        auto list = open_list("BJB", " order by khbm");
        auto form = form_for(layout, {" K001 ", "城北建材", k.brand, k.model, "53.5", "2024-1-2", "批量"});
        // The last argument replaces the ordinary write of one record with the price list's own
        // insert, which looks up the goods and stores a row for each match.
        bool stored = forms::save_add_form(context, form, layout, *list, basedata::insert_price_list_rows);
        auto rows = c().query("select pp, xh, khbm, khmc, dj, rq, bz from BJB order by pp, xh").rows;
        std::vector<std::string> got;
        for (auto& r : rows) {
            got.push_back(r[0].text() + "/" + r[1].text());
            EXPECT_EQ(r[2].text(), "K001");
            EXPECT_EQ(r[3].text(), "城北建材");
            EXPECT_EQ(r[4].decimal()->fixed(2), "53.50");
            EXPECT_EQ(r[5].text(), "2024-01-02");
            EXPECT_EQ(r[6].text(), "批量");
        }
        EXPECT_EQ(got, k.stored) << k.brand << "|" << k.model;
        // A save that matches no goods returns false and shows its own message, although every
        // field passed the rules.
        EXPECT_EQ(stored, !k.stored.empty());
        EXPECT_EQ(list->recordset().fetched_count(), static_cast<int>(k.stored.size()));
        EXPECT_EQ(messages->texts(), std::vector<std::string>{k.stored.empty() ? basedata::kNoGoodsMatchedMessage
                                                                               : forms::kRecordSavedMessage});
    }

    // Neither brand nor model: refused, nothing queried or stored.
    messages->clear();
    auto list = open_list("BJB");
    // The brand is a single space, which counts as empty.
    auto empty = form_for(layout, {"K001", "", " ", "", "1", "2024-01-02"});
    EXPECT_FALSE(forms::save_add_form(context, empty, layout, *list, basedata::insert_price_list_rows));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{basedata::kNoBrandOrModelMessage});
    EXPECT_EQ(count("select count(*) as n from BJB"), 0);

    // Without the price list's own add the row is stored as typed.
    messages->clear();
    // The layout is loaded under the lower-case table name, while the list opened above as BJB is
    // used again.
    AddModifyLayout lower = forms::add_modify_layout(c(), "bjb");
    auto single = form_for(lower, {"K001", "", "恒远", "", "1", "2024-01-02"});
    EXPECT_TRUE(forms::save_add_form(context, single, lower, *list));
    EXPECT_EQ(count("select count(*) as n from BJB"), 1);
    EXPECT_EQ(c().scalar("select xh from BJB").text(), "");
}

// Two goods items fit and one does not, so the empty table at the end shows that the rows which
// fit were not kept either.
TEST_P(AddModifyTest, PriceListRollsBackEveryRowWhenOneIsRefused) {
    add_goods("HY8001", "恒远");
    add_goods("HY8002", "恒远");
    // The third goods item's model is too long for the price list's column.
    add_goods(std::string(31, 'Z'), "恒远");
    AddModifyLayout layout = forms::add_modify_layout(c(), "BJB");
    auto list = open_list("BJB");
    auto form = form_for(layout, {"K001", "", "恒远", "", "9", "2024-01-02"});
    EXPECT_FALSE(forms::save_add_form(context, form, layout, *list, basedata::insert_price_list_rows));
    EXPECT_EQ(count("select count(*) as n from BJB"), 0);
    // The list must agree with the table and show none of the rows that were rolled back.
    EXPECT_EQ(list->recordset().fetched_count(), 0);
    ASSERT_EQ(messages->shown.size(), 1u);
    // The model field was left empty, so the text named in the message is the model of the goods
    // item that failed, 31 letters long, and not something typed.
    EXPECT_EQ(messages->texts()[0], "保存失败,请确认数据的正确性和数据的长度:型号:" + std::string(31, 'Z'));
}

INSTANTIATE_TEST_SUITE_P(Engines, AddModifyTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
