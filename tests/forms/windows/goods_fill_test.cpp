/*
 * Checks how goods data gets into the current line of a document, either from a typed code or from
 * a row picked in GoodsPickerWindow, and which price and cost the line has afterwards. The fixture
 * stores three goods and adds documents with one partly filled line, which FakeDocumentForm loads.
 * A fill writes through the form's lines, and the result is read back with SQL over the fixture's
 * own connection. Purchase documents (cgd1, cgd2) take the plain fill, while stock-out documents
 * (CCD1, CCD2) add rules for cost and price. The picker tests also cover its search, its row order
 * and its refusal of posted documents.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "common/text.h"
#include "documents/trade/windows/sale_line_fill.h"
#include "forms/windows/fake_document_form.h"
#include "forms/goods_fill.h"
#include "forms/goods_picker_window.h"
#include "forms/records/forms_error.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "support/windows/keys.h"

using namespace morvantis;
using namespace morvantis::forms;
using morvantis::documents::default_stockout_price;
using morvantis::documents::fill_stockout_line_from_goods;
using morvantis::testing::FakeDocumentForm;
using morvantis::testing::press_key;

namespace {

class GoodsFillTest : public morvantis::testing::DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp();
        // 规格 null and 色号 blank: the copy leaves the one and blanks the other.
        insert("spda", {{"xh", "ab-1"}, {"pp", "lux"}, {"gg", db::Value()}, {"sh", "  "}, {"jb", "a"}, {"dw", "pcs"}});
        // These two are already in upper case and share the brand NOVA, while the first is in
        // lower case with another brand. Searches by brand and checks of the upper-casing depend
        // on that difference.
        insert("spda", {{"xh", "CD-2"}, {"pp", "NOVA"}, {"gg", "60x60"}, {"sh", "W"}, {"jb", "B"}, {"dw", "PCS"}});
        insert("spda", {{"xh", "EF-3"}, {"pp", "NOVA"}, {"gg", "30x30"}, {"sh", "G"}, {"jb", "A"}, {"dw", "PCS"}});
    }
    // A document of `kind` with one line that already holds a few values.
    void add_document(const std::string& header, const std::string& lines, const std::string& number,
                      const std::string& posting = "未入帐") {
        // For cgd1 the posting argument is ignored and only the number is stored. Other headers
        // get it in rzzt, which decides whether the picker may open.
        if (header == "cgd1") insert(header, {{"dh", number}});
        else insert(header, {{"dh", number}, {"rzzt", posting}});
        // xh is left out and so starts as NULL, which lets a test prove that nothing was filled.
        // The old values OLD, x, 5 and, for CCD2, a cost of 7 show afterwards which fields a fill
        // overwrote, cleared or kept.
        std::vector<std::pair<std::string, db::Value>> line{
            {"dh", number}, {"gg", "OLD"}, {"sh", "x"}, {"sl", 2}, {"dj", 5}};
        if (lines == "CCD2") line.push_back({"cbdj", 7});
        insert(lines, line);
    }
    // The text is trimmed, so blanks and empty text look the same here. A test that must tell NULL
    // or a kept value apart reads the column with scalar instead. Table and column go into the SQL
    // as they are; only the number is bound.
    std::string stored(const std::string& table, const std::string& column, const std::string& number) {
        return trim(scalar("select " + column + " from " + table + " where dh=?", {number}).text());
    }
};

TEST_P(GoodsFillTest, TypedCodeFillsTheLineByPositionAndStoresIt) {
    add_document("cgd1", "cgd2", "D1");
    FakeDocumentForm form(context, "采购单");
    form.load_document("D1");

    // typed_code trims and upper-cases the input, so " ab-1 " is bound as "AB-1". It must still
    // find the record that is stored as "ab-1".
    auto query = goods_query(*context.account_connection, "ADDCGD2", "型号", {{"xh", typed_code(" ab-1 ")}});
    ASSERT_TRUE(query);
    EXPECT_EQ(query->params, (db::Params{"AB-1"}));
    ASSERT_EQ(fill_line_from_goods(context, *form.lines(), *query), FillOutcome::Filled);
    EXPECT_TRUE(messages->shown.empty());

    // Upper case; null leaves 规格 as it was; a blank value blanks 色号.
    EXPECT_EQ(stored("cgd2", "xh", "D1"), "AB-1");
    EXPECT_EQ(stored("cgd2", "pp", "D1"), "LUX");
    EXPECT_EQ(stored("cgd2", "gg", "D1"), "OLD");
    EXPECT_EQ(stored("cgd2", "sh", "D1"), "");
    // The goods record holds blanks, not NULL, in sh. The old x is therefore replaced by a blank
    // value, whereas the NULL in gg above left OLD standing.
    EXPECT_FALSE(scalar("select sh from cgd2 where dh='D1'").is_null());
    EXPECT_EQ(stored("cgd2", "jb", "D1"), "A");
    EXPECT_EQ(stored("cgd2", "dw", "D1"), "PCS");
    // Columns past the record's last stay as they were.
    EXPECT_EQ(scalar("select dj from cgd2 where dh='D1'").decimal(), Decimal(5));
}

TEST_P(GoodsFillTest, UnknownCodeSaysSoAndLeavesTheLine) {
    add_document("cgd1", "cgd2", "D1");
    FakeDocumentForm form(context, "采购单");
    form.load_document("D1");

    // A quote in the code is a value like any other.
    auto query = goods_query(*context.account_connection, "ADDCGD2", "型号", {{"xh", typed_code("ab'1")}});
    ASSERT_TRUE(query);
    // The query is built without looking for the goods, so an unknown code shows up only here, as
    // NotFound with one message. The line keeps its NULL xh and its old sh.
    EXPECT_EQ(fill_line_from_goods(context, *form.lines(), *query), FillOutcome::NotFound);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "输入无效，请确认数据的正确性！");
    EXPECT_EQ(messages->shown[0].title, "软件信息");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
    EXPECT_TRUE(scalar("select xh from cgd2 where dh='D1'").is_null());
    EXPECT_EQ(stored("cgd2", "sh", "D1"), "x");

    // No goods query under that caption, or a condition column that is no name.
    EXPECT_FALSE(goods_query(*context.account_connection, "ADDCGD2", "品名", {{"xh", "AB-1"}}));
    EXPECT_FALSE(goods_query(*context.account_connection, "ADDCGD2", "品牌", {{"xh", "AB-1"}}));
    // Values are bound, but a column name has to stand in the SQL text itself. Anything that is
    // not a plain name must therefore be rejected with an exception, not just yield no query.
    EXPECT_THROW(goods_query(*context.account_connection, "ADDCGD2", "型号", {{"xh or 1=1", "AB-1"}}), FormsError);
}

TEST_P(GoodsFillTest, StockOutPriceComesFromTheSettingsSource) {
    // Sales history of AB-1: the latest document of K1 is C2, whatever the entry order.
    insert("CCD2", {{"dh", "C2"}, {"khbm", "K1"}, {"xh", "AB-1"}, {"dj", 12}});
    // C0 and C1 are entered after C2 but have lower numbers, so taking the last entry would give
    // 10 instead of 12. C3 has a higher number but belongs to K2 and must not count for K1.
    insert("CCD2", {{"dh", "C0"}, {"khbm", "K1"}, {"xh", "AB-1"}, {"dj", 11}});
    insert("CCD2", {{"dh", "C1"}, {"khbm", "K1"}, {"xh", "AB-1"}, {"dj", 10}});
    insert("CCD2", {{"dh", "C3"}, {"khbm", "K2"}, {"xh", "AB-1"}, {"dj", 99}});
    insert("CCD2", {{"dh", "C4"}, {"khbm", "K3"}, {"xh", "AB-1"}, {"dj", db::Value()}});
    // The price list: the last price entered for K1 counts.
    insert("bjb", {{"khbm", "K1"}, {"xh", "AB-1"}, {"dj", 8}});
    insert("bjb", {{"khbm", "K1"}, {"xh", "AB-1"}, {"dj", Decimal::from("9.5")}});
    // W1 has a cost, W2 has a row whose cost is NULL, and W3 has no row. The last two must both
    // end without a price.
    insert("spdamx", {{"ck", "W1"}, {"xh", "AB-1"}, {"xydj", Decimal::from("3.25")}});
    insert("spdamx", {{"ck", "W2"}, {"xh", "AB-1"}, {"xydj", db::Value()}});

    struct Case {
        const char* what;
        const char* source;  // nullptr: no settings row
        const char* issue;
        const char* customer;
        const char* warehouse;
        std::optional<Decimal> price;
    };
    // For 正常出库 the source named in the settings decides: the sales history, the price list or, for
    // another name, nothing. Any other issue here takes the cost of the warehouse. Without a
    // settings row neither way gives a price, not even for an issue that has a cost of 3.25 in W1.
    const Case cases[] = {
        {"history: latest document", "历史记录", "正常出库", "K1", "W1", Decimal(12)},
        {"history: latest line has no price", "历史记录", "正常出库", "K3", "W1", std::nullopt},
        {"history: never bought", "历史记录", "正常出库", "K9", "W1", std::nullopt},
        {"price list", "客户报价表", "正常出库", "K1", "W1", Decimal::from("9.5")},
        {"price list: not listed", "客户报价表", "正常出库", "K2", "W1", std::nullopt},
        {"another source", "零售价", "正常出库", "K1", "W1", std::nullopt},
        {"other issue: average cost", "历史记录", "赠送出库", "K1", "W1", Decimal::from("3.25")},
        {"other issue: cost is null", "历史记录", "赠送出库", "K1", "W2", std::nullopt},
        {"other issue: no stock row", "历史记录", "赠送出库", "K1", "W3", std::nullopt},
        {"no settings row", nullptr, "正常出库", "K1", "W1", std::nullopt},
        {"no settings row, other issue", nullptr, "赠送出库", "K1", "W1", std::nullopt},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one settings row, which each pass changes. The cases without a source
        // delete it, and an update would then match nothing, so they have to stay at the end of
        // the table.
        if (c.source) connection->execute("update setting set xsjg=? where djmc=?", {c.source, "出仓单"});
        else connection->execute("delete from setting where djmc=?", {"出仓单"});
        auto price = default_stockout_price(*context.account_connection, "出仓单", c.customer, c.issue, c.warehouse,
                                            "AB-1");
        ASSERT_EQ(price.has_value(), c.price.has_value());
        if (!price) continue;
        EXPECT_EQ(price->caption, "单价");
        EXPECT_EQ(price->price.decimal(), c.price);
    }
}

TEST_P(GoodsFillTest, StockOutFillClearsTheCostAndDefaultsThePrice) {
    insert("CCD2", {{"dh", "C1"}, {"khbm", "K1"}, {"xh", "AB-1"}, {"dj", 12}});
    add_document("CCD1", "CCD2", "C9");
    FakeDocumentForm form(context, "出仓单");
    form.load_document("C9");
    form.go_to_line(0);

    auto query = goods_query(*context.account_connection, "ADDCCD2", "型号", {{"xh", typed_code("ab-1")}});
    ASSERT_TRUE(query);
    // The price 12 comes from K1's line in C1. The line being filled has no customer of its own
    // and so is not part of K1's history. The old cost of 7 becomes 0.
    ASSERT_EQ(fill_stockout_line_from_goods(context, *form.lines(), "出仓单", "K1", "正常出库", "W1", *query),
              FillOutcome::Filled);
    EXPECT_EQ(stored("CCD2", "xh", "C9"), "AB-1");
    EXPECT_EQ(stored("CCD2", "gg", "C9"), "OLD");
    // A blank value writes an empty text here.
    EXPECT_EQ(scalar("select sh from CCD2 where dh='C9'").text(), "");
    EXPECT_EQ(scalar("select cbdj from CCD2 where dh='C9'").decimal(), Decimal(0));
    EXPECT_EQ(scalar("select dj from CCD2 where dh='C9'").decimal(), Decimal(12));

    // Another issue type without stock in the warehouse: no price, still found.
    connection->execute("update CCD2 set dj=5, cbdj=7 where dh='C9'");
    // The update went past the form over another connection, so the document is loaded again
    // before the next fill. W3 has no stock row, hence no price: dj keeps the 5 just set, while
    // cbdj is cleared from 7 to 0 all the same.
    form.load_document("C9");
    EXPECT_EQ(fill_stockout_line_from_goods(context, *form.lines(), "出仓单", "K1", "赠送出库", "W3", *query),
              FillOutcome::Filled);
    EXPECT_EQ(scalar("select dj from CCD2 where dh='C9'").decimal(), Decimal(5));
    EXPECT_EQ(scalar("select cbdj from CCD2 where dh='C9'").decimal(), Decimal(0));
    EXPECT_TRUE(messages->shown.empty());
}

// Gives the first row whose trimmed text matches, or -1 when there is none. Callers must check for
// -1 before they use the row.
int row_of(ui::Grid& grid, int column, const std::string& text) {
    for (int r = 0; r < grid.row_count(); ++r)
        if (trim(grid.text(r, column).toStdString()) == text) return r;
    return -1;
}

TEST_P(GoodsFillTest, GoodsPickerFillsTheStockOutLineWithoutCost) {
    add_document("CCD1", "CCD2", "C9");
    FakeDocumentForm form(context, "出仓单");
    form.load_document("C9");

    ASSERT_TRUE(picker_may_open(form));

    GoodsPickerWindow picker(form, PickerTable::Goods, "ADDCCD2");
    EXPECT_EQ(picker.windowTitle().toStdString(), "商品档案浏览");
    picker.show_all();
    ASSERT_EQ(picker.vsgrid1->row_count(), 3);
    EXPECT_EQ(picker.vsgrid1->caption(0).toStdString(), "型号");
    int row = row_of(*picker.vsgrid1, 0, "CD-2");
    ASSERT_GE(row, 0);

    // One call does the whole pick: it writes the goods to the form's current line, asks the form
    // to refresh its lines once and closes the dialog as accepted. The values are upper-cased as
    // with a typed code, so 60x60 is stored as 60X60.
    EXPECT_TRUE(picker.pick_row(row));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(form.refreshes, 1);
    EXPECT_EQ(stored("CCD2", "xh", "C9"), "CD-2");
    EXPECT_EQ(stored("CCD2", "gg", "C9"), "60X60");
    EXPECT_EQ(scalar("select cbdj from CCD2 where dh='C9'").decimal(), Decimal(0));
    // No price rule through the picker.
    EXPECT_EQ(scalar("select dj from CCD2 where dh='C9'").decimal(), Decimal(5));
    EXPECT_TRUE(messages->shown.empty());
}

// The goods list shows the goods in the order they were entered, also after
// one was written again (which the server on its own shows last).
TEST_P(GoodsFillTest, PickerListsTheGoodsInTheOrderTheyWereEntered) {
    connection->execute("update spda set gg = '20x20' where xh = 'ab-1'");
    FakeDocumentForm form(context, "采购单");
    GoodsPickerWindow picker(form, PickerTable::Goods, "ADDCGD2");
    picker.show_all();
    std::vector<std::string> models;
    for (int r = 0; r < picker.vsgrid1->row_count(); ++r)
        models.push_back(trim(picker.vsgrid1->text(r, 0).toStdString()));
    // The first goods record was the one rewritten, so a list in the server's order could show it
    // last. The codes appear as stored, with ab-1 in lower case; only the fill changes them. No
    // document is loaded, since listing does not need one.
    EXPECT_EQ(models, (std::vector<std::string>{"ab-1", "CD-2", "EF-3"}));
}

TEST_P(GoodsFillTest, EnterInThePickerPicksTheCurrentRow) {
    add_document("CCD1", "CCD2", "C9");
    FakeDocumentForm form(context, "出仓单");
    form.load_document("C9");
    GoodsPickerWindow picker(form, PickerTable::Goods, "ADDCCD2");
    picker.show_all();
    int row = row_of(*picker.vsgrid1, 0, "CD-2");
    ASSERT_GE(row, 0);
    // The current cell is in column 1, not in the code column, to show that Enter takes the whole
    // row. The key goes to the grid's view, where the keyboard focus would be.
    picker.vsgrid1->set_current(row, 1);
    press_key(*picker.vsgrid1->view(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(stored("CCD2", "xh", "C9"), "CD-2");
}

TEST_P(GoodsFillTest, PickerRefusesAPostedDocument) {
    add_document("CCD1", "CCD2", "C9", "已入帐");
    FakeDocumentForm form(context, "出仓单");
    form.load_document("C9");

    EXPECT_FALSE(picker_may_open(form));
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"该单据已入帐,不能新增！"}));

    // Posted while the list was open.
    GoodsPickerWindow picker(form, PickerTable::Goods, "ADDCCD2");
    picker.show_all();
    // The picker is built directly, without asking picker_may_open, so this reaches the second
    // check inside pick_row. It must refuse with a message of its own, the second in all, and
    // leave the line, the form and the dialog's result alone.
    EXPECT_FALSE(picker.pick_row(0));
    EXPECT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_TRUE(scalar("select xh from CCD2 where dh='C9'").is_null());
    EXPECT_EQ(form.refreshes, 0);
}

TEST_P(GoodsFillTest, PickerSearchJoinsTheFilledRowsAndSkipsMismatches) {
    FakeDocumentForm form(context, "采购单");
    GoodsPickerWindow picker(form, PickerTable::Goods, "ADDCGD2");
    picker.show_all();
    // A combo box that is not editable ignores setCurrentText for a text it does not hold. The
    // check makes sure that 售价 can really be chosen, or the row for it below would test another
    // field.
    ASSERT_EQ(picker.filter.Combo1[0]->findText("售价") >= 0, true);
    auto set_row = [&](int k, const char* caption, const char* op, const char* value) {
        picker.filter.Combo1[k]->setCurrentText(QString::fromUtf8(caption));
        picker.filter.Combo2[k]->setCurrentText(QString::fromUtf8(op));
        picker.filter.Text1[k]->setText(QString::fromUtf8(value));
    };
    struct Case {
        const char* joiner;  // between rows 0 and 3, in Combo3(2)
        int rows;
    };
    set_row(0, "型号", "=", "ab-1");
    set_row(1, "售价", ">", "abc");  // not a number: said, and left out
    set_row(2, "品牌", "=", "");     // no value: does not count
    set_row(3, "品牌", "=", "NOVA");
    // Rows 1 and 2 drop out, so the joiner just before row 3 links it to row 0. With "or" that is
    // ab-1 plus the two NOVA goods, 3 rows; with "and" it is 0, since ab-1 has another brand. The
    // messages are cleared in each pass because every search reports the bad number again.
    for (auto c : {Case{"or", 3}, Case{"and", 0}}) {
        SCOPED_TRACE(c.joiner);
        messages->clear();
        picker.filter.Combo3[2]->setCurrentText(c.joiner);
        ASSERT_TRUE(picker.search());
        EXPECT_EQ(picker.vsgrid1->row_count(), c.rows);
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{"售价:字段的数据不符，查询/统计条件被忽略！"}));
    }

    // No counted row: the whole table.
    for (int k = 0; k < 4; ++k) picker.filter.Text1[k]->clear();
    ASSERT_TRUE(picker.search());
    EXPECT_EQ(picker.vsgrid1->row_count(), 3);
}

TEST_P(GoodsFillTest, StockPickerFillsFromTheWarehouseOfThePickedRow) {
    // A stock-document layout whose goods query reads the stock balance.
    connection->execute(
        "insert into gridoption (xh, formname, tablename, gridcaption, fieldname, fieldtype, vshow, appnull, onlyone, "
        "appreadonly, xzfieldname) values (1, '单据增加', 'ADDSTK2', '型号', 'xh', 'VARCHAR(30)', 1, 0, 0, 0, ?)",
        {"select xh as 型号,pp as 品牌,GG as 规格,SH as 色号,JB as 等级,DW as 单位 from spdamx where 1=1"});
    // AB-1 lies in both warehouses with a different GG in each. The stored value therefore tells
    // which stock row was read, which the code alone could not.
    insert("spdamx", {{"ck", "W1"}, {"xh", "AB-1"}, {"pp", "LUX"}, {"GG", "W1-G"}, {"xysl", 3}});
    insert("spdamx", {{"ck", "W2"}, {"xh", "AB-1"}, {"pp", "LUX"}, {"GG", "W2-G"}, {"xysl", 4}});
    insert("spdamx", {{"ck", "W1"}, {"xh", "CD-2"}, {"pp", "NOVA"}, {"GG", "W1-C"}, {"xysl", 5}});
    add_document("CCD1", "CCD2", "C9");
    FakeDocumentForm form(context, "出仓单");
    form.load_document("C9");

    ASSERT_TRUE(picker_may_open(form));
    GoodsPickerWindow picker(form, PickerTable::Stock, "ADDSTK2");
    picker.restrict_to_warehouse("W2");
    ASSERT_EQ(picker.vsgrid1->row_count(), 1);
    const int shown_columns = picker.vsgrid1->column_count();
    EXPECT_EQ(picker.vsgrid1->caption(1).toStdString(), "型号");

    // The search drops the warehouse and lists every field.
    ASSERT_TRUE(picker.search());
    EXPECT_EQ(picker.vsgrid1->row_count(), 3);
    EXPECT_GT(picker.vsgrid1->column_count(), shown_columns);

    // The search has left all three rows in the list, so the restriction is set again. Row 0 is
    // then the W2 row, and the fill must take W2-G although W1 holds the same code.
    picker.restrict_to_warehouse("W2");
    EXPECT_TRUE(picker.pick_row(0));
    EXPECT_EQ(stored("CCD2", "xh", "C9"), "AB-1");
    EXPECT_EQ(stored("CCD2", "gg", "C9"), "W2-G");
    // Only the goods picker clears the cost.
    EXPECT_EQ(scalar("select cbdj from CCD2 where dh='C9'").decimal(), Decimal(7));
    EXPECT_EQ(form.refreshes, 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsFillTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
