// The partner of a current-account expense document looked up as a clerk
// does, by its typed code (Enter) and from its list (the button beside the
// field): the code and the name come in, the settlement account the clerk
// chose stays, and the document's voucher is made on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "documents/document_messages.h"
#include "finance/documents/windows/expense_save_actions.h"
#include "finance/windows/expense_test_support.h"
#include "forms/pick_list_window.h"
#include "ledger/vouchers/voucher_store.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/keys.h"

namespace morvantis::testing {
namespace {

using ui::Answer;

struct PartnerKind {
    const char* kind;
    const char* code_caption;
    const char* name_caption;
    const char* code;
    const char* name;
    const char* voucher_prefix;
};

const PartnerKind kPartnerKinds[] = {
    {"应收往来费用", "客户编码", "客户名称", "K001", "城北建材商行", "Y"},
    {"应付往来费用", "供应商编码", "供应商名称", "G001", "恒远陶瓷有限公司", "G"},
};

class ExpensePartnerLookupTest : public ExpenseDocumentTest {
protected:
    void SetUp() override {
        ExpenseDocumentTest::SetUp();
        // Partners with a class and a region: what the sales documents'
        // lookups also bring, and what no settlement account is named.
        c().execute("insert into khda (lb, khbm, khmc, dq) values ('经销商', 'K001', '城北建材商行', '华东')");
        c().execute("insert into gysda (gysbm, gysmc, dq) values ('G001', '恒远陶瓷有限公司', '华南')");
    }

    // A new document whose settlement account the clerk set to 101 现金.
    std::unique_ptr<documents::BusinessDocumentWindow> new_with_account(const PartnerKind& k) {
        auto w = open(k.kind);
        new_document(*w);
        field(*w, "日期", "2024-03-15");
        field(*w, "结算科目代码", "101");
        field(*w, "结算科目名称", "现金");
        return w;
    }
    void expect_partner_and_account(documents::BusinessDocumentWindow& w, const PartnerKind& k) {
        EXPECT_EQ(w.text_of_caption(k.code_caption), k.code);
        EXPECT_EQ(w.text_of_caption(k.name_caption), k.name);
        EXPECT_EQ(w.text_of_caption("结算科目代码"), "101");
        EXPECT_EQ(w.text_of_caption("结算科目名称"), "现金");
    }
};

TEST_P(ExpensePartnerLookupTest, TheTypedCodeBringsTheNameAndLeavesTheSettlementAccount) {
    for (const PartnerKind& k : kPartnerKinds) {
        SCOPED_TRACE(k.kind);
        auto w = new_with_account(k);
        const int slot = w->slot_of_caption(k.code_caption);
        ASSERT_GE(slot, 0);
        w->Text1()[slot]->setText(k.code);
        messages->clear();
        press_key(*w->Text1()[slot], Qt::Key_Return);
        EXPECT_TRUE(messages->shown.empty()) << messages->shown.front().text;
        expect_partner_and_account(*w, k);

        // Saved and turned into its voucher on the account chosen.
        enter_line(*w, 0, "551002", "80");
        messages->clear();
        messages->answers = {Answer::Ok, Answer::Yes};  // the save's message, then the question
        controls_of(*w).uc_cspz1->click();
        ASSERT_FALSE(messages->shown.empty());
        EXPECT_EQ(messages->texts().back(), std::string("产生") + k.kind + "*转帐凭证记帐凭证转入完毕！");
        const std::string voucher = k.voucher_prefix + w->text_of_caption("单号");
        EXPECT_TRUE(ledger::voucher_exists(c(), voucher));
        EXPECT_EQ(count("select count(*) from jzpz2 where j0 = ? and km_code = '101'", {voucher}), 1);
    }
}

TEST_P(ExpensePartnerLookupTest, TheListsChoiceBringsTheNameAndLeavesTheSettlementAccount) {
    for (const PartnerKind& k : kPartnerKinds) {
        SCOPED_TRACE(k.kind);
        auto w = new_with_account(k);
        const int slot = w->slot_of_caption(k.code_caption);
        ASSERT_GE(slot, 0);
        bool picked = false;
        QTimer::singleShot(0, [&picked] {
            auto* list = qobject_cast<forms::PickListWindow*>(QApplication::activeModalWidget());
            if (list) picked = list->pick_row(0);
        });
        messages->clear();
        w->Command1()[slot]->click();
        ASSERT_TRUE(picked);
        EXPECT_TRUE(messages->shown.empty()) << messages->shown.front().text;
        expect_partner_and_account(*w, k);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpensePartnerLookupTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
