/*
 * Checks the history lookups of goods by running their queries against a seeded account set and
 * reading what the data list window displays. The fixture stores stock rows and purchase, receipt
 * and issue lines; one helper builds a query, loads it into a window and copies out the title,
 * captions and first column for comparison. The second test covers the lookups that must yield
 * nothing, and there also calls the function that would show the list to the user.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

#include "documents/trade/windows/trade_history.h"
#include "platform/ui/messages.h"
#include "session/data_list_window.h"
#include "session/login_context.h"
#include "support/account_set_test.h"

using namespace morvantis;
using namespace morvantis::documents;

namespace {

class TradeHistoryTest : public morvantis::testing::AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // The base set-up has to run first, since it provides the connection; after this move the
        // context owns it, so the helpers reach the database through the context.
        context.account_connection = std::move(connection);
        auto& c = *context.account_connection;
        // Stored in an order other than the expected one, so a list in insertion order would fail.
        // By code point 总仓 would come last; its two leading blanks bring it to the front.
        for (auto* ck : {"  总仓", "分仓", "东仓"})
            c.insert_row("spdamx", {{"ck", ck}, {"xh", "AB-1"}, {"xysl", 0}, {"xydj", 2}, {"xyje", 0}});
        // Another model in the same warehouse: it must stay out of the cost list of AB-1.
        c.insert_row("spdamx", {{"ck", "总仓"}, {"xh", "CD-2"}, {"xysl", 5}});
        // P2 goes in before P1, while the purchase list is expected to give P1 first.
        line("cgd2", "P2", "gysbm", "G02", 5);
        line("cgd2", "P1", "gysbm", "G01", 4);
        line("JCD2", "J1", "gysbm", "G01", 3);
        line("CCD2", "C1", "khbm", "K01", 2);
        line("CCD2", "C2", "khbm", "K02", 1);
        line("CCD2", "C3", "khbm", "K01", 6);
    }
    void line(const std::string& table, const std::string& dh, const std::string& partner_column,
              const std::string& partner, int quantity) {
        // The amount follows from the quantity at a fixed price of 10: a quantity of 5 stores 50.
        // No partner name is stored, and the tests compare only the caption of that column.
        context.account_connection->insert_row(table, {{"dh", dh}, {"xh", "AB-1"}, {partner_column, partner},
                                                       {"sl", quantity}, {"dj", 10}, {"je", 10 * quantity}});
    }
    // What the data list would show: its title, captions and first column.
    struct Shown {
        std::string title;
        std::vector<std::string> captions;
        std::vector<std::string> first_column;
    };
    // Empty in two cases: no query could be built from the arguments, or the window's load
    // returned false. The texts are copied out because the window is gone on return.
    std::optional<Shown> shown(TradeHistory which, const std::optional<std::string>& model,
                               const std::optional<std::string>& partner = std::nullopt) {
        auto query = trade_history_query(which, model, partner);
        if (!query) return std::nullopt;
        session::DataListWindow window;
        if (!window.load(*context.account_connection, query->title, query->sql, query->params)) return std::nullopt;
        Shown out{window.lbtitle->text().toStdString(), {}, {}};
        auto* model_ = window.vsgrid1->model();
        for (int c = 0; c < model_->columnCount(); ++c)
            out.captions.push_back(model_->headerData(c, Qt::Horizontal).toString().toStdString());
        for (int r = 0; r < model_->rowCount(); ++r)
            out.first_column.push_back(model_->index(r, 0).data().toString().toStdString());
        return out;
    }
    using V = std::vector<std::string>;
    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

TEST_P(TradeHistoryTest, EachLookupListsItsRowsUnderItsTitle) {
    struct Case {
        TradeHistory which;
        std::optional<std::string> partner;
        std::string title;
        V captions;
        V first_column;
    };
    const Case cases[] = {
        {TradeHistory::Cost, std::nullopt, "成本查询：AB-1", V{"仓库", "现有数量", "现有单价", "现有金额"},
         V{"总仓", "东仓", "分仓"}},
        {TradeHistory::GoodsPurchases, std::nullopt, "商品采购查询：AB-1",
         V{"单号", "供应商编码", "供应商名称", "数量", "单价", "金额"}, V{"P1", "P2"}},
        {TradeHistory::SupplierPurchases, "G01 ", "供方采购查询：AB-1/G01 ", V{"单号", "数量", "单价", "金额"},
         V{"P1"}},
        {TradeHistory::GoodsReceipts, std::nullopt, "商品进货查询：AB-1",
         V{"单号", "供应商编码", "供应商名称", "数量", "单价", "金额"}, V{"J1"}},
        {TradeHistory::SupplierReceipts, "G01", "供方进货查询：AB-1/G01", V{"单号", "数量", "单价", "金额"}, V{"J1"}},
        {TradeHistory::GoodsIssues, std::nullopt, "商品出仓查询：AB-1",
         V{"单号", "客户编码", "客户名称", "数量", "单价", "金额"}, V{"C1", "C2", "C3"}},
        {TradeHistory::CustomerIssues, "K01", "客户采购查询：AB-1/K01", V{"单号", "数量", "单价", "金额"},
         V{"C1", "C3"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The model is passed with blanks around it, but the titles expect it trimmed. The partner
        // "G01 " keeps its trailing blank in the title and still finds P1, stored under "G01".
        auto result = shown(c.which, " AB-1 ", c.partner);
        // Stops the test here, since the checks below dereference the result.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->title, c.title);
        EXPECT_EQ(result->captions, c.captions);
        // Warehouses sort as stored (the leading blanks first) and show without them.
        EXPECT_EQ(result->first_column, c.first_column);
    }
}

TEST_P(TradeHistoryTest, NothingIsShownWithoutModelPartnerOrRows) {
    EXPECT_FALSE(trade_history_query(TradeHistory::GoodsIssues, std::nullopt));
    // A lookup by customer needs the partner as well as the model; the next one, by goods alone,
    // does without it.
    EXPECT_FALSE(trade_history_query(TradeHistory::CustomerIssues, "AB-1", std::nullopt));
    EXPECT_TRUE(trade_history_query(TradeHistory::GoodsIssues, "AB-1", std::nullopt));
    // No matching row (a quote is just part of the value): no window and no message.
    EXPECT_FALSE(show_trade_history(context, TradeHistory::CustomerIssues, "AB-1", "K'09"));
    EXPECT_FALSE(show_trade_history(context, TradeHistory::Cost, "ZZ-9"));
    EXPECT_FALSE(show_trade_history(context, TradeHistory::GoodsIssues, std::nullopt));
    EXPECT_TRUE(messages->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, TradeHistoryTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
