// The assembly and split legs: components and parts move like issue and
// receipt lines, the product in the header moves the other way.
#include "stock/posting_test_support.h"
#include "stock/stock_posting.h"

namespace morvantis::testing {
namespace {

using namespace stock;

class AssemblySplitPostingTest : public PostingTest {
protected:
    std::string header_id(const std::string& table, const std::string& dh) {
        return text_of("select ID from " + table + " where dh=?", {dh});
    }
};

TEST_P(AssemblySplitPostingTest, AssemblyIssuesComponentsAndReceivesTheProduct) {
    c().execute("insert into spda (xh, kcxx, kcsx, gys, bz) values ('X1', 2, 20, '自制', '组装')");
    set_balance("总仓", "P1", "10", "10", "100");
    set_balance("总仓", "P2", "20", "2.5", "50");
    auto lines =
        make_document(kAssembly, "Z001", "", "总仓", "2024-10-01", {{"P1", "3", "12", "36"}, {"P2", "4", "3", "12"}},
                      "未入帐", TestProduct{"X1", "2", "40", "80"});
    std::string product_id = header_id("ZZD1", "Z001");

    auto result = post_stock_document(c(), kAssembly, "Z001");
    EXPECT_EQ(result.lines_moved, 2);
    EXPECT_EQ(result.ledger_rows, 3);
    EXPECT_EQ(balance("总仓", "P1"), "7.00 10.000000 70.00 0.00 0.00 3.00 30.00 2024-10-01");
    EXPECT_EQ(balance("总仓", "P2"), "16.00 2.500000 40.00 0.00 0.00 4.00 10.00 2024-10-01");
    EXPECT_EQ(balance("总仓", "X1"), "2.00 40.000000 80.00 2.00 80.00 0.00 0.00 2024-10-01");
    // The product's row takes its attributes from the header, its limits from the goods master.
    EXPECT_EQ(table_rows("spdamx").back().substr(0, table_rows("spdamx").back().rfind("|2024")),
              "总仓|X1|成品牌|大号|C1|一级|套|0.00|0.000000|0.00|2.00|40.000000|80.00|2.00|20.00|自制|组装|2.00|80.00|"
              "0.00|0.00");
    std::vector<std::string> posted{
        "组装材料 总仓 Z001 P1 3.00 12.000000 36.00 0.00 0.000000 0.00 #" + std::to_string(lines[0]),
        "组装材料 总仓 Z001 P2 4.00 3.000000 12.00 0.00 0.000000 0.00 #" + std::to_string(lines[1]),
        "组装成品 总仓 Z001 X1 2.00 40.000000 80.00 0.00 0.000000 0.00 #" + product_id};
    EXPECT_EQ(ledger(), posted);
    EXPECT_EQ(*stored_posting_state(c(), kAssembly, "Z001"), "已入帐");
    EXPECT_EQ(text_of("select count(*) from ZZD2 where rzzt='已入帐'"), "2");

    // Unposting: the components come back at the cost they left at (their
    // ledger rows recorded it), not at their line price; the product goes
    // back out of the receipts it came into.
    result = unpost_stock_document(c(), kAssembly, "Z001");
    EXPECT_EQ(result.ledger_rows, 3);
    EXPECT_EQ(balance("总仓", "P1"), "10.00 10.000000 100.00 0.00 0.00 0.00 0.00 2024-10-01");
    EXPECT_EQ(balance("总仓", "P2"), "20.00 2.500000 50.00 0.00 0.00 0.00 0.00 2024-10-01");
    EXPECT_EQ(balance("总仓", "X1"), "0.00 40.000000 0.00 0.00 0.00 0.00 0.00 2024-10-01");
    EXPECT_EQ(ledger_costs(), (std::vector<std::string>{"组装材料 P1 10.000000 0", "组装材料 P2 2.500000 0",
                                                        "组装成品 X1 - 0", "组装材料 P1 10.000000 1",
                                                        "组装材料 P2 2.500000 1", "组装成品 X1 - 1"}));
    auto all = ledger();
    std::vector<std::string> mirrors(all.begin() + 3, all.end());
    EXPECT_EQ(mirrors,
              (std::vector<std::string>{
                  "组装材料 总仓 Z001 P1 -3.00 12.000000 -36.00 0.00 0.000000 0.00 #" + std::to_string(lines[0]),
                  "组装材料 总仓 Z001 P2 -4.00 3.000000 -12.00 0.00 0.000000 0.00 #" + std::to_string(lines[1]),
                  "组装成品 总仓 Z001 X1 -2.00 40.000000 -80.00 0.00 0.000000 0.00 #" + product_id}));
    EXPECT_EQ(*stored_posting_state(c(), kAssembly, "Z001"), "未入帐");
    EXPECT_EQ(text_of("select count(*) from ZZD2 where rzzt='未入帐'"), "2");
}

TEST_P(AssemblySplitPostingTest, AssemblyEdgesOfTheProduct) {
    set_balance("总仓", "P1", "10", "10", "100");
    // An empty product model moves no product but still gets its ledger row.
    make_document(kAssembly, "Z1", "", "总仓", "2024-10-02", {{"P1", "1", "10", "10"}}, "未入帐",
                  TestProduct{"  ", "1", "10", "10"});
    post_stock_document(c(), kAssembly, "Z1");
    EXPECT_EQ(text_of("select count(*) from spdamx"), "1");
    EXPECT_TRUE(ledger().back().starts_with("组装成品 总仓 Z1 ")) << ledger().back();

    // Unposting where the product's row has gone: the product goes out of a
    // new row at its own amount, quantity, amount and receipts owed.
    make_document(kAssembly, "Z2", "", "总仓", "2024-10-02", {{"P1", "1", "10", "10"}}, "未入帐",
                  TestProduct{"X2", "2", "40", "80"});
    post_stock_document(c(), kAssembly, "Z2");
    c().execute("delete from spdamx where xh='X2'");
    unpost_stock_document(c(), kAssembly, "Z2");
    EXPECT_EQ(balance("总仓", "X2"), "-2.00 40.000000 -80.00 -2.00 -80.00 0.00 0.00 -");

    // A product row with empty columns counts them as nothing.
    c().execute("insert into spdamx (ck, xh) values ('总仓', 'X3')");
    make_document(kAssembly, "Z3", "", "总仓", "2024-10-03", {}, "未入帐", TestProduct{"X3", "4", "5", "20"});
    post_stock_document(c(), kAssembly, "Z3");
    EXPECT_EQ(balance("总仓", "X3"), "4.00 5.000000 20.00 4.00 20.00 0.00 0.00 2024-10-03");
}

TEST_P(AssemblySplitPostingTest, SplitReceivesPartsAndIssuesTheProduct) {
    set_balance("总仓", "S1", "5", "20", "100");
    auto lines =
        make_document(kSplit, "F001", "", "总仓", "2024-11-01", {{"Q1", "2", "15", "30"}, {"Q2", "3", "10", "30"}},
                      "未入帐", TestProduct{"S1", "1", "60", "60"});
    std::string product_id = header_id("CFD1", "F001");
    auto no_question = [](const std::string& model) -> std::optional<std::string> {
        ADD_FAILURE() << "no cost question expected for " << model;
        return std::nullopt;
    };

    post_stock_document(c(), kSplit, "F001", no_question);
    EXPECT_EQ(balance("总仓", "Q1"), "2.00 15.000000 30.00 2.00 30.00 0.00 0.00 2024-11-01");
    EXPECT_EQ(balance("总仓", "Q2"), "3.00 10.000000 30.00 3.00 30.00 0.00 0.00 2024-11-01");
    // The product leaves at its own average; the period issue records the document's amount.
    EXPECT_EQ(balance("总仓", "S1"), "4.00 20.000000 80.00 0.00 0.00 1.00 60.00 2024-11-01");
    EXPECT_EQ(ledger(),
              (std::vector<std::string>{
                  "拆分入库 总仓 F001 Q1 2.00 15.000000 30.00 0.00 0.000000 0.00 #" + std::to_string(lines[0]),
                  "拆分入库 总仓 F001 Q2 3.00 10.000000 30.00 0.00 0.000000 0.00 #" + std::to_string(lines[1]),
                  "拆分出库 总仓 F001 S1 1.00 60.000000 60.00 0.00 0.000000 0.00 #" + product_id}));

    // Unposting takes the parts back out and brings the product back at the
    // cost it left at, off the issues it went into.
    unpost_stock_document(c(), kSplit, "F001");
    EXPECT_EQ(balance("总仓", "Q1"), "0.00 15.000000 0.00 0.00 0.00 0.00 0.00 2024-11-01");
    EXPECT_EQ(balance("总仓", "S1"), "5.00 20.000000 100.00 0.00 0.00 0.00 0.00 2024-11-01");
    EXPECT_EQ(ledger_costs().back(), "拆分出库 S1 20.000000 1");
    auto all = ledger();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[5], "拆分出库 总仓 F001 S1 -1.00 60.000000 -60.00 0.00 0.000000 0.00 #" + product_id);
    EXPECT_EQ(all[3], "拆分入库 总仓 F001 Q1 -2.00 15.000000 -30.00 0.00 0.000000 0.00 #" + std::to_string(lines[0]));

    // A product at cost 0 goes out without a question, its amount staying 0.
    set_balance("总仓", "S2", "3", "0", "0");
    make_document(kSplit, "F002", "", "总仓", "2024-11-02", {}, "未入帐", TestProduct{"S2", "1", "7", "7"});
    post_stock_document(c(), kSplit, "F002", no_question);
    EXPECT_EQ(balance("总仓", "S2"), "2.00 0.000000 0.00 0.00 0.00 1.00 7.00 2024-11-02");
}

INSTANTIATE_TEST_SUITE_P(Engines, AssemblySplitPostingTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
