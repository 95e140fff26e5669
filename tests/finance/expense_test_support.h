/*
 * Drives expense and income document windows in tests and reads the stored result back through
 * SQL. A test opens a window, starts a document, fills header fields and grid lines, and saves;
 * saved_document runs that whole path and hands back the document number. Answers to the windows'
 * questions are queued in the shared message script before the action that asks them, so each
 * queued answer must be used up by its own action.
 */
#pragma once
// An account set for the expense and income documents: 差旅费 (551002) with
// a monthly limit of 500 and no other limit; the four document
// windows driven as an operator does, with the messages scripted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/decimal.h"
#include "documents/business_document_window.h"
#include "finance/documents/expense_family.h"
#include "kinds/document_kinds.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "support/window_test.h"

namespace morvantis::testing {

class ExpenseDocumentTest : public WindowTest {
protected:
    // The base set-up comes first because the updates go through its connection. A kmsx of 0
    // stands for no limit.
    void SetUp() override {
        WindowTest::SetUp();
        c().execute("update km_code1 set kmsx = 500 where CCODE = '551002'");
        c().execute("update km_code1 set kmsx = 0 where CCODE <> '551002'");
    }

    // The caller owns the window, which starts without a document.
    std::unique_ptr<documents::BusinessDocumentWindow> open(const char* kind) {
        auto window = std::make_unique<documents::BusinessDocumentWindow>(*catalog, *kinds::find_document_kind(kind),
                                                                        finance::expense_family());
        window->open_without_document();
        return window;
    }
    // 否 to the question of 新增 asks for a new document, where 是 in new_line adds a line to the
    // current one.
    std::string new_document(documents::BusinessDocumentWindow& w) {
        messages->answers.push_back(ui::Answer::No);
        w.add_document_or_line();
        return w.text_of_caption("单号");
    }
    void new_line(documents::BusinessDocumentWindow& w) {
        messages->answers.push_back(ui::Answer::Yes);
        w.add_document_or_line();
    }
    void field(documents::BusinessDocumentWindow& w, const char* caption, const std::string& text) {
        w.set_field_text(w.slot_of_caption(caption), text);
    }
    // Gives -1 when no column has the caption; type_cell turns that into a test failure.
    int column(documents::BusinessDocumentWindow& w, const char* caption) {
        for (int c = 0; c < w.vsgrid1->column_count(); ++c)
            if (w.vsgrid1->caption(c).toStdString() == caption) return c;
        return -1;
    }
    // A failed ASSERT leaves only this helper, so the caller carries on with its next step.
    void type_cell(documents::BusinessDocumentWindow& w, int row, const char* caption, const std::string& value) {
        auto* model = w.vsgrid1->model();
        int col = column(w, caption);
        ASSERT_GE(col, 0) << caption;
        w.vsgrid1->set_current(row, col);
        ASSERT_TRUE(model->setData(model->index(row, col), QString::fromStdString(value), Qt::EditRole));
    }
    // Line `row`: the account code typed and Enter pressed, then the amount.
    void enter_line(documents::BusinessDocumentWindow& w, int row, const char* account, const char* amount) {
        type_cell(w, row, "科目代码", account);
        // Enter is pressed in column 0, so 科目代码 has to be the grid's first column.
        ASSERT_TRUE(w.enter_in_cell(row, 0)) << account;
        type_cell(w, row, "金额", amount);
    }
    // The partner of a current-account document.
    void partner(documents::BusinessDocumentWindow& w) {
        // A negative slot means the window lacks that field, so documents without a partner pass
        // through unchanged.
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
            // The new document already has its first line: two entries call new_line once, before
            // row 1.
            if (i > 0) new_line(*w);
            enter_line(*w, static_cast<int>(i), lines[i].first, lines[i].second);
        }
        // EXPECT rather than ASSERT, as this method returns a value.
        EXPECT_TRUE(w->save() == documents::SaveOutcome::Saved);
        return dh;
    }

    std::string text(const std::string& sql, const db::Params& params = {}) { return c().scalar(sql, params).text(); }
    Decimal number(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).decimal_or_zero();
    }
    // A null result gives -1, which no real count can equal.
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).integer().value_or(-1);
    }
};

}  // namespace morvantis::testing
