// Posting and unposting of stock-in and stock-out documents into the stock
// balance and the stock ledger, on both engines.
#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/db/postgresql/postgresql_connection.h"
#include "stock/stock_posting.h"
#include "stock/posting_test_support.h"

namespace morvantis::testing {
namespace {

using namespace stock;
using documents::batch_repost_access_granted;
using documents::PostingRefused;

// Adds nothing to PostingTest. The name of its own lets these tests be instantiated per engine at
// the end of the file.
class StockPostingTest : public PostingTest {};

// A day of trade in one warehouse, every figure as the moving-average
// rules give it.
TEST_P(StockPostingTest, ADayOfTradeMovesBalancesLedgerAndCostPrices) {
    // Only B2 is given limits, a supplier and a remark here, so the rows made by the first posting
    // show both cases: B2 carries 1.00, 50.00 and the two texts, A1 carries zeros and blanks.
    c().execute("insert into spda (xh, kcxx, kcsx, gys, bz) values ('B2', 1, 50, '恒远供应', '易碎')");
    // A line is given as goods, quantity, unit price and amount. The returned ids follow the order
    // of the lines, so j1[1] is the B2 line; the ledger check at the end needs them.
    auto j1 = make_document(kStockIn, "J001", "入库单", "总仓", "2024-03-01",
                            {{"A1", "10", "5", "50"}, {"B2", "2", "3", "6"}});
    auto j2 = make_document(kStockIn, "J002", "入库单", "总仓", "2024-03-02", {{"A1", "10", "7", "70"}});
    auto c1 = make_document(kStockOut, "C001", "出仓单", "总仓", "2024-03-03", {{"A1", "5", "9", "45"}});
    auto j3 = make_document(kStockIn, "J003", "入库单", "总仓", "2024-03-04", {{"A1", "3", "4", "12"}});
    auto c2 = make_document(kStockOut, "C002", "出仓单", "总仓", "2024-03-05", {{"A1", "4", "10", "40"}});
    // A return is an ordinary document of type 退货单 with negative quantity and amount. It is posted
    // by the same call as a receipt.
    auto j4 = make_document(kStockIn, "J004", "退货单", "总仓", "2024-03-06", {{"A1", "-2", "5", "-10"}});
    auto c3 = make_document(kStockOut, "C003", "退货单", "总仓", "2024-03-07", {{"A1", "-1", "9", "-9"}});
    // Passed where the goods have a cost or a stock-out is not involved. Being asked at all fails
    // the test; the empty answer merely lets the posting run on.
    auto no_question = [](const std::string& model) -> std::optional<std::string> {
        ADD_FAILURE() << "no cost question expected for " << model;
        return std::nullopt;
    };

    // Stock-in 10 @ 5.00 creates the rows, with the goods master's limits.
    auto result = post_stock_document(c(), kStockIn, "J001", no_question);
    EXPECT_EQ(result.lines_moved, 2);
    EXPECT_EQ(result.ledger_rows, 2);
    EXPECT_FALSE(result.cost_total);
    // The figures are quantity, unit cost and amount in stock, then quantity and amount received,
    // quantity and amount issued, and the date of the last movement.
    EXPECT_EQ(balance("总仓", "A1"), "10.00 5.000000 50.00 10.00 50.00 0.00 0.00 2024-03-01");
    EXPECT_EQ(table_rows("spdamx"),
              (std::vector<std::string>{
                  "总仓|A1|恒远|GA1|S1|优|件|0.00|0.000000|0.00|10.00|5.000000|50.00|0.00|0.00|||10.00|50.00|0.00|"
                  "0.00|2024-03-01|<null>|1|",
                  "总仓|B2|恒远|GB2|S1|优|件|0.00|0.000000|0.00|2.00|3.000000|6.00|1.00|50.00|恒远供应|易碎|2.00|6.00|"
                  "0.00|0.00|2024-03-01|<null>|2|"}));

    // Stock-in 10 @ 7.00: the average becomes 6.
    post_stock_document(c(), kStockIn, "J002", no_question);
    // (50 + 70) / (10 + 10) = 6. The amounts are added first and the unit cost is derived from the
    // two sums.
    EXPECT_EQ(balance("总仓", "A1"), "20.00 6.000000 120.00 20.00 120.00 0.00 0.00 2024-03-02");

    // Stock-out 5 at cost 6.000000.
    result = post_stock_document(c(), kStockOut, "C001", no_question);
    // The cost total is 5 x 6.00 = 30.00, taken from the average. The document's own price of 9
    // has no part in it, and the stock amount falls from 120.00 to 90.00.
    EXPECT_EQ(result.cost_total, Decimal::from("30.00"));
    EXPECT_EQ(balance("总仓", "A1"), "15.00 6.000000 90.00 20.00 120.00 5.00 30.00 2024-03-03");
    // The cost used is written back to the line and the total to the header. Unposting needs the
    // line's figure later, when the average has moved on.
    EXPECT_EQ(text_of("select cbdj from CCD2 where ID=?", {c1[0]}), "6.000000");
    EXPECT_EQ(text_of("select cbje from CCD1 where dh='C001'"), "30.00");

    // Stock-in 3 @ 4.00.
    post_stock_document(c(), kStockIn, "J003", no_question);
    // (90 + 12) / (15 + 3) = 5.666667, rounded to six places. From here on quantity x unit cost is
    // no longer exact, so rounding shows in the amounts.
    EXPECT_EQ(balance("总仓", "A1"), "18.00 5.666667 102.00 23.00 132.00 5.00 30.00 2024-03-04");

    // Stock-out 4 at 5.666667: the amount is the rest at that cost.
    result = post_stock_document(c(), kStockOut, "C002", no_question);
    // 4 x 5.666667 = 22.666668, kept as 22.67. The stock amount is then 102.00 - 22.67 = 79.33,
    // which is also 14 x 5.666667 rounded to two places.
    EXPECT_EQ(result.cost_total, Decimal::from("22.67"));
    EXPECT_EQ(balance("总仓", "A1"), "14.00 5.666667 79.33 23.00 132.00 9.00 52.67 2024-03-05");
    EXPECT_EQ(text_of("select cbdj from CCD2 where ID=?", {c2[0]}), "5.666667");
    EXPECT_EQ(text_of("select cbje from CCD1 where dh='C002'"), "22.67");

    // Unposting the first stock-out brings 5 back at its recorded 6.000000;
    // the date, the cost price and the cost total stay.
    result = unpost_stock_document(c(), kStockOut, "C001");
    EXPECT_EQ(result.lines_moved, 1);
    // The amount is 79.33 + 5 x 6.00 = 109.33, and 109.33 / 19 gives 5.754211. Taking the present
    // average of 5.666667 instead of the recorded cost would give another amount. The issued
    // totals drop by the same 5 and 30.00.
    EXPECT_EQ(balance("总仓", "A1"), "19.00 5.754211 109.33 23.00 132.00 4.00 22.67 2024-03-05");
    EXPECT_EQ(text_of("select cbdj from CCD2 where ID=?", {c1[0]}), "6.000000");
    EXPECT_EQ(text_of("select cbje from CCD1 where dh='C001'"), "30.00");
    // The state goes back on the header and on its lines, so the document could be posted again.
    EXPECT_EQ(*stored_posting_state(c(), kStockOut, "C001"), "未入帐");
    EXPECT_EQ(text_of("select rzzt from CCD2 where dh='C001'"), "未入帐");

    // A stock-in return of 2 for 10.00.
    post_stock_document(c(), kStockIn, "J004", no_question);
    // The return lowers the received totals, 23 - 2 and 132 - 10, and does not count as an issue.
    // The average becomes 99.33 / 17 = 5.842941.
    EXPECT_EQ(balance("总仓", "A1"), "17.00 5.842941 99.33 21.00 122.00 4.00 22.67 2024-03-06");

    // A stock-out return of 1 comes back at the current average.
    result = post_stock_document(c(), kStockOut, "C003", no_question);
    // -1 x 5.842941 gives -5.84. The negative cost raises the stock amount to 105.17 and lowers
    // the issued totals to 3 and 16.83, while the unit cost stays as it was.
    EXPECT_EQ(result.cost_total, Decimal::from("-5.84"));
    EXPECT_EQ(balance("总仓", "A1"), "18.00 5.842941 105.17 21.00 122.00 3.00 16.83 2024-03-07");
    EXPECT_EQ(text_of("select cbdj from CCD2 where ID=?", {c3[0]}), "5.842941");
    EXPECT_EQ(text_of("select cbje from CCD1 where dh='C003'"), "-5.84");

    // Each ledger row ends with the id of the document line it came from, which tells the rows of
    // one document apart.
    auto id = [](std::int64_t n) { return " #" + std::to_string(n); };
    // Rows stand in posting order. Stock-out rows carry the document's price and amount, such as 9
    // and 45.00 for C001, not the cost. Unposting C001 removes nothing: it adds a second row with
    // quantity and amount negated and the same line id. The returns are entered as 红单, while the
    // reversal of C001 keeps 蓝单.
    EXPECT_EQ(ledger(), (std::vector<std::string>{
                            "入库蓝单 总仓 J001 A1 10.00 5.000000 50.00 0.00 0.000000 0.00" + id(j1[0]),
                            "入库蓝单 总仓 J001 B2 2.00 3.000000 6.00 0.00 0.000000 0.00" + id(j1[1]),
                            "入库蓝单 总仓 J002 A1 10.00 7.000000 70.00 0.00 0.000000 0.00" + id(j2[0]),
                            "出仓蓝单 总仓 C001 A1 5.00 9.000000 45.00 0.00 0.000000 0.00" + id(c1[0]),
                            "入库蓝单 总仓 J003 A1 3.00 4.000000 12.00 0.00 0.000000 0.00" + id(j3[0]),
                            "出仓蓝单 总仓 C002 A1 4.00 10.000000 40.00 0.00 0.000000 0.00" + id(c2[0]),
                            "出仓蓝单 总仓 C001 A1 -5.00 9.000000 -45.00 0.00 0.000000 0.00" + id(c1[0]),
                            "入库红单 总仓 J004 A1 -2.00 5.000000 -10.00 0.00 0.000000 0.00" + id(j4[0]),
                            "出仓红单 总仓 C003 A1 -1.00 9.000000 -9.00 0.00 0.000000 0.00" + id(c3[0]),
                        }));
    // Comparing the two counts proves that every line was marked, however many lines the document
    // has.
    for (const char* dh : {"J001", "J002", "J003", "J004"}) {
        EXPECT_EQ(*stored_posting_state(c(), kStockIn, dh), "已入帐") << dh;
        EXPECT_EQ(text_of("select count(*) from JCD2 where dh=? and rzzt='已入帐'", {dh}),
                  text_of("select count(*) from JCD2 where dh=?", {dh}));
    }
    EXPECT_EQ(text_of("select rzzt from CCD2 where dh='C003'"), "已入帐");
    EXPECT_EQ(text_of("select rzzt from CCD1 where dh='C002'"), "已入帐");
}

// Covers the lookups that must not depend on how a code was typed, and the two cases with nothing
// to move: a line without goods and a document without lines.
TEST_P(StockPostingTest, LinesWithoutGoodsAndTheDocumentNumberAsTyped) {
    // A blank goods code moves nothing but is copied into the ledger; the
    // number and warehouse are found trimmed and in any letter case.
    set_balance("总仓", "A1", "10", "10", "100");
    // The number is stored in lower case, the warehouse with blanks around it and the goods code
    // as a1, while the balance row was set up as 总仓 and A1.
    auto ids = make_document(kStockOut, "c010", "出仓单", " 总仓 ", "2024-04-01",
                             {{"  ", "1", "9", "9"}, {"a1", "3", "12", "36"}});
    post_stock_document(c(), kStockOut, " C010 ");
    // 10 - 3 = 7 at cost 10. Only the a1 line counts; the blank line's quantity of 1 is not taken
    // from any balance.
    EXPECT_EQ(balance("总仓", "A1"), "7.00 10.000000 70.00 0.00 0.00 3.00 30.00 2024-04-01");
    // Still one row, so neither the blank code nor the lower-case a1 made a balance row of its
    // own.
    EXPECT_EQ(text_of("select count(*) from spdamx"), "1");
    EXPECT_EQ(text_of("select cbdj from CCD2 where ID=?", {ids[0]}), "0.000000");
    EXPECT_EQ(text_of("select cbdj from CCD2 where ID=?", {ids[1]}), "10.000000");
    auto rows = ledger();
    // An ASSERT, because the checks below index both rows and must not run on a shorter list.
    ASSERT_EQ(rows.size(), 2u);
    // The blank code is copied as stored (the server engine drops trailing blanks).
    EXPECT_TRUE(rows[0].starts_with("出仓蓝单 总仓 c010 ")) << rows[0];
    // Searched for rather than matched from the start, since the width of the blank goods code
    // before these figures differs between the engines.
    EXPECT_NE(rows[0].find(" 1.00 9.000000 9.00 "), std::string::npos) << rows[0];
    // The ledger keeps the number and goods code as the document has them, c010 and a1, but the
    // warehouse without its blanks.
    EXPECT_TRUE(rows[1].starts_with("出仓蓝单 总仓 c010 a1 3.00 12.000000 36.00")) << rows[1];
    // The line without goods keeps no cost, and is marked posted all the same.
    EXPECT_EQ(text_of("select count(*) from CCD2 where dh='c010' and rzzt='已入帐'"), "2");
    EXPECT_EQ(*stored_posting_state(c(), kStockOut, "C010"), "已入帐");

    // A document without lines is still marked posted.
    make_document(kStockIn, "J011", "入库单", "总仓", "2024-04-01", {});
    EXPECT_EQ(post_stock_document(c(), kStockIn, "J011").ledger_rows, 0);
    EXPECT_EQ(*stored_posting_state(c(), kStockIn, "J011"), "已入帐");
}

// A receipt at the present average and its unposting must cancel out in every figure but the date.
TEST_P(StockPostingTest, UnpostingAStockInGivesBackWhatItAdded) {
    set_balance("总仓", "A1", "10", "10", "100");
    auto ids = make_document(kStockIn, "J020", "入库单", "总仓", "2024-05-02", {{"A1", "5", "10", "50"}});
    post_stock_document(c(), kStockIn, "J020");
    EXPECT_EQ(balance("总仓", "A1"), "15.00 10.000000 150.00 5.00 50.00 0.00 0.00 2024-05-02");
    unpost_stock_document(c(), kStockIn, "J020");
    // 15 - 5 = 10 and 150 - 50 = 100, and the received totals return to zero. The date stays at
    // that of the posting, because the earlier one is not restored.
    EXPECT_EQ(balance("总仓", "A1"), "10.00 10.000000 100.00 0.00 0.00 0.00 0.00 2024-05-02");
    EXPECT_EQ(ledger(),
              (std::vector<std::string>{
                  "入库蓝单 总仓 J020 A1 5.00 10.000000 50.00 0.00 0.000000 0.00 #" + std::to_string(ids[0]),
                  "入库蓝单 总仓 J020 A1 -5.00 10.000000 -50.00 0.00 0.000000 0.00 #" + std::to_string(ids[0])}));
    EXPECT_EQ(*stored_posting_state(c(), kStockIn, "J020"), "未入帐");
    EXPECT_EQ(text_of("select rzzt from JCD2 where dh='J020'"), "未入帐");

    // Unposting where the row has gone makes it, without a date.
    c().execute("update JCD1 set rzzt='已入帐' where dh='J020'");
    c().execute("delete from spdamx");
    unpost_stock_document(c(), kStockIn, "J020");
    // A missing row counts as zero stock, so it ends at -5 and -50.00 with the receipt's own price
    // of 10 as unit cost. The dash stands for no date.
    EXPECT_EQ(balance("总仓", "A1"), "-5.00 10.000000 -50.00 -5.00 -50.00 0.00 0.00 -");
}

// One refused call: setup stores the document it needs, run makes the call, and reason and message
// are what the exception must carry.
struct RefusalCase {
    std::string name;
    std::function<void()> setup;
    std::function<void(db::Connection&)> run;
    PostingRefused::Reason reason;
    std::string message;
};

// A separate suite name, which needs its own instantiation below; otherwise it is the same
// fixture.
class PostingRefusalTest : public PostingTest {};

// Each refusal must leave the tables as they were and no transaction open on the connection.
TEST_P(PostingRefusalTest, RefusalsChangeNothing) {
    auto line = std::vector<TestLine>{{"A1", "1", "5", "5"}};
    // All cases run in one account set and their documents stay, so each setup needs a number of
    // its own. The lambdas hold line by reference and are run before it goes out of scope.
    std::vector<RefusalCase> cases{
        {"no such document", [] {}, [](db::Connection& c) { post_stock_document(c, kStockIn, "J999"); },
         PostingRefused::Reason::NoDocument, "找不到单号为J999的进仓单！"},
        {"unpost of no such document", [] {}, [](db::Connection& c) { unpost_stock_document(c, kStockOut, "C999"); },
         PostingRefused::Reason::NoDocument, "找不到单号为C999的出仓单！"},
        {"re-post of no such document", [] {},
         [](db::Connection& c) { repost_stock_document_quietly(c, kStockOut, "C999"); },
         PostingRefused::Reason::NoDocument, "找不到单号为C999的出仓单！"},
        {"already posted", [&] { make_document(kStockIn, "J1", "入库单", "总仓", "2024-01-01", line, "已入帐"); },
         [](db::Connection& c) { post_stock_document(c, kStockIn, "J1"); }, PostingRefused::Reason::AlreadyPosted,
         "该单据已入帐！"},
        {"unpost of an unposted document",
         [&] { make_document(kStockOut, "C1", "出仓单", "总仓", "2024-01-01", line); },
         [](db::Connection& c) { unpost_stock_document(c, kStockOut, "C1"); }, PostingRefused::Reason::NotPosted,
         "该单据未入帐！"},
        {"unpost without a state",
         [&] { make_document(kStockIn, "J2", "入库单", "总仓", "2024-01-01", line, std::nullopt); },
         [](db::Connection& c) { unpost_stock_document(c, kStockIn, "J2"); }, PostingRefused::Reason::NotPosted,
         "该单据未入帐！"},
        {"stock-in of another type", [&] { make_document(kStockIn, "J3", "调拨单", "总仓", "2024-01-01", line); },
         [](db::Connection& c) { post_stock_document(c, kStockIn, "J3"); }, PostingRefused::Reason::InvalidType,
         "进仓单的单据类型为\"调拨单\"，只有\"入库单\"和\"退货单\"可以入帐！"},
        {"stock-out without a type", [&] { make_document(kStockOut, "C2", "", "总仓", "2024-01-01", line); },
         [](db::Connection& c) { post_stock_document(c, kStockOut, "C2"); }, PostingRefused::Reason::InvalidType,
         "出仓单没有单据类型，只有\"出仓单\"和\"退货单\"可以入帐！"},
        {"stock-out typed as a stock-in",
         [&] { make_document(kStockOut, "C3", "入库单", "总仓", "2024-01-01", line, "已入帐"); },
         [](db::Connection& c) { unpost_stock_document(c, kStockOut, "C3"); }, PostingRefused::Reason::InvalidType,
         "出仓单的单据类型为\"入库单\"，只有\"出仓单\"和\"退货单\"可以反入帐！"},
        {"empty warehouse", [&] { make_document(kStockIn, "J4", "入库单", "   ", "2024-01-01", line); },
         [](db::Connection& c) { post_stock_document(c, kStockIn, "J4"); }, PostingRefused::Reason::NoWarehouse,
         "仓库为空，不能入帐！"},
        {"unpost with an empty warehouse",
         [&] { make_document(kStockOut, "C4", "出仓单", "", "2024-01-01", line, "已入帐"); },
         [](db::Connection& c) { unpost_stock_document(c, kStockOut, "C4"); }, PostingRefused::Reason::NoWarehouse,
         "仓库为空，不能反入帐！"},
        {"re-post with an empty warehouse",
         [&] { make_document(kStockOut, "C5", "出仓单", "", "2024-01-01", line, "已入帐"); },
         [](db::Connection& c) { repost_stock_document_quietly(c, kStockOut, "C5"); },
         PostingRefused::Reason::NoWarehouse, "仓库为空，不能入帐！"},
    };
    // Gives the documents' goods a real balance, so that a line moved by mistake would show in the
    // snapshot.
    set_balance("总仓", "A1", "4", "5", "20");
    for (auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        test_case.setup();
        // Taken after setup, so that the case's own document is not counted as a change.
        auto before = snapshot(kTradeStockTables);
        try {
            test_case.run(c());
            // Reached only if the call returns. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "not refused";
        } catch (const PostingRefused& refused) {
            EXPECT_EQ(refused.reason(), test_case.reason);
            EXPECT_EQ(std::string(refused.what()), test_case.message);
        }
        EXPECT_EQ(snapshot(kTradeStockTables), before);
        EXPECT_FALSE(c().in_transaction());
    }
}

// A refusal is not a failure of the caller's transaction: work done before it can still be
// committed. The next test shows the opposite for an error part way through.
TEST_P(PostingRefusalTest, ARefusalLeavesTheCallersTransactionUsable) {
    make_document(kStockIn, "J1", "入库单", "总仓", "2024-01-01", {{"A1", "1", "5", "5"}}, "已入帐");
    {
        db::Transaction transaction(c());
        c().execute("update JCD1 set djbz='已保存' where dh='J1'");
        EXPECT_THROW(post_stock_document(c(), kStockIn, "J1"), PostingRefused);
        // This commit must succeed although a posting was refused in between; the value read below
        // proves that the update was kept.
        transaction.commit();
    }
    EXPECT_EQ(text_of("select djbz from JCD1 where dh='J1'"), "已保存");
}

TEST_P(StockPostingTest, AFailurePartWayLeavesEveryTableAsItWas) {
    // The cost question of the second line throws after the first line's
    // balance and cost price were written.
    set_balance("总仓", "A1", "10", "0", "0");
    set_balance("总仓", "B2", "10", "0", "0");
    make_document(kStockOut, "C1", "出仓单", "总仓", "2024-06-01",
                  {{"A1", "2", "9", "18"}, {"B2", "3", "9", "27"}, {"A1", "1", "9", "9"}});
    auto before = snapshot(kTradeStockTables);
    int asked = 0;
    // Answers 4 the first time and throws the second. The counter is held by reference, so the
    // test can read it and start it again.
    auto failing = [&](const std::string&) -> std::optional<std::string> {
        if (++asked == 2) throw std::runtime_error("input box closed");
        return "4";
    };
    EXPECT_THROW(post_stock_document(c(), kStockOut, "C1", failing), std::runtime_error);
    // Two questions and no more: the exception ended the posting before the third line could ask
    // anything.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(snapshot(kTradeStockTables), before);
    EXPECT_FALSE(c().in_transaction());

    // Inside a caller's transaction the caller's own work goes too: the
    // document and its vouchers are stored together or not at all.
    {
        db::Transaction transaction(c());
        c().execute("update CCD1 set djbz='凭证' where dh='C1'");
        // Without this reset the counter would go on to 3 and 4, never equal 2 again, and the
        // posting would succeed.
        asked = 0;
        EXPECT_THROW(post_stock_document(c(), kStockOut, "C1", failing), std::runtime_error);
        // The failed posting has spoiled the surrounding transaction, so commit must throw rather
        // than store the caller's update alone.
        EXPECT_THROW(transaction.commit(), db::DbError);
    }
    EXPECT_EQ(snapshot(kTradeStockTables), before);

    // A database failure after the balances were written: the ledger is gone.
    c().execute("drop table sptz");
    make_document(kStockIn, "J1", "入库单", "总仓", "2024-06-01", {{"A1", "5", "2", "10"}});
    // Listed by hand because sptz no longer exists and could not be read for a snapshot.
    std::vector<std::string> tables{"spdamx", "JCD1", "JCD2"};
    before = snapshot(tables);
    EXPECT_THROW(post_stock_document(c(), kStockIn, "J1"), db::DbError);
    EXPECT_EQ(snapshot(tables), before);
}

// Goes through the answers an operator can give when goods to be issued have no unit cost: a
// number, no number, nothing, cancel, and a number out of range.
TEST_P(StockPostingTest, TheIssueCostQuestion) {
    EXPECT_EQ(issue_cost_prompt("A9"), "型号:A9成本单价为零，请重新输入成本单价：");
    // An answer of nullopt stands for a cancelled question, which differs from an empty text but
    // must have the same result.
    struct Case {
        std::optional<std::string> answer;
        std::string expected;  // the balance after issuing 2 from a new row
    };
    // With 12.5 the issue costs 2 x 12.5 = 25.00. The second answer is trimmed and rounded to
    // 3.123457 before use, and 2 x 3.123457 = 6.246914 is kept as 6.25. Text that is no number,
    // empty text and cancel all count as cost 0, and the stock still goes to -2.
    std::vector<Case> cases{
        {"12.5", "-2.00 12.500000 -25.00 0.00 0.00 2.00 25.00 2024-07-01"},
        {" 3.1234567 ", "-2.00 3.123457 -6.25 0.00 0.00 2.00 6.25 2024-07-01"},
        {"abc", "-2.00 0.000000 0.00 0.00 0.00 2.00 0.00 2024-07-01"},
        {"", "-2.00 0.000000 0.00 0.00 0.00 2.00 0.00 2024-07-01"},
        {std::nullopt, "-2.00 0.000000 0.00 0.00 0.00 2.00 0.00 2024-07-01"},
    };
    int n = 0;
    for (auto& test_case : cases) {
        SCOPED_TRACE(test_case.answer.value_or("<cancel>"));
        // New goods in every round, so there is no balance row and no cost left over from the
        // round before.
        std::string goods = "N" + std::to_string(++n);
        std::string dh = "C" + std::to_string(n);
        make_document(kStockOut, dh, "出仓单", "总仓", "2024-07-01", {{goods, "2", "9", "18"}});
        std::vector<std::string> asked;
        post_stock_document(c(), kStockOut, dh, [&](const std::string& model) {
            // Asked with no transaction open: no other client waits on the operator.
            EXPECT_FALSE(c().in_transaction());
            asked.push_back(model);
            return test_case.answer;
        });
        // Asked exactly once, and with the goods code of the line.
        EXPECT_EQ(asked, std::vector<std::string>{goods});
        EXPECT_EQ(balance("总仓", goods), test_case.expected);
    }

    // Without a callback the cost is 0 and the posting goes on.
    make_document(kStockOut, "C9", "出仓单", "总仓", "2024-07-01", {{"N9", "1", "9", "9"}});
    post_stock_document(c(), kStockOut, "C9");
    EXPECT_EQ(balance("总仓", "N9"), "-1.00 0.000000 0.00 0.00 0.00 1.00 0.00 2024-07-01");

    // A number no unit cost can hold refuses the whole posting.
    make_document(kStockOut, "C10", "出仓单", "总仓", "2024-07-01", {{"N10", "1", "9", "9"}});
    auto before = snapshot(kTradeStockTables);
    try {
        // 1e20 does read as a number, so it is not turned into 0 like abc. It is too large for a
        // unit cost, and the posting is refused.
        post_stock_document(c(), kStockOut, "C10", [](const std::string&) { return std::string("1e20"); });
        ADD_FAILURE() << "not refused";
    } catch (const PostingRefused& refused) {
        EXPECT_EQ(refused.reason(), PostingRefused::Reason::InvalidCost);
        EXPECT_EQ(std::string(refused.what()), "成本单价1e20超出范围，不能入帐！");
    }
    EXPECT_EQ(snapshot(kTradeStockTables), before);
}

// Receipts into owed (negative) stock and the reversals that can drive the
// average through zero: the unit cost stays a price that was paid.
TEST_P(StockPostingTest, ReceiptsIntoNegativeStockKeepASoundUnitCost) {
    struct Case {
        std::string name;
        // Left out, the goods have no balance row at all, which is not the same as a row of zeros.
        std::optional<std::vector<std::string>> before;  // xysl, xydj, xyje; none: no row
        const kinds::DocumentKind* kind;
        std::string type;
        TestLine line;
        bool unpost;
        // Only the first three figures; the received and issued totals and the date are not
        // compared.
        std::string expected;  // xysl xydj xyje
    };
    // Stock that turns positive takes the incoming price: -5 + 8 = 3 at 12 gives 36.00, not -50 +
    // 96 = 46. Stock still owed keeps its cost while the amount is simply added: -5 + 2 = -3 and
    // -50 + 80 = 30. A return of 3 for 100 from 5 worth 50 leaves 2 and -50.00, where the average
    // would be -25, so 10 stays. At quantity zero there is nothing to divide by. The unposted
    // stock-out comes back at its recorded cost 8, the last value of its line.
    std::vector<Case> cases{
        {"owed stock covered: the receipt's price, the amount at it",
         std::vector<std::string>{"-5", "10", "-50"},
         &kStockIn,
         "入库单",
         {"G", "8", "12", "96"},
         false,
         "3.00 12.000000 36.00"},
        {"still owed: the owed cost stays",
         std::vector<std::string>{"-5", "10", "-50"},
         &kStockIn,
         "入库单",
         {"G", "2", "40", "80"},
         false,
         "-3.00 10.000000 30.00"},
        {"still owed, cheap receipt",
         std::vector<std::string>{"-5", "10", "-50"},
         &kStockIn,
         "入库单",
         {"G", "4", "1", "4"},
         false,
         "-1.00 10.000000 -46.00"},
        {"return valued above the stock",
         std::vector<std::string>{"5", "10", "50"},
         &kStockIn,
         "退货单",
         {"G", "-3", "33.333333", "-100"},
         false,
         "2.00 10.000000 -50.00"},
        {"return into no row: its own price",
         std::nullopt,
         &kStockIn,
         "退货单",
         {"G", "-5", "10", "-50"},
         false,
         "-5.00 10.000000 -50.00"},
        {"receipt to exactly zero keeps the cost",
         std::vector<std::string>{"5", "10", "50"},
         &kStockIn,
         "退货单",
         {"G", "-5", "8", "-40"},
         false,
         "0.00 10.000000 10.00"},
        {"unposted stock-out covers owed stock",
         std::vector<std::string>{"-2", "10", "-20"},
         &kStockOut,
         "出仓单",
         {"G", "5", "9", "45", "", "8"},
         true,
         "3.00 8.000000 24.00"},
        {"unposted stock-in leaves stock owed",
         std::vector<std::string>{"2", "10", "20"},
         &kStockIn,
         "入库单",
         {"G", "5", "12", "60"},
         true,
         "-3.00 10.000000 -40.00"},
    };
    int n = 0;
    for (auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        std::string goods = "G" + std::to_string(++n);
        std::string dh = "D" + std::to_string(n);
        if (test_case.before)
            set_balance("总仓", goods, (*test_case.before)[0], (*test_case.before)[1], (*test_case.before)[2]);
        TestLine line = test_case.line;
        // The G in the table is only a placeholder; each case gets goods of its own so that
        // balances do not mix.
        line.xh = goods;
        // A document to be unposted is stored as posted at once. It has moved no stock, so the
        // starting balance is exactly the one the case gives.
        make_document(*test_case.kind, dh, test_case.type, "总仓", "2024-08-01", {line},
                      test_case.unpost ? "已入帐" : "未入帐");
        if (test_case.unpost)
            unpost_stock_document(c(), *test_case.kind, dh);
        else
            post_stock_document(c(), *test_case.kind, dh);
        // Cuts the balance text to the length of the expected text, which compares its beginning
        // only.
        EXPECT_EQ(balance("总仓", goods).substr(0, test_case.expected.size()), test_case.expected);
    }
}

// A posting waits for the server three times: the begin with the writers'
// share and the document tables' definitions (read the first time, then
// only made sure of); the locks, the posting state, the header, the lines
// and the balances they move; the writes with the commit.
TEST_P(StockPostingTest, OnTheServerAPostingTakesAtMostThreeRoundTrips) {
    // Must come before the cast to PgConnection below, which would throw for another kind of
    // connection.
    if (GetParam() != "postgresql") GTEST_SKIP() << "round trips are the server engine's";
    std::vector<TestLine> lines;
    for (int n = 1; n <= 20; ++n) {
        const std::string goods = "G" + std::to_string(n);
        // A stock of 100 at cost 2 for each goods, so no line runs short or has to ask for a cost.
        open_stock("总仓", goods, "100", "2", "200");
        lines.push_back({goods, "3", "5", "15"});
    }
    // Both documents are stored before counting begins, so their own statements are not in the
    // figures.
    for (const char* number : {"C001", "C002"}) make_document(kStockOut, number, "出仓单", "总仓", "2024-03-05", lines);
    auto& server = dynamic_cast<db::PgConnection&>(c());
    // The first posting may have to read the table definitions and the second can use them again;
    // the limit holds for both. Twenty lines in three trips also means that no trip is spent per
    // line.
    for (const char* number : {"C001", "C002"}) {
        const std::int64_t before = server.round_trips();
        auto result = post_stock_document(c(), kStockOut, number);
        EXPECT_EQ(result.ledger_rows, 20);
        EXPECT_LE(server.round_trips() - before, 3) << number;
    }
    // Two issues of 3 leave 100 - 6 = 94, worth 188.00 at cost 2.
    EXPECT_EQ(balance("总仓", "G7"), "94.00 2.000000 188.00 0.00 0.00 6.00 12.00 2024-03-05");
    EXPECT_EQ(text_of("select count(*) from CCD2 where rzzt='已入帐'"), "40");
    // Each document costs 20 x 3 x 2 = 120, so the two make 240.
    EXPECT_EQ(c().scalar("select sum(cbje) from CCD1 where rzzt='已入帐'").decimal(), Decimal(240));
}

// Two clients posting at once: every movement counts once, and one
// document is posted once.
TEST_P(StockPostingTest, TwoClientsPostingAtOnce) {
    constexpr int kDocuments = 8;
    // J100 to J115, each receiving 1 of the same goods, so that all of them compete for one
    // balance row.
    for (int i = 0; i < 2 * kDocuments; ++i)
        make_document(kStockIn, "J" + std::to_string(100 + i), "入库单", "总仓", "2024-09-01", {{"A1", "1", "2", "2"}});
    make_document(kStockIn, "J999", "入库单", "总仓", "2024-09-01", {{"A1", "100", "2", "200"}});
    std::atomic<int> posted{0}, refused{0};
    // Each client posts eight documents of its own and then tries J999, which both want. What it
    // captures by reference outlives the threads, since both are joined before the test goes on.
    auto client = [&](int first) {
        // One connection per thread; the fixture's own is used only before the threads start and
        // after they end.
        auto own = test_server->connect(database);
        for (int i = first; i < first + kDocuments; ++i)
            post_stock_document(*own, kStockIn, "J" + std::to_string(100 + i));
        try {
            post_stock_document(*own, kStockIn, "J999");
            ++posted;
        } catch (const PostingRefused& e) {
            // The loser must be told that the document is already posted, not fail with a database
            // error.
            EXPECT_EQ(e.reason(), PostingRefused::Reason::AlreadyPosted);
            ++refused;
        }
    };
    std::thread one(client, 0), two(client, kDocuments);
    one.join();
    two.join();
    EXPECT_EQ(posted.load(), 1);
    EXPECT_EQ(refused.load(), 1);
    // 16 x 1 + 100 = 116 at price 2 gives 232.00. A lost update would leave less, a second posting
    // of J999 would give 216.
    EXPECT_EQ(balance("总仓", "A1"), "116.00 2.000000 232.00 116.00 232.00 0.00 0.00 2024-09-01");
    // One ledger row per document line: 16 + 1 = 17.
    EXPECT_EQ(text_of("select count(*) from sptz"), std::to_string(2 * kDocuments + 1));
}

// Needs no database, so it is a plain TEST and runs once rather than once per engine.
TEST(StockPostingKinds, KindsByHeaderTableAndTheBatchAccessCode) {
    EXPECT_EQ(kinds::find_document_kind("ccd1"), &kStockOut);
    EXPECT_EQ(kinds::find_document_kind("ZZD1"), &kAssembly);
    // CCD2 holds the lines of a stock-out. Only header tables lead to a kind, and they do so in
    // any letter case.
    EXPECT_EQ(kinds::find_document_kind("CCD2"), nullptr);
    // The order of the passes matters here: the first pass of a split adds stock, the first pass
    // of an assembly takes it out.
    EXPECT_EQ(direction_text(kSplit.stock->passes.front().direction), "+");
    EXPECT_EQ(direction_text(kAssembly.stock->passes.front().direction), "-");
    EXPECT_TRUE(batch_repost_access_granted(std::string("TOVELK417")));
    // The code is compared exactly, letter case included; an empty or absent code is refused too.
    EXPECT_FALSE(batch_repost_access_granted(std::string("tovelk417")));
    EXPECT_FALSE(batch_repost_access_granted(std::string("")));
    EXPECT_FALSE(batch_repost_access_granted(std::nullopt));
}

// TEST_P bodies run only through an instantiation, here one for each engine that EngineValues
// gives.
INSTANTIATE_TEST_SUITE_P(Engines, StockPostingTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, PostingRefusalTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
