// Transfers, damage and the cost adjustment list, posted and unposted into
// the stock balance and the stock ledger, on both engines, with figures
// worked by hand; after each, the replay of every touched ledger ends on
// the stored balance.
#include <stdexcept>

#include "stock/cost_adjustment_posting.h"
#include "stock/posting_test_support.h"
#include "stock/stock_posting.h"

namespace morvantis::testing {
namespace {

using namespace stock;

// Posts and unposts transfers, damage, assemblies and the cost adjustment rows of cbtz, and reads
// balances, ledger rows and posting states back from the database. A test seeds balances through
// open_stock, enters documents or adjustment rows, posts them and compares with literal figures,
// then mostly unposts and compares again. The ledger only grows, an unposting adding negated rows,
// so tests find new rows by skipping the number written before. The later tests make postings
// refuse or fail halfway and compare table snapshots from before and after.
class InternalPostingTest : public PostingTest {
protected:
    // Takes pairs of warehouse and goods. A posting that changed the balance without a matching
    // ledger row, or the reverse, shows up here even when the figures the test spells out are
    // right.
    void expect_replays(const std::vector<std::pair<std::string, std::string>>& pairs) {
        for (auto& [ck, xh] : pairs) {
            SCOPED_TRACE("replay " + ck + " " + xh);
            EXPECT_EQ(replayed_balance(ck, xh), stored_figures(ck, xh));
        }
    }
    // The skipped count is the number of ledger rows already accounted for, one per open_stock
    // call plus those of earlier postings: three openings and a posting of four rows make it 7 for
    // the rows of the unposting.
    std::vector<std::string> ledger_after(std::size_t skipped) {
        auto rows = ledger();
        // Clamping to the row count keeps the start inside the vector, so a posting that wrote too
        // few rows gives an empty list and a failed comparison rather than an invalid range.
        return {rows.begin() + static_cast<std::ptrdiff_t>(std::min(skipped, rows.size())), rows.end()};
    }
    // Enters one row of the adjustment list with its quantity, old cost and new cost. The fields
    // cjdj and tzje are left out because the posting fills them. The returned ID is what the
    // ledger rows of this adjustment end with.
    std::int64_t adjustment(const std::string& ck, const std::string& xh, const char* xysl, const char* ydj,
                            const char* xydj, const char* rzzt = "未入帐") {
        // A null pointer becomes a database null, a cost that was not entered, which is a
        // different case from a cost of "0".
        auto value = [](const char* text) { return text ? db::Value(Decimal::from(text)) : db::Value(); };
        return c().insert_row("cbtz", {{"ck", ck},
                                       {"xh", xh},
                                       {"xysl", value(xysl)},
                                       {"ydj", value(ydj)},
                                       {"xydj", value(xydj)},
                                       {"rzzt", rzzt}});
    }
};

// The tail of a ledger row: the ID of the document line or cbtz row it came from. A posting's row
// and the row that reverses it carry the same one.
std::string id(std::int64_t n) {
    return " #" + std::to_string(n);
}

TEST_P(InternalPostingTest, ATransferMovesBothWarehousesAndItsUnpostingGivesItBack) {
    open_stock("总仓", "A1", "10", "10", "100");
    open_stock("分仓", "A1", "2", "12", "24");
    open_stock("总仓", "B2", "5", "4", "20");
    auto lines = make_transfer("T1", "总仓", "分仓", "2024-05-01", {{"A1", "4", "10", "40"}, {"B2", "2", "4", "8"}});
    auto before = std::vector<std::string>{stored_figures("总仓", "A1"), stored_figures("分仓", "A1"),
                                           stored_figures("总仓", "B2")};

    // 分仓 holds 2 for 24.00 and receives 4 for 40.00, so its cost becomes 64.00 / 6 = 10.666667. 总仓
    // goes from 10 for 100.00 to 6 for 60.00 and stays at cost 10.
    auto result = post_stock_document(c(), kTransfer, "T1");
    // Two lines, counted once in the receiving and once in the sending warehouse, make 4.
    EXPECT_EQ(result.lines_moved, 4);
    EXPECT_EQ(result.ledger_rows, 4);
    // Into 调入库 at the line amounts, out of 调出库 at the same amounts.
    EXPECT_EQ(balance("分仓", "A1"), "6.00 10.666667 64.00 4.00 40.00 0.00 0.00 2024-05-01");
    // 分仓 had no B2 before, so the posting makes the row and takes its cost from the line.
    EXPECT_EQ(balance("分仓", "B2"), "2.00 4.000000 8.00 2.00 8.00 0.00 0.00 2024-05-01");
    EXPECT_EQ(balance("总仓", "A1"), "6.00 10.000000 60.00 0.00 0.00 4.00 40.00 2024-05-01");
    EXPECT_EQ(balance("总仓", "B2"), "3.00 4.000000 12.00 0.00 0.00 2.00 8.00 2024-05-01");
    // The three opening rows are skipped. Both lines are received before either is sent out, so
    // the order is by pass and then by line, and a line's ID appears once in each pass.
    EXPECT_EQ(ledger_after(3), (std::vector<std::string>{
                                   "调拨调入 分仓 T1 A1 4.00 10.000000 40.00 0.00 0.000000 0.00" + id(lines[0]),
                                   "调拨调入 分仓 T1 B2 2.00 4.000000 8.00 0.00 0.000000 0.00" + id(lines[1]),
                                   "调拨调出 总仓 T1 A1 4.00 10.000000 40.00 0.00 0.000000 0.00" + id(lines[0]),
                                   "调拨调出 总仓 T1 B2 2.00 4.000000 8.00 0.00 0.000000 0.00" + id(lines[1])}));
    EXPECT_EQ(*stored_posting_state(c(), kTransfer, "T1"), "已入帐");
    EXPECT_EQ(text_of("select count(*) from dbd2 where dh='T1' and rzzt='已入帐'"), "2");
    expect_replays({{"总仓", "A1"}, {"分仓", "A1"}, {"总仓", "B2"}, {"分仓", "B2"}});

    result = unpost_stock_document(c(), kTransfer, "T1");
    EXPECT_EQ(result.ledger_rows, 4);
    EXPECT_EQ((std::vector<std::string>{stored_figures("总仓", "A1"), stored_figures("分仓", "A1"),
                                        stored_figures("总仓", "B2")}),
              before);
    // The row the transfer made keeps its cost, with nothing in it; the
    // unposting dates the rows it moved with the transfer's date.
    EXPECT_EQ(balance("分仓", "B2"), "0.00 4.000000 0.00 0.00 0.00 0.00 0.00 2024-05-01");
    EXPECT_EQ(balance("总仓", "A1"), "10.00 10.000000 100.00 0.00 0.00 0.00 0.00 2024-05-01");
    // An unposting deletes nothing. It repeats the rows in the same order and under the same kind,
    // with quantity and amount negated and the price unchanged.
    EXPECT_EQ(ledger_after(7), (std::vector<std::string>{
                                   "调拨调入 分仓 T1 A1 -4.00 10.000000 -40.00 0.00 0.000000 0.00" + id(lines[0]),
                                   "调拨调入 分仓 T1 B2 -2.00 4.000000 -8.00 0.00 0.000000 0.00" + id(lines[1]),
                                   "调拨调出 总仓 T1 A1 -4.00 10.000000 -40.00 0.00 0.000000 0.00" + id(lines[0]),
                                   "调拨调出 总仓 T1 B2 -2.00 4.000000 -8.00 0.00 0.000000 0.00" + id(lines[1])}));
    EXPECT_EQ(*stored_posting_state(c(), kTransfer, "T1"), "未入帐");
    EXPECT_EQ(text_of("select count(*) from dbd2 where dh='T1' and rzzt='未入帐'"), "2");
    expect_replays({{"总仓", "A1"}, {"分仓", "A1"}, {"总仓", "B2"}, {"分仓", "B2"}});
}

TEST_P(InternalPostingTest, ATransferPricedOffTheSourceCostMovesThatValue) {
    open_stock("总仓", "A1", "10", "10", "100");
    // The line's price of 15 is above the source's cost of 10: 4 pieces take 60.00 away, so the 6
    // that stay are worth 40.00 and their cost falls to 6.666667.
    make_transfer("T2", "总仓", "分仓", "2024-05-02", {{"A1", "4", "15", "60"}});
    post_stock_document(c(), kTransfer, "T2");
    // The value that left the source is the value that reached the target:
    // 100.00 in all before and after; the source's cost follows what is left.
    EXPECT_EQ(balance("总仓", "A1"), "6.00 6.666667 40.00 0.00 0.00 4.00 60.00 2024-05-02");
    EXPECT_EQ(balance("分仓", "A1"), "4.00 15.000000 60.00 4.00 60.00 0.00 0.00 2024-05-02");
    // The row out of the source records the cost the goods left at, 60.00 / 4 = 15, and not the
    // source's earlier 10. The last field is 0 on rows written by a posting and 1 on those of an
    // unposting.
    EXPECT_EQ(ledger_costs(), (std::vector<std::string>{"期初库存 A1 - ", "调拨调入 A1 - 0",
                                                        "调拨调出 A1 15.000000 0"}));
    expect_replays({{"总仓", "A1"}, {"分仓", "A1"}});

    unpost_stock_document(c(), kTransfer, "T2");
    // 6 for 40.00 and 4 for 60.00 make 10 for 100.00 again, which brings the cost back to 10.
    EXPECT_EQ(balance("总仓", "A1"), "10.00 10.000000 100.00 0.00 0.00 0.00 0.00 2024-05-02");
    EXPECT_EQ(balance("分仓", "A1"), "0.00 15.000000 0.00 0.00 0.00 0.00 0.00 2024-05-02");
    EXPECT_EQ(ledger_costs().back(), "调拨调出 A1 15.000000 1");
    expect_replays({{"总仓", "A1"}, {"分仓", "A1"}});
}

TEST_P(InternalPostingTest, DamageGoesOutAtItsAmountAndComesBack) {
    open_stock("总仓", "G1", "10", "10", "100");
    // The second line has a blank goods number. It still gets a ledger row but moves no balance,
    // hence one line moved and two ledger rows.
    auto lines = make_document(kDamage, "P1", "", "总仓", "2024-05-03", {{"G1", "2", "15", "30"}, {" ", "1", "5", "5"}});
    auto result = post_stock_document(c(), kDamage, "P1");
    EXPECT_EQ(result.lines_moved, 1);
    EXPECT_EQ(result.ledger_rows, 2);
    // 100.00 less the line's 30.00 leaves 70.00 for 8 pieces, a cost of 8.75.
    EXPECT_EQ(balance("总仓", "G1"), "8.00 8.750000 70.00 0.00 0.00 2.00 30.00 2024-05-03");
    auto rows = ledger_after(1);
    // Stops the test here on a wrong count, since the rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "破损单 总仓 P1 G1 2.00 15.000000 30.00 0.00 0.000000 0.00" + id(lines[0]));
    EXPECT_TRUE(rows[1].starts_with("破损单 总仓 P1 ")) << rows[1];
    EXPECT_EQ(text_of("select ydh from sptz where zy='破损单' and xh='G1'"), "YP1");
    expect_replays({{"总仓", "G1"}});

    unpost_stock_document(c(), kDamage, "P1");
    EXPECT_EQ(balance("总仓", "G1"), "10.00 10.000000 100.00 0.00 0.00 0.00 0.00 2024-05-03");
    EXPECT_EQ(ledger_after(3)[0], "破损单 总仓 P1 G1 -2.00 15.000000 -30.00 0.00 0.000000 0.00" + id(lines[0]));
    EXPECT_EQ(*stored_posting_state(c(), kDamage, "P1"), "未入帐");
    expect_replays({{"总仓", "G1"}});

    // Damage of goods the warehouse never held: a row owing them at the line's value.
    make_document(kDamage, "P2", "", "总仓", "2024-05-04", {{"G9", "2", "6", "12"}});
    post_stock_document(c(), kDamage, "P2");
    EXPECT_EQ(balance("总仓", "G9"), "-2.00 6.000000 -12.00 0.00 0.00 2.00 12.00 2024-05-04");
    expect_replays({{"总仓", "G9"}});
}

TEST_P(InternalPostingTest, AnAssemblyThenACostAdjustmentAndItsUnpostAll) {
    open_stock("总仓", "P1", "10", "10", "100");
    open_stock("总仓", "P2", "20", "2.5", "50");
    // The line prices 12 and 3 differ from the stock costs on purpose. P1 leaves at its stock
    // cost, 3 at 10 for 30.00, and not at the line's 36.00, unlike transfers and damage, which go
    // out at the line amount.
    make_document(kAssembly, "Z1", "", "总仓", "2024-06-01", {{"P1", "3", "12", "36"}, {"P2", "4", "3", "12"}}, "未入帐",
                  TestProduct{"X1", "2", "40", "80"});
    post_stock_document(c(), kAssembly, "Z1");
    EXPECT_EQ(balance("总仓", "X1"), "2.00 40.000000 80.00 2.00 80.00 0.00 0.00 2024-06-01");
    EXPECT_EQ(balance("总仓", "P1"), "7.00 10.000000 70.00 0.00 0.00 3.00 30.00 2024-06-01");

    // An adjustment must state the stock as it stands now, quantity and old cost, or the posting
    // refuses it; hence 2 at 40 and the 7 at 10 that the assembly left.
    auto raised = adjustment("总仓", "X1", "2", "40", "45");
    auto lowered = adjustment("总仓", "P1", "7", "10", "9.5");
    EXPECT_TRUE(has_unposted_adjustments(c()));
    auto result = post_cost_adjustments(c());
    EXPECT_EQ(result.rows, 2);
    // 2 at 45 is 90.00, up 10.00 from 80.00, and 7 at 9.5 is 66.50, down 3.50 from 70.00: together
    // 6.50.
    EXPECT_EQ(result.amount, Decimal::from("6.50"));
    // Only cost and amount change. The totals in and out and the date stay, as no goods moved.
    EXPECT_EQ(balance("总仓", "X1"), "2.00 45.000000 90.00 2.00 80.00 0.00 0.00 2024-06-01");
    EXPECT_EQ(balance("总仓", "P1"), "7.00 9.500000 66.50 0.00 0.00 3.00 30.00 2024-06-01");
    auto adjusted = c().query("select cjdj, tzje, rzzt from cbtz order by ID");
    EXPECT_EQ(adjusted.rows[0][0].decimal_or_zero().fixed(6) + " " + adjusted.rows[0][1].decimal_or_zero().fixed(2) +
                  " " + adjusted.rows[0][2].text(),
              "5.000000 10.00 已入帐");
    EXPECT_EQ(adjusted.rows[1][0].decimal_or_zero().fixed(6) + " " + adjusted.rows[1][1].decimal_or_zero().fixed(2) +
                  " " + adjusted.rows[1][2].text(),
              "-0.500000 -3.50 已入帐");
    // Skipped are two openings and three assembly rows, for the product and its two components. An
    // adjustment has no document number, which leaves two spaces after the warehouse.
    EXPECT_EQ(ledger_after(5), (std::vector<std::string>{
                                   "成本调整 总仓  X1 2.00 5.000000 10.00 0.00 0.000000 0.00" + id(raised),
                                   "成本调整 总仓  P1 7.00 -0.500000 -3.50 0.00 0.000000 0.00" + id(lowered)}));
    EXPECT_EQ(posted_adjustment_total(c()), Decimal::from("6.50"));
    EXPECT_FALSE(has_unposted_adjustments(c()));
    expect_replays({{"总仓", "X1"}, {"总仓", "P1"}, {"总仓", "P2"}});

    // A row entered after the post all stays as it is through the unpost all.
    auto later = adjustment("总仓", "P2", "16", "2.5", "3");
    result = unpost_cost_adjustments(c());
    EXPECT_EQ(result.rows, 2);
    EXPECT_EQ(result.amount, Decimal::from("-6.50"));
    EXPECT_EQ(balance("总仓", "X1"), "2.00 40.000000 80.00 2.00 80.00 0.00 0.00 2024-06-01");
    EXPECT_EQ(balance("总仓", "P1"), "7.00 10.000000 70.00 0.00 0.00 3.00 30.00 2024-06-01");
    // Quantity and amount change sign but the cost difference keeps its own, so lowering P1's cost
    // is undone by -7 at -0.5, which is +3.50.
    EXPECT_EQ(ledger_after(7), (std::vector<std::string>{
                                   "成本调整 总仓  X1 -2.00 5.000000 -10.00 0.00 0.000000 0.00" + id(raised),
                                   "成本调整 总仓  P1 -7.00 -0.500000 3.50 0.00 0.000000 0.00" + id(lowered)}));
    // Index 7 is the first row of the unposting, and it records the old cost of 40 that X1
    // returned to.
    EXPECT_EQ(ledger_costs()[7], "成本调整 X1 40.000000 1");
    EXPECT_EQ(text_of("select count(*) from cbtz where rzzt='未入帐'"), "3");
    EXPECT_EQ(posted_adjustment_total(c()), Decimal());
    expect_replays({{"总仓", "X1"}, {"总仓", "P1"}, {"总仓", "P2"}});

    // The post all after takes every row that is not posted.
    EXPECT_EQ(post_cost_adjustments(c()).rows, 3);
    // The compared prefix ends at the first digit of the total in, so it covers quantity, cost and
    // amount: 16 at 3 is 48.00, which is 8.00 more than the 40.00 at 2.5.
    EXPECT_EQ(balance("总仓", "P2").substr(0, 22), "16.00 3.000000 48.00 0");
    EXPECT_EQ(text_of("select tzje from cbtz where ID=?", {later}), "8.00");
    expect_replays({{"总仓", "X1"}, {"总仓", "P1"}, {"总仓", "P2"}});
}

// A cost adjustment whose stock amount was not its quantity at its cost:
// the ledger and tzje record the change the posting made, so the replay and
// the voucher follow the stock.
TEST_P(InternalPostingTest, ACostAdjustmentRecordsTheChangeItMade) {
    open_stock("总仓", "A1", "3", "33.333333", "100");
    adjustment("总仓", "A1", "3", "33.333333", "40");
    auto result = post_cost_adjustments(c());
    // The amount is 3 at 40 less the stored 100.00, so 20.00, while cjdj is 40 - 33.333333 =
    // 6.666667.
    EXPECT_EQ(result.amount, Decimal::from("20.00"));
    EXPECT_EQ(balance("总仓", "A1").substr(0, 20), "3.00 40.000000 120.0");
    EXPECT_EQ(text_of("select tzje from cbtz"), "20.00");
    EXPECT_EQ(text_of("select cjdj from cbtz"), "6.666667");
    unpost_cost_adjustments(c());
    // Back at the old cost, the amount is the quantity at it.
    EXPECT_EQ(balance("总仓", "A1").substr(0, 20), "3.00 33.333333 100.0");
    expect_replays({{"总仓", "A1"}});
}

// One refused call. The setup enters its rows before the snapshot is taken; run makes the call on
// the connection it is given and must end in exactly this message.
struct Refusal {
    std::string name;
    std::function<void()> setup;
    std::function<void(db::Connection&)> run;
    std::string message;
};

TEST_P(InternalPostingTest, RefusalsChangeNothing) {
    open_stock("总仓", "A1", "10", "10", "100");
    const std::vector<TestLine> line{{"A1", "1", "10", "10"}};
    // The cases share one database and run in this order. The two with no cost adjustment need
    // cbtz empty, so they stand before the first case that enters a row; the later ones clear cbtz
    // first.
    std::vector<Refusal> cases{
        {"transfer without 调出库", [&] { make_transfer("T1", " ", "分仓", "2024-05-01", line); },
         [](db::Connection& c) { post_stock_document(c, kTransfer, "T1"); }, "请先选择仓库名称"},
        {"transfer without 调入库", [&] { make_transfer("T2", "总仓", "", "2024-05-01", line); },
         [](db::Connection& c) { post_stock_document(c, kTransfer, "T2"); }, "请先选择仓库名称"},
        {"unposting a transfer without 调出库", [&] { make_transfer("T3", "", "分仓", "2024-05-01", line, "已入帐"); },
         [](db::Connection& c) { unpost_stock_document(c, kTransfer, "T3"); }, "请先选择仓库名称"},
        {"posted transfer", [&] { make_transfer("T4", "总仓", "分仓", "2024-05-01", line, "已入帐"); },
         [](db::Connection& c) { post_stock_document(c, kTransfer, "T4"); }, "该单据已入帐！"},
        {"unposted transfer", [&] { make_transfer("T5", "总仓", "分仓", "2024-05-01", line); },
         [](db::Connection& c) { unpost_stock_document(c, kTransfer, "T5"); }, "该单据未入帐！"},
        {"damage without a warehouse", [&] { make_document(kDamage, "P1", "", "", "2024-05-01", line); },
         [](db::Connection& c) { post_stock_document(c, kDamage, "P1"); }, "仓库为空，不能入帐！"},
        {"no such damage", [] {}, [](db::Connection& c) { unpost_stock_document(c, kDamage, "P9"); },
         "找不到单号为P9的破损单！"},
        {"no cost adjustment to post", [] {}, [](db::Connection& c) { post_cost_adjustments(c); }, "无数据可入帐！"},
        {"no cost adjustment to unpost", [] {}, [](db::Connection& c) { unpost_cost_adjustments(c); },
         "无数据可反入帐！"},
        {"adjusting goods the warehouse does not hold", [&] { adjustment("总仓", "Z9", "1", "0", "5"); },
         [](db::Connection& c) { post_cost_adjustments(c); }, "型号：Z9在仓库:总仓 没有进销记录，不能入帐！"},
        {"another quantity than the stock's",
         [&] {
             c().execute("delete from cbtz");
             adjustment("总仓", "A1", "9", "10", "12");
         },
         [](db::Connection& c) { post_cost_adjustments(c); }, kAdjustmentStockDiffersOnPost},
        {"another old cost than the stock's, in its seventh place",
         [&] {
             c().execute("delete from cbtz");
             // A difference of 0.000001 from the stock's cost of 10 is enough to refuse.
             adjustment("总仓", "A1", "10", "10.000001", "12");
         },
         [](db::Connection& c) { post_cost_adjustments(c); }, kAdjustmentStockDiffersOnPost},
        {"an old cost not entered",
         [&] {
             c().execute("delete from cbtz");
             // An old cost that is null does not count as a match.
             adjustment("总仓", "A1", "10", nullptr, "12");
         },
         [](db::Connection& c) { post_cost_adjustments(c); }, kAdjustmentStockDiffersOnPost},
        {"a later row that fails refuses the earlier too",
         [&] {
             c().execute("delete from cbtz");
             adjustment("总仓", "A1", "10", "10", "12");
             // The first row fits the stock and would post alone. The second expects 11, which is
             // neither the 10 in stock nor the 12 the first row sets.
             adjustment("总仓", "A1", "10", "11", "13");
         },
         [](db::Connection& c) { post_cost_adjustments(c); }, kAdjustmentStockDiffersOnPost},
        {"unposting when the stock's cost moved on",
         [&] {
             c().execute("delete from cbtz");
             // Entered as already posted with a new cost of 11 while the stock stands at 10.
             // Unposting needs the stock still at the new cost.
             adjustment("总仓", "A1", "10", "9", "11", "已入帐");
         },
         [](db::Connection& c) { unpost_cost_adjustments(c); }, kAdjustmentStockDiffersOnUnpost},
    };
    const std::vector<std::string> tables{"spdamx", "sptz", "dbd1", "dbd2", "PSD1", "PSD2", "cbtz"};
    for (auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        test_case.setup();
        // Taken after the setup, so only what the refused call itself changed can make a
        // difference.
        auto before = snapshot(tables);
        try {
            test_case.run(c());
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& refused) {
            EXPECT_EQ(std::string(refused.what()), test_case.message);
        }
        EXPECT_EQ(snapshot(tables), before);
        EXPECT_FALSE(c().in_transaction());
    }
}

// A refusal over a header field left empty or wrong names the field's
// column, where the window puts the focus once it has told the refusal; a
// refusal over no field names none.
TEST_P(InternalPostingTest, ARefusalOverAHeaderFieldNamesItsColumn) {
    open_stock("总仓", "A1", "10", "10", "100");
    const std::vector<TestLine> line{{"A1", "1", "10", "10"}};
    // T1 and T2 are refused with the same message, so only the column tells which of the two
    // warehouses is missing.
    make_transfer("T1", " ", "分仓", "2024-05-01", line);
    make_transfer("T2", "总仓", "", "2024-05-01", line);
    make_transfer("T4", "总仓", "分仓", "2024-05-01", line, "已入帐");
    make_document(kDamage, "P1", "", "", "2024-05-01", line);
    make_document(kStockOut, "C1", "", "总仓", "2024-05-01", line);
    make_document(kStockOut, "C2", "调拨单", "总仓", "2024-05-01", line);
    struct Case {
        const kinds::DocumentKind& kind;
        const char* number;
        const char* column;
    };
    // T4 is refused for its posting state and names no column. C1 has no document type and C2 one
    // that a stock-out does not accept, and both point at djlx.
    const Case cases[] = {
        {kTransfer, "T1", "ck1"}, {kTransfer, "T2", "ck2"}, {kTransfer, "T4", ""},
        {kDamage, "P1", "ck"},    {kStockOut, "C1", "djlx"}, {kStockOut, "C2", "djlx"},
    };
    for (const Case& test_case : cases) {
        SCOPED_TRACE(test_case.number);
        try {
            post_stock_document(c(), test_case.kind, test_case.number);
            ADD_FAILURE() << "not refused";
        } catch (const documents::PostingRefused& refused) {
            EXPECT_EQ(refused.field_column(), test_case.column) << refused.what();
        }
    }
}

// A failure after part of the work was written leaves every table as it was.
TEST_P(InternalPostingTest, AFailureInTheMiddleLeavesEveryTableAsItWas) {
    open_stock("总仓", "A1", "10", "10", "100");
    open_stock("分仓", "A1", "1", "10", "10");
    // The second balance of the receiving pass cannot hold its amount.
    c().insert_row("spdamx", {{"ck", "分仓"}, {"xh", "B2"}, {"xysl", Decimal::from("1")},
                              {"xydj", Decimal::from("1")}, {"xyje", Decimal::from("9999999999999.00")}});
    // A1 is received first, so a balance has been written by the time B2 fails, its amount growing
    // past 9999999999999.00 by 5.00.
    make_transfer("T1", "总仓", "分仓", "2024-05-05", {{"A1", "1", "10", "10"}, {"B2", "1", "5", "5"}});
    const std::vector<std::string> tables{"spdamx", "sptz", "dbd1", "dbd2", "cbtz"};
    auto before = snapshot(tables);
    EXPECT_THROW(post_stock_document(c(), kTransfer, "T1"), db::DbError);
    EXPECT_EQ(snapshot(tables), before);
    EXPECT_FALSE(c().in_transaction());

    // What the caller adds in the same transaction fails: the stock goes back too.
    c().execute("delete from dbd2 where xh='B2'");
    before = snapshot(tables);
    EXPECT_THROW(post_stock_document(c(), kTransfer, "T1", {}, [] { throw std::runtime_error("凭证失败"); }),
                 std::runtime_error);
    EXPECT_EQ(snapshot(tables), before);
    // The row fits the stock, 10 at 10, so the posting gets as far as the caller's function.
    adjustment("总仓", "A1", "10", "10", "12");
    before = snapshot(tables);
    EXPECT_THROW(post_cost_adjustments(c(), [] { throw std::runtime_error("凭证失败"); }), std::runtime_error);
    EXPECT_EQ(snapshot(tables), before);

    // The ledger cannot take the rows after the balances were written.
    c().execute("drop table sptz");
    // The dropped sptz cannot be read for a snapshot, so it is left out of the list.
    const std::vector<std::string> left{"spdamx", "dbd1", "dbd2", "cbtz"};
    before = snapshot(left);
    EXPECT_THROW(post_stock_document(c(), kTransfer, "T1"), db::DbError);
    EXPECT_THROW(post_cost_adjustments(c()), db::DbError);
    EXPECT_EQ(snapshot(left), before);
}

// The test bodies above run only through this instantiation, once for each engine in
// EngineValues().
INSTANTIATE_TEST_SUITE_P(Engines, InternalPostingTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
