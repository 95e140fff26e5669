#pragma once
// An account set for the expense and income documents: 差旅费 (551002) with
// a monthly limit of 500 and no other limit; the four document
// windows driven as an operator does, with the messages scripted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "finance/documents/windows/expense_family.h"
#include "support/windows/document_window_test.h"

namespace morvantis::testing {

class ExpenseDocumentTest : public DocumentWindowTest {
protected:
    const documents::DocumentFamily& family() const override { return finance::expense_family(); }

    void SetUp() override {
        DocumentWindowTest::SetUp();
        c().execute("update km_code1 set kmsx = 500 where CCODE = '551002'");
        c().execute("update km_code1 set kmsx = 0 where CCODE <> '551002'");
    }

    // Line `row`: the account code typed and Enter pressed, then the amount.
    void enter_line(documents::BusinessDocumentWindow& w, int row, const char* account, const char* amount) {
        type_cell(w, row, "科目代码", account);
        ASSERT_TRUE(w.enter_in_cell(row, 0)) << account;
        type_cell(w, row, "金额", amount);
    }
    // The partner of a current-account document.
    void partner(documents::BusinessDocumentWindow& w) {
        if (w.slot_of_caption("供应商编码") >= 0) field(w, "供应商编码", "G01");
        if (w.slot_of_caption("客户编码") >= 0) field(w, "客户编码", "K01");
    }
    // A document of `kind` dated `date` with one line per account and amount, saved.
    std::string saved_document(const char* kind, const char* date,
                               const std::vector<std::pair<const char*, const char*>>& lines) {
        auto w = open(kind);
        std::string dh = new_document(*w);
        field(*w, "日期", date);
        partner(*w);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) new_line(*w);
            enter_line(*w, static_cast<int>(i), lines[i].first, lines[i].second);
        }
        EXPECT_TRUE(w->save() == documents::SaveOutcome::Saved);
        return dh;
    }
};

}  // namespace morvantis::testing
