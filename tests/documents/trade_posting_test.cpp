// Posting and unposting the trade documents with their vouchers, one
// transaction per document: a day of trade replayed with every balance,
// ledger row, cost price and voucher line checked, and the refusals that
// leave everything as it was.
#include <gtest/gtest.h>

#include "documents/posting/document_posting.h"
#include "documents/trade_test_support.h"
#include "kinds/document_kinds.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::testing {
namespace {

using namespace documents;

const kinds::DocumentKind& stock_in() { return *kinds::find_document_kind("进仓单"); }
const kinds::DocumentKind& stock_out() { return *kinds::find_document_kind("出仓单"); }

// Fixture for posting tests: documents are stored unposted through store_stock_document, posted
// through post, and the results read back from spdamx, jzpz2 and sptz as fixed-decimal strings, so
// a failed comparison prints the figures.
class TradePostingTest : public TradeTest {
protected:
    // Posts the way a caller must: the questions are asked first and their answers handed to
    // post_document. Every question is answered yes. Exceptions pass through, which the refusal
    // test relies on.
    std::vector<std::string> post(const kinds::DocumentKind& trade, const std::string& dh) {
        return post_document(c(), trade, dh, "张三", ask_posting_questions(c(), trade, dh, {}, [] { return true; }))
            .messages;
    }
    // The balance of A100 in 一号库: quantity, amount, unit cost, period receipts and issues.
    std::vector<std::string> balance() {
        // The column order here is what the seven-element expectations below follow.
        auto row = c().query("select xysl, xyje, xydj, sl1, je1, sl2, je2 from spdamx where xh = 'A100' and ck = '一号库'");
        std::vector<std::string> texts;
        // No row, or more than one for the same goods and warehouse, gives an empty list, so the
        // comparison fails instead of reading a wrong row.
        if (row.rows.size() != 1) return texts;
        // Index 2 is the unit cost, kept to six decimals because the moving average rarely ends at
        // the cent; a null reads as zero.
        for (int i = 0; i < 7; ++i) texts.push_back(row.rows.front()[i].decimal_or_zero().fixed(i == 2 ? 6 : 2));
        return texts;
    }
    // The voucher's lines as "account debit credit".
    std::vector<std::string> voucher_lines(const std::string& number) {
        std::vector<std::string> lines;
        // Order by ID gives the lines as they were written, so the tests pin their sequence too.
        // The line's flag is appended as a fourth part.
        for (auto& row : c().query("select km_code, j28, j29, flag from jzpz2 where j0 = ? order by ID", {number}).rows)
            lines.push_back(row[0].text() + " " + row[1].decimal_or_zero().fixed(2) + " " +
                            row[2].decimal_or_zero().fixed(2) + " " + row[3].text());
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_P(TradePostingTest, ADayOfTradeMovesStockAtMovingAverageCostAndWritesItsVouchers) {
    // All documents are stored up front, but stock moves only when one is posted, so the order of
    // the post calls decides the costs. J1 and C1 carry a payment with an account and so get a
    // second, money voucher.
    store_stock_document("JCD1", "J1", "入库单", "正常入库", {{"A100", "10", "5"}}, "50", "银行存款", "102");
    store_stock_document("JCD1", "J2", "入库单", "正常入库", {{"A100", "10", "7"}});
    store_stock_document("CCD1", "C1", "出仓单", "正常出库", {{"A100", "5", "9"}}, "45", "现金", "101");
    store_stock_document("JCD1", "J3", "入库单", "正常入库", {{"A100", "3", "4"}});
    store_stock_document("CCD1", "C2", "出仓单", "正常出库", {{"A100", "4", "9"}});
    // Returns as their saves store them: negative quantities and amounts.
    store_stock_document("JCD1", "J4", "退货单", "正常入库", {{"A100", "-2", "5"}});
    store_stock_document("CCD1", "C3", "退货单", "正常出库", {{"A100", "-1", "9"}});

    auto messages = post(stock_in(), "J1");
    // Voucher numbers are the document number behind a letter: JJ1 and FJ1 for the goods and the
    // payment of J1, CC1 and SC1 for the sale and the receipt of C1.
    EXPECT_EQ(messages, (Lines{"产生进仓单*正常入库记帐凭证转入完毕！", "产生付款单*银行存款记帐凭证转入完毕！"}));
    EXPECT_EQ(balance(), (Lines{"10.00", "50.00", "5.000000", "10.00", "50.00", "0.00", "0.00"}));
    EXPECT_EQ(voucher_lines("JJ1"), (Lines{"123 50.00 0.00 未审核", "202 0.00 50.00 未审核"}));
    EXPECT_EQ(voucher_lines("FJ1"), (Lines{"202 50.00 0.00 未审核", "102 0.00 50.00 未审核"}));

    post(stock_in(), "J2");
    // A receipt recomputes the average: (50 + 70) / 20 = 6.
    EXPECT_EQ(balance(), (Lines{"20.00", "120.00", "6.000000", "20.00", "120.00", "0.00", "0.00"}));

    post(stock_out(), "C1");
    // An issue leaves at the average cost, not at the sale price: 5 x 6 = 30 goes out, although
    // the document sells at 9.
    EXPECT_EQ(balance(), (Lines{"15.00", "90.00", "6.000000", "20.00", "120.00", "5.00", "30.00"}));
    EXPECT_EQ(number("select cbdj from CCD2 where dh = 'C1'"), Decimal::from("6.000000"));
    EXPECT_EQ(number("select cbje from CCD1 where dh = 'C1'"), Decimal::from("30.00"));
    // Two pairs in one voucher: the sale at 5 x 9 = 45 and the cost at 5 x 6 = 30. The header's J7
    // below is the sum of both, 75.
    EXPECT_EQ(voucher_lines("CC1"), (Lines{"113 45.00 0.00 未审核", "501 0.00 45.00 未审核", "511 30.00 0.00 未审核",
                                          "123 0.00 30.00 未审核"}));
    EXPECT_EQ(number("select J7 from jzpz1 where j1 = 'CC1'"), Decimal::from("75.00"));
    EXPECT_EQ(voucher_lines("SC1"), (Lines{"101 45.00 0.00 未审核", "113 0.00 45.00 未审核"}));

    post(stock_in(), "J3");
    // (90 + 12) / 18 = 5.666667, the first average that has to be rounded.
    EXPECT_EQ(balance(), (Lines{"18.00", "102.00", "5.666667", "23.00", "132.00", "5.00", "30.00"}));

    post(stock_out(), "C2");
    // 4 x 5.666667 = 22.67 goes out and 102.00 - 22.67 = 79.33 stays. The unit cost is not
    // recomputed by an issue: 79.33 / 14 would give 5.666429.
    EXPECT_EQ(balance(), (Lines{"14.00", "79.33", "5.666667", "23.00", "132.00", "9.00", "52.67"}));
    EXPECT_EQ(number("select cbje from CCD1 where dh = 'C2'"), Decimal::from("22.67"));
    EXPECT_FALSE(ledger::voucher_exists(c(), "SC2"));  // no payment, no money voucher

    // The first stock-out comes back at the cost it went out with.
    unpost_document(c(), stock_out(), "C1");
    // C1 returns with its stored cost of 30.00, not 5 x 5.666667 = 28.33. Unlike an issue, this
    // recomputes the average: 109.33 / 19 = 5.754211. The issue totals fall back by 5 and 30.00.
    EXPECT_EQ(balance(), (Lines{"19.00", "109.33", "5.754211", "23.00", "132.00", "4.00", "22.67"}));
    EXPECT_FALSE(ledger::voucher_exists(c(), "CC1"));
    EXPECT_FALSE(ledger::voucher_exists(c(), "SC1"));
    EXPECT_EQ(text("select rzzt from CCD1 where dh = 'C1'"), "未入帐");
    EXPECT_EQ(text("select rzzt from CCD2 where dh = 'C1'"), "未入帐");

    post(stock_in(), "J4");
    // The negative receipt takes out 2 x 5 = 10.00 at the document's own price, lowers the receipt
    // totals and recomputes the average: 99.33 / 17 = 5.842941.
    EXPECT_EQ(balance(), (Lines{"17.00", "99.33", "5.842941", "21.00", "122.00", "4.00", "22.67"}));
    EXPECT_EQ(voucher_lines("JJ4"), (Lines{"123 -10.00 0.00 未审核", "202 0.00 -10.00 未审核"}));

    post(stock_out(), "C3");
    // A customer's return is a negative issue at the current average: 5.84 comes back, the issue
    // totals shrink, and the unit cost stays as it was.
    EXPECT_EQ(balance(), (Lines{"18.00", "105.17", "5.842941", "21.00", "122.00", "3.00", "16.83"}));
    EXPECT_EQ(number("select cbje from CCD1 where dh = 'C3'"), Decimal::from("-5.84"));
    // Returns keep the accounts on their usual sides with negative amounts; debit and credit are
    // not swapped.
    EXPECT_EQ(voucher_lines("CC3"), (Lines{"113 -9.00 0.00 未审核", "501 0.00 -9.00 未审核", "511 -5.84 0.00 未审核",
                                          "123 0.00 -5.84 未审核"}));

    // The ledger: every movement in posting order, the mirror of the unposted stock-out included.
    Lines ledger;
    for (auto& row : c().query("select zy, dh, sl, dj, je from sptz order by ID").rows)
        ledger.push_back(row[0].text() + " " + row[1].text() + " " + row[2].decimal_or_zero().fixed(2) + " " +
                         row[3].decimal_or_zero().fixed(2) + " " + row[4].decimal_or_zero().fixed(2));
    // The amounts here are at the document's price, not at cost: C1 shows 45.00, not 30.00.
    // Unposting appends a negated row and keeps the original, and the mirror keeps the 蓝单 label
    // while real returns are 红单.
    EXPECT_EQ(ledger, (Lines{"入库蓝单 J1 10.00 5.00 50.00", "入库蓝单 J2 10.00 7.00 70.00", "出仓蓝单 C1 5.00 9.00 45.00",
                             "入库蓝单 J3 3.00 4.00 12.00", "出仓蓝单 C2 4.00 9.00 36.00",
                             "出仓蓝单 C1 -5.00 9.00 -45.00", "入库红单 J4 -2.00 5.00 -10.00",
                             "出仓红单 C3 -1.00 9.00 -9.00"}));
}

TEST_P(TradePostingTest, AVoucherPostedToTheLedgerKeepsItsDocumentPosted) {
    store_stock_document("JCD1", "J1", "入库单", "正常入库", {{"A100", "10", "5"}});
    post(stock_in(), "J1");
    // The second pass needs the first refusal to have left J1 posted, as the same document is
    // tried under both states.
    for (const char* flag : {"已登帐", "已结转"}) {
        c().execute("update jzpz1 set flag = ? where j1 = 'JJ1'", {flag});
        c().execute("update jzpz2 set flag = ? where j0 = 'JJ1'", {flag});
        // The refusal has to come before anything is undone, or leave no trace: state, stock,
        // ledger row and voucher are checked after it.
        EXPECT_THROW(unpost_document(c(), stock_in(), "J1"), DocumentPostingRefused);
        EXPECT_EQ(text("select rzzt from JCD1 where dh = 'J1'"), "已入帐");
        EXPECT_EQ(number("select xysl from spdamx where xh = 'A100'"), Decimal(10));
        EXPECT_EQ(count("select count(*) from sptz"), 1);
        EXPECT_TRUE(ledger::voucher_exists(c(), "JJ1"));
    }
}

TEST_P(TradePostingTest, APostingWhoseVouchersCannotBeMadeChangesNothing) {
    // No template for the receipt form; a payment without its account.
    store_stock_document("JCD1", "J1", "入库单", "样品入库", {{"A100", "10", "5"}});
    store_stock_document("JCD1", "J2", "入库单", "正常入库", {{"A100", "10", "5"}}, "50", "现金", "");
    // The missing account can be found without posting, and with the same message the posting
    // refuses with.
    EXPECT_EQ(voucher_problem(c(), stock_in(), "J2"), std::string(kChooseAccountMessage));
    for (auto [dh, refusal] : {std::pair{"J1", "没有进仓单*样品入库的凭证模板"}, std::pair{"J2", kChooseAccountMessage}}) {
        try {
            post(stock_in(), dh);
            ADD_FAILURE() << dh << " posted";
        } catch (const std::exception& e) {
            // Matched as a part of the text, so words around the reason do not matter.
            EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
        }
        EXPECT_EQ(text("select rzzt from JCD1 where dh = ?", {dh}), "未入帐");
        EXPECT_EQ(text("select rzzt from JCD2 where dh = ?", {dh}), "未入帐");
    }
    // Counted over whole tables, so a stock movement left behind by either failed attempt would
    // show.
    EXPECT_EQ(count("select count(*) from spdamx"), 0);
    EXPECT_EQ(count("select count(*) from sptz"), 0);
    EXPECT_EQ(count("select count(*) from jzpz1"), 0);
    EXPECT_EQ(count("select count(*) from jzpz2"), 0);
}

TEST_P(TradePostingTest, ADocumentWithoutTotalPostsItsStockWithoutVoucher) {
    // Price 0 makes the document total 0, which leaves the voucher nothing to book, while the 10
    // pieces still enter stock.
    store_stock_document("JCD1", "J1", "入库单", "正常入库", {{"A100", "10", "0"}});
    // A line without a jzpz1 header is enough for voucher_exists to find FJ1. J1 has no payment,
    // so its posting has no money voucher to put in that place.
    c().execute("insert into jzpz2 (j0, flag, km_code, j28, j29) values ('FJ1', '未审核', '101', 1, 0)");
    EXPECT_EQ(post(stock_in(), "J1"), (Lines{kNoVoucherDataMessage}));
    EXPECT_EQ(text("select rzzt from JCD1 where dh = 'J1'"), "已入帐");
    EXPECT_FALSE(ledger::voucher_exists(c(), "JJ1"));
    EXPECT_TRUE(ledger::voucher_exists(c(), "FJ1"));  // left as it was
}

TEST_P(TradePostingTest, TheBatchRepostAsksBeforeReplacingAVoucherAndPostsOnAnswerNo) {
    store_stock_document("JCD1", "J1", "入库单", "正常入库", {{"A100", "10", "5"}});
    store_stock_document("CCD1", "C1", "出仓单", "正常出库", {{"A100", "2", "9"}});
    post(stock_in(), "J1");
    post(stock_out(), "C1");
    int asked = 0;
    // CC1 already exists from the first posting, which is what raises the question. The answer no
    // refuses the replacement, not the posting.
    auto answers = ask_posting_questions(c(), stock_out(), "C1", {}, [&] {
        ++asked;
        return false;
    });
    auto messages = repost_document(c(), stock_out(), "C1", "张三", answers).messages;
    // Checked after the re-post, so a second question during the posting itself would be counted
    // too.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.empty() || messages.front().empty());
    // 10 received, then 2 issued twice: the re-post does not take back the first issue, and the
    // ledger holds two rows for C1.
    EXPECT_EQ(number("select xysl from spdamx where xh = 'A100'"), Decimal(6));  // issued once more
    EXPECT_EQ(count("select count(*) from sptz where dh = 'C1'"), 2);
    EXPECT_EQ(count("select count(*) from jzpz1 where j1 = 'CC1'"), 1);
}

// Another client adds a column to the voucher templates, which a posting
// reads whole, after its first statements ran, through statements prepared
// on the table as it was: the next posting begins again and posts, with its
// vouchers, once.
TEST_P(TradePostingTest, ATemplateTableChangedByAnotherClientNeverFailsTheNextPosting) {
    for (const char* dh : {"J1", "J2", "J3"})
        store_stock_document("JCD1", dh, "入库单", "正常入库", {{"A100", "10", "5"}}, "50", "银行存款", "102");
    // Two postings run first so that the connection has already used its statements on the
    // template table before it changes.
    post(stock_in(), "J1");
    post(stock_in(), "J2");
    // The change goes through a separate connection to the same account set, so c() is not told of
    // it.
    test_server->connect(name)->execute("alter table jzpzgs add column bz2 varchar(20)");
    try {
        EXPECT_EQ(post(stock_in(), "J3"),
                  (Lines{"产生进仓单*正常入库记帐凭证转入完毕！", "产生付款单*银行存款记帐凭证转入完毕！"}));
    } catch (const std::exception& e) {
        // Caught and reported here so that the checks below still run and show what state the
        // failure left.
        ADD_FAILURE() << e.what();
    }
    // Three receipts of 10 at 5. A posting that began again without dropping its first attempt
    // would show 40 pieces and a fourth ledger row.
    EXPECT_EQ(balance(), (Lines{"30.00", "150.00", "5.000000", "30.00", "150.00", "0.00", "0.00"}));
    EXPECT_EQ(voucher_lines("JJ3"), (Lines{"123 50.00 0.00 未审核", "202 0.00 50.00 未审核"}));
    EXPECT_EQ(voucher_lines("FJ3"), (Lines{"202 50.00 0.00 未审核", "102 0.00 50.00 未审核"}));
    EXPECT_EQ(count("select count(*) from sptz"), 3);
    EXPECT_EQ(count("select count(*) from jzpz1 where j1 in ('JJ3', 'FJ3')"), 2);
}

// The same figures, down to the sixth decimal, have to come out on every engine that EngineValues
// gives.
INSTANTIATE_TEST_SUITE_P(Engines, TradePostingTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
