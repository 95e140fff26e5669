// A kind whose row has vouchers and no stock posts through the same driver
// as the stock kinds: its vouchers and its posting state change in one
// transaction, the stock book not at all.
#include <gtest/gtest.h>

#include "documents/posting/document_posting.h"
#include "kinds/document_kind.h"
#include "ledger/vouchers/voucher_store.h"
#include "stock/posting_test_support.h"

namespace morvantis::testing {
namespace {

class VoucherOnlyPostingTest : public PostingTest {
protected:
    // The damage kind without its stock: vouchers alone.
    const kinds::DocumentKind& expense() {
        static const kinds::DocumentKind kind = [] {
            kinds::DocumentKind copy = kDamage;
            copy.stock = nullptr;
            return copy;
        }();
        return kind;
    }

    void SetUp() override {
        PostingTest::SetUp();
        c().execute("delete from jzpzgs where form_name = '破损单'");
        c().execute("insert into jzpzgs (form_name, djlb, PZLB, jefieldname, jf, jfname, df, dfname) "
                    "values ('破损单', '破损单', '转帐凭证', 'zje', '550', '营业外支出', '123', '库存商品')");
        make_document(kDamage, "P1", "", "总仓", "2024-05-05", {{"G1", "2", "15", "30"}});
        c().execute("update PSD1 set zje = 30 where dh = 'P1'");
    }

    documents::PostingOutcome post() {
        return documents::post_document(c(), expense(), "P1", "张三",
                                        documents::ask_posting_questions(c(), expense(), "P1", {}, {}));
    }
    std::string state(const char* table) { return text_of(std::string("select rzzt from ") + table + " where dh='P1'"); }
    std::int64_t rows_of(const char* table) {
        return c().scalar(std::string("select count(*) from ") + table).integer().value_or(-1);
    }
};

TEST_P(VoucherOnlyPostingTest, PostsAndUnpostsItsVouchersAndStateWithoutTouchingStock) {
    auto outcome = post();
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"产生破损单*破损单记帐凭证转入完毕！"});
    EXPECT_EQ(outcome.stock.ledger_rows, 0);
    EXPECT_EQ(state("PSD1"), "已入帐");
    EXPECT_EQ(state("PSD2"), "已入帐");
    EXPECT_TRUE(ledger::voucher_exists(c(), "PP1"));
    EXPECT_EQ(rows_of("spdamx"), 0);
    EXPECT_EQ(rows_of("sptz"), 0);

    // The driver's claim of the document holds for this kind too.
    EXPECT_THROW(post(), documents::PostingRefused);

    // A voucher posted to the ledger keeps the document posted.
    c().execute("update jzpz1 set flag = '已登帐' where j1 = 'PP1'");
    EXPECT_THROW(documents::unpost_document(c(), expense(), "P1"), documents::DocumentPostingRefused);
    EXPECT_EQ(state("PSD1"), "已入帐");
    c().execute("update jzpz1 set flag = '未审核' where j1 = 'PP1'");

    documents::unpost_document(c(), expense(), "P1");
    EXPECT_EQ(state("PSD1"), "未入帐");
    EXPECT_EQ(state("PSD2"), "未入帐");
    EXPECT_FALSE(ledger::voucher_exists(c(), "PP1"));
    EXPECT_EQ(rows_of("sptz"), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherOnlyPostingTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
