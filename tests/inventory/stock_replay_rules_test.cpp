// The replay of one pair's ledger, row by row, without a database: each
// row's running balance and the balance it ends on, period columns
// included, worked by hand from the balance rules of the postings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "inventory/stock_replay.h"

namespace morvantis::testing {
namespace {

using inventory::LedgerEntry;

// Null and "" both give an empty optional, so a figure left out reaches the replay as absent and
// not as zero. "0" still gives a present zero, which the case with nothing counted relies on.
std::optional<Decimal> number(const char* text) {
    if (!text || !*text) return std::nullopt;
    return Decimal::from(text);
}

// A ledger row: kind, sl, je, cbdj, frz, dh; an opening row carries its
// figures as "jcsl JCDj jcje" in `opening`. "" is NULL.
struct Row {
    // The one member without a default, so each row names its kind. The text is handed on
    // untrimmed, which lets a case test surrounding blanks and an empty kind.
    const char* kind;
    const char* sl = "";
    const char* je = "";
    const char* cbdj = "";
    bool frz = false;
    const char* dh = "";
    const char* opening = "";
};

// Builds the ledger entry in memory, with the id chosen by the caller. The three stored running
// figures are set only when `opening` has text; count rows may use it too, to carry the count they
// stored.
LedgerEntry entry(const Row& row, std::int64_t id) {
    LedgerEntry e;
    e.id = id;
    e.kind = row.kind;
    if (*row.dh) e.number = row.dh;
    e.quantity = number(row.sl);
    e.amount = number(row.je);
    e.cost = number(row.cbdj);
    e.reversal = row.frz;
    if (*row.opening) {
        std::string text = row.opening;
        // Cuts at the first and the last space, so the text needs exactly three figures with
        // single spaces between them. For "4 2.5 10" the spaces are at 1 and 5: the middle piece
        // starts at 2 and is 5 - 1 - 1 = 3 characters long, "2.5".
        auto first = text.find(' '), second = text.rfind(' ');
        e.jcsl = Decimal::from(text.substr(0, first));
        e.jcdj = Decimal::from(text.substr(first + 1, second - first - 1));
        e.jcje = Decimal::from(text.substr(second + 1));
    }
    return e;
}

// The expected figures are compared as text, so they must be written with two decimals for
// quantities and amounts and six for unit costs.
struct Case {
    const char* name;
    std::vector<Row> rows;
    // Per row "jcsl JCDj jcje", "-" for a row that keeps what it stores.
    std::vector<std::string> running;
    // "xysl xydj xyje sl1 je1 sl2 je2" after the last row.
    std::string balance;
};

std::string text_of(const stock::Balance& b) {
    return b.xysl.fixed(2) + " " + b.xydj.fixed(6) + " " + b.xyje.fixed(2) + " " + b.sl1.fixed(2) + " " +
           b.je1.fixed(2) + " " + b.sl2.fixed(2) + " " + b.je2.fixed(2);
}

TEST(StockReplayRules, EachRowMovesTheBalanceAsItsPostingDid) {
    // In the first case the receipt gives 15 units worth 165, so 11 each. The issue of 4 takes 4 x
    // 11 = 44 and ignores its own amount of 80; the damage takes its stated 12, leaving 10 worth
    // 109. The cost set to 11.4 makes that 114, and its 5 enters neither period amount: receipts
    // stay at 65, issues at 44 + 12 = 56.
    const std::vector<Case> cases = {
        {"opening, receipt, issue at the running cost, damage at its amount, cost set",
         {{"期初库存", "10", "100", "", false, "", "10 10 100"},
          {"入库蓝单", "5", "65"},
          {"出仓蓝单", "4", "80"},
          {"破损单", "1", "12"},
          {"成本调整", "10", "5", "11.4"}},
         {"10.00 10.000000 100.00", "15.00 11.000000 165.00", "11.00 11.000000 121.00", "10.00 10.900000 109.00",
          "10.00 11.400000 114.00"},
         "10.00 11.400000 114.00 5.00 65.00 5.00 56.00"},
        {"an issue first: owed stock at no cost",
         {{"出仓蓝单", "3", "30"}},
         {"-3.00 0.000000 0.00"},
         "-3.00 0.000000 0.00 0.00 0.00 3.00 0.00"},
        {"the rows of one count add up; a later count starts anew",
         {{"期初库存", "10", "100", "", false, "", "10 10 100"},
          {"盘点表", "5", "40"},
          {"盘点表", "3", "24"},
          {"出仓蓝单", "1"},
          {"盘点表", "7", "70"}},
         {"10.00 10.000000 100.00", "5.00 8.000000 40.00", "8.00 8.000000 64.00", "7.00 8.000000 56.00",
          "7.00 10.000000 70.00"},
         "7.00 10.000000 70.00 0.00 14.00 3.00 44.00"},
        {"two counts one after the other, told apart by their number; the first opens the pair",
         {{"盘点表", "5", "40", "", false, "P1"}, {"盘点表", "3", "30", "", false, "P2"}},
         {"5.00 8.000000 40.00", "3.00 10.000000 30.00"},
         "3.00 10.000000 30.00 0.00 0.00 2.00 10.00"},
        {"a count posted after another without a number restarts from the count it stored",
         {{"盘点表", "5", "40", "", false, "", "5 8 40"}, {"盘点表", "3", "30", "", false, "", "3 10 30"}},
         {"5.00 8.000000 40.00", "3.00 10.000000 30.00"},
         "3.00 10.000000 30.00 0.00 0.00 0.00 0.00"},
        {"nothing counted keeps the cost and issues the whole stock",
         {{"期初库存", "4", "10", "", false, "", "4 2.5 10"}, {"盘点表", "0", "0"}},
         {"4.00 2.500000 10.00", "0.00 2.500000 0.00"},
         "0.00 2.500000 0.00 0.00 0.00 4.00 10.00"},
        {"kinds are trimmed; a blank or unknown kind keeps its row and moves nothing",
         {{"期初库存", "2", "10", "", false, "", "2 5 10"},
          {" 入库蓝单 ", "2", "14"},
          {"", "9", "9"},
          {"备注", "9", "9"},
          {"出仓蓝单", "1"}},
         {"2.00 5.000000 10.00", "4.00 6.000000 24.00", "-", "-", "3.00 6.000000 18.00"},
         "3.00 6.000000 18.00 2.00 14.00 1.00 6.00"},
        {"a receipt without a quantity raises the amount over the same quantity",
         {{"期初库存", "10", "100", "", false, "", "10 10 100"}, {"入库蓝单", "", "20"}},
         {"10.00 10.000000 100.00", "10.00 12.000000 120.00"},
         "10.00 12.000000 120.00 0.00 20.00 0.00 0.00"},
        {"mirror rows take a posting back; issues go out and come back at the cost they recorded",
         {{"期初库存", "10", "100", "", false, "", "10 10 100"},
          {"入库蓝单", "5", "60"},
          {"入库蓝单", "-5", "-60", "", true},
          {"出仓红单", "-1", "-20", "9"},
          {"出仓蓝单", "2", "50", "12"},
          {"出仓蓝单", "-2", "-50", "12", true}},
         {"10.00 10.000000 100.00", "15.00 10.666667 160.00", "10.00 10.000000 100.00", "11.00 9.000000 99.00",
          "9.00 12.000000 108.00", "11.00 12.000000 132.00"},
         "11.00 12.000000 132.00 0.00 0.00 -1.00 -9.00"},
        {"a split's product goes out at its cost, the period at the document's amount",
         {{"期初库存", "2", "60", "", false, "", "2 30 60"},
          {"拆分出库", "1", "35", "30"},
          {"拆分出库", "-1", "-35", "30", true}},
         {"2.00 30.000000 60.00", "1.00 30.000000 30.00", "2.00 30.000000 60.00"},
         "2.00 30.000000 60.00 0.00 0.00 0.00 0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh replay per case: it carries the balance from row to row, so sharing one would
        // let a case start from the stock of the case before.
        inventory::PairReplay replay;
        std::vector<std::string> running;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            // Ids run from 1 in row order. An empty result means the row keeps what it stores, and
            // is noted as "-" so that `running` still has one entry per row.
            auto after = replay.step(entry(c.rows[i], static_cast<std::int64_t>(i + 1)));
            running.push_back(after ? after->jcsl.fixed(2) + " " + after->jcdj.fixed(6) + " " + after->jcje.fixed(2)
                                    : "-");
        }
        EXPECT_EQ(running, c.running);
        // Read after the last step, because the period columns appear only here and not in the
        // per-row results.
        EXPECT_EQ(text_of(replay.balance()), c.balance);
    }
}

TEST(StockReplayRules, OnlyRowsThatStoreOtherFiguresAreRewritten) {
    std::vector<LedgerEntry> rows{entry({"期初库存", "10", "100", "", false, "", "10 10 100"}, 1),
                                  entry({"出仓蓝单", "4"}, 2), entry({"出仓蓝单", "1"}, 3), entry({"备注", "1"}, 4)};
    // The second row already stores its running balance, the third 0s.
    rows[1].jcsl = Decimal::from("6");
    rows[1].jcdj = Decimal::from("10");
    // Differs from the computed 6 x 10 = 60 only in its trailing zeros; the row must still count
    // as unchanged, since figures are compared by value.
    rows[1].jcje = Decimal::from("60.000");
    rows[2].jcsl = rows[2].jcdj = rows[2].jcje = Decimal();
    std::vector<inventory::RowRewrite> changed;
    auto balance = inventory::replay_entries(rows, &changed);
    // Ids 1 and 2 already store what the replay gives, and id 4 has a kind that moves nothing,
    // which leaves id 3. The assertion ends the test on another size, before `changed[0]` is read.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].id, 3);
    EXPECT_EQ(changed[0].running, (inventory::RunningBalance{Decimal(5), Decimal(10), Decimal(50)}));
    EXPECT_EQ(text_of(balance), "5.00 10.000000 50.00 0.00 0.00 5.00 50.00");
    // Nothing at all: all 0.
    EXPECT_EQ(text_of(inventory::replay_entries({})), "0.00 0.000000 0.00 0.00 0.00 0.00 0.00");
}

}  // namespace
}  // namespace morvantis::testing
