// The inventory ledger's windows on both engines: the condition window
// opened from its menu entry, the stock list it fills (bound values, the
// combined condition in parentheses, the order of warehouse, brand and
// model, the totals over the same condition) and the ledger of a row with
// its running balances replayed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/text.h"
#include "inventory/windows/inventory_ledger_window.h"
#include "inventory/windows/inventory_windows.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "queries/windows/query_window.h"
#include "queries/windows/query_windows.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using inventory::StockLedgerWindow;
using inventory::StockListWindow;

class InventoryLedgerWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        queries::register_query_windows(*catalog);
        inventory::register_inventory_windows(*catalog);
        balance("总仓", "恒远", "A1", "10", "10", "100");
        balance("总仓", "恒远", "B2", "4", "2.5", "10");
        balance("分仓", "恒远", "A1", "2", "12", "24");
        balance("分仓", "美佳", "C3", "1", "7", "7");
        ledger("分仓", "A1", "期初库存", "2", "24", "2", "12", "24");
        ledger("分仓", "A1", "入库蓝单", "2", "28", "0", "0", "0");
        ledger("分仓", "A1", "出仓蓝单", "1", "0", "0", "0", "0");
    }
    void balance(const char* ck, const char* pp, const char* xh, const char* xysl, const char* xydj,
                 const char* xyje) {
        c().insert_row("spdamx", {{"ck", ck},
                                  {"pp", pp},
                                  {"xh", xh},
                                  {"xysl", Decimal::from(xysl)},
                                  {"xydj", Decimal::from(xydj)},
                                  {"xyje", Decimal::from(xyje)}});
    }
    void ledger(const char* ck, const char* xh, const char* zy, const char* sl, const char* je, const char* jcsl,
                const char* jcdj, const char* jcje) {
        c().insert_row("sptz", {{"ck", ck},
                                {"xh", xh},
                                {"zy", zy},
                                {"sl", Decimal::from(sl)},
                                {"je", Decimal::from(je)},
                                {"jcsl", Decimal::from(jcsl)},
                                {"JCDj", Decimal::from(jcdj)},
                                {"jcje", Decimal::from(jcje)}});
    }
    queries::QueryWindow* open_conditions() {
        EXPECT_TRUE(catalog->run_function("商品台帐", inventory::kStockConditionWindow));
        return dynamic_cast<queries::QueryWindow*>(catalog->registry().find(inventory::kStockConditionWindow));
    }
    StockListWindow* list() {
        return dynamic_cast<StockListWindow*>(catalog->registry().find(inventory::kStockListWindow));
    }
    static void set_row(queries::QueryWindow& w, int i, const char* caption, const char* op, const char* value) {
        w.filter.Combo1[i]->setCurrentText(QString::fromUtf8(caption));
        w.filter.Combo2[i]->setCurrentText(QString::fromUtf8(op));
        w.filter.Text1[i]->setText(QString::fromUtf8(value));
    }
    // The list's rows as "ck xh", its footer as "caption=total".
    std::vector<std::string> listed(ui::DataControl& data) {
        std::vector<std::string> out;
        auto& rs = data.recordset();
        for (int i = 0; i < rs.record_count(); ++i) {
            rs.move_to(i);
            out.push_back(trim(rs.value(0).text()) + " " + trim(rs.value(1).text()));
        }
        return out;
    }
    std::vector<std::string> footer(StockListWindow& w) {
        std::vector<std::string> out;
        for (std::size_t k = 0; k < w.Label1().size(); ++k)
            if (!w.Label1()[k]->isHidden())
                out.push_back(w.Label1()[k]->text().toStdString() + "=" + w.Text1()[k]->text().toStdString());
        return out;
    }
};

TEST_P(InventoryLedgerWindowTest, TheConditionsAreBoundAndJoinedInParentheses) {
    auto* conditions = open_conditions();
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->lbtitle->text().toStdString(), "演示公司库存台帐");
    EXPECT_TRUE(conditions->Check1->isHidden());

    // No row: every stock row, by warehouse, brand and model, totals over all.
    ASSERT_TRUE(conditions->run_query());
    auto* stocks = list();
    ASSERT_NE(stocks, nullptr);
    EXPECT_EQ(stocks->windowTitle().toStdString(), "库存台帐明细");
    EXPECT_EQ(stocks->lbtitle->text().toStdString(), "演示公司库存台帐结果");
    EXPECT_EQ(listed(*stocks->Adodc1), (std::vector<std::string>{"分仓 A1", "分仓 C3", "总仓 A1", "总仓 B2"}));
    EXPECT_EQ(footer(*stocks), (std::vector<std::string>{"期初数量=0.00", "期初金额=0.00", "现有数量=17.00",
                                                         "现有金额=141.00"}));

    // Rows 0 and 3, joined by the box above row 3; an "or" stays inside
    // the parentheses, and the values never become SQL text.
    set_row(*conditions, 0, "仓库", "=", "分仓");
    set_row(*conditions, 3, "型号", "=", "B2");
    conditions->filter.Combo3[2]->setCurrentText("or");
    ASSERT_TRUE(conditions->run_query());
    const std::string& source = stocks->Adodc1->record_source();
    EXPECT_NE(source.find(" where  (  "), std::string::npos) << source;
    EXPECT_NE(source.find(" or "), std::string::npos) << source;
    EXPECT_NE(source.find(" )  order by ck,pp,xh"), std::string::npos) << source;
    EXPECT_EQ(source.find("分仓"), std::string::npos) << source;
    EXPECT_EQ(stocks->Adodc1->record_source_params(), (db::Params{"分仓", "B2"}));
    EXPECT_EQ(listed(*stocks->Adodc1), (std::vector<std::string>{"分仓 A1", "分仓 C3", "总仓 B2"}));
    EXPECT_EQ(footer(*stocks), (std::vector<std::string>{"期初数量=0.00", "期初金额=0.00", "现有数量=7.00",
                                                         "现有金额=41.00"}));

    // A value that tries to end the quote finds nothing; a number field
    // given text is left out after its message, the other rows still apply.
    set_row(*conditions, 0, "仓库", "=", "分仓' or '1'='1");
    set_row(*conditions, 3, "", "=", "");
    ASSERT_TRUE(conditions->run_query());
    EXPECT_TRUE(listed(*stocks->Adodc1).empty());
    set_row(*conditions, 0, "品牌", "=", "恒远");
    set_row(*conditions, 1, "现有数量", ">", "abc");
    set_row(*conditions, 2, "现有数量", ">", "3");
    ASSERT_TRUE(conditions->run_query());
    EXPECT_TRUE(messages->saw("现有数量:字段的数据不符，查询/统计条件被忽略！"));
    EXPECT_EQ(listed(*stocks->Adodc1), (std::vector<std::string>{"总仓 A1", "总仓 B2"}));
}

TEST_P(InventoryLedgerWindowTest, ADoubleClickShowsTheRowsLedgerFreshlyReplayed) {
    auto* conditions = open_conditions();
    ASSERT_NE(conditions, nullptr);
    ASSERT_TRUE(conditions->run_query());
    auto* stocks = list();
    ASSERT_NE(stocks, nullptr);
    EXPECT_FALSE(stocks->open_ledger(9));  // past the rows: nothing

    ASSERT_TRUE(stocks->open_ledger(0));  // 分仓 A1
    auto* ledger = dynamic_cast<StockLedgerWindow*>(catalog->registry().find(inventory::kStockLedgerWindow));
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(ledger->lbtitle->text().toStdString(), "演示公司库存明细");
    EXPECT_EQ(ledger->pair_label->text().toStdString(), "仓库:分仓/商品:A1");
    // The pair is bound, last, and never spelled into the text.
    const db::Params& bound = ledger->Adodc1->record_source_params();
    ASSERT_GE(bound.size(), 2u);
    EXPECT_EQ(db::Params(bound.end() - 2, bound.end()), (db::Params{"A1", "分仓"}));
    EXPECT_EQ(ledger->Adodc1->record_source().find("分仓"), std::string::npos);
    auto& rows = ledger->Adodc1->recordset();
    ASSERT_EQ(rows.record_count(), 3);
    std::vector<std::string> running;
    for (int i = 0; i < 3; ++i) {
        rows.move_to(i);
        running.push_back(rows.value("摘要").text() + " " + rows.value("结存数量").decimal_or_zero().fixed(2) + " " +
                          rows.value("结存单价").decimal_or_zero().fixed(6) + " " +
                          rows.value("结存金额").decimal_or_zero().fixed(2));
    }
    EXPECT_EQ(running, (std::vector<std::string>{"期初库存 2.00 12.000000 24.00", "入库蓝单 4.00 13.000000 52.00",
                                                 "出仓蓝单 3.00 13.000000 39.00"}));
    // The issue shows the cost and the amount it took out (the row records
    // no amount of its own), and the grid shows them at their places.
    EXPECT_EQ(ledger->vsgrid1->caption(7).toStdString(), "金额");
    EXPECT_EQ(ledger->vsgrid1->text(2, 5).toStdString() + " " + ledger->vsgrid1->text(2, 6).toStdString() + " " +
                  ledger->vsgrid1->text(2, 7).toStdString(),
              "1.00 13.000000 13.00");
    EXPECT_EQ(ledger->template_name(), "kctzmxmx.xls");
    EXPECT_EQ(stocks->template_name(), "cxjg.xls");
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
}

INSTANTIATE_TEST_SUITE_P(Engines, InventoryLedgerWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
