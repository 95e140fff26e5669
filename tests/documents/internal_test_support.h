/*
 * Sets up stock in the database and offers short helpers for driving a document window by the
 * captions an operator sees. A test opens a window, starts a document, adds and fills lines, and
 * then reads the stored result back by SQL. Answers to the window's questions are queued before
 * the call that asks them, so the order within the helpers matters.
 */
#pragma once
// An account set for the internal stock documents: two warehouses, goods,
// the stock of 一号库 (A100 10 at 6.00, B200 5 at 4.00, C300 none yet) and
// of 二号库 (D400 only); the internal document windows driven as an
// operator does, with the messages scripted.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/decimal.h"
#include "documents/business_document_window.h"
#include "documents/internal/internal_family.h"
#include "kinds/document_kinds.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "support/window_test.h"

namespace morvantis::testing {

class InternalDocumentTest : public WindowTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, as the inserts below already use c().
        WindowTest::SetUp();
        c().execute("insert into ckda (ckbm, CKMC) values ('01', '一号库')");
        c().execute("insert into ckda (ckbm, CKMC) values ('02', '二号库')");
        for (const char* goods : {"A100", "B200", "C300", "D400"})
            c().execute("insert into spda (xh, pp, gg, jb, sh, dw) values (?, '东鹏', '600x600', 'A', '米白', '片')",
                        {std::string(goods)});
        stock("一号库", "A100", "10", "6");
        stock("一号库", "B200", "5", "4");
        stock("一号库", "C300", "0", "0");
        stock("二号库", "D400", "3", "8");
    }

    // The amount is derived from the other two: 10 at 6 gives 60.00, rounded to cents.
    void stock(const char* warehouse, const char* goods, const char* quantity, const char* cost) {
        Decimal q = Decimal::from(quantity), d = Decimal::from(cost);
        c().execute(
            "insert into spdamx (ck, xh, pp, GG, SH, JB, DW, xysl, xydj, xyje, sl1, je1, sl2, je2) "
            "values (?, ?, '东鹏', '600x600', '米白', 'A', '片', ?, ?, ?, 0, 0, 0, 0)",
            {std::string(warehouse), std::string(goods), q, d, (q * d).rounded(2)});
    }

    std::unique_ptr<documents::BusinessDocumentWindow> open(const char* kind) {
        auto window = std::make_unique<documents::BusinessDocumentWindow>(*catalog, *kinds::find_document_kind(kind),
                                                                        documents::internal_family());
        window->open_without_document();
        return window;
    }
    // The same window call adds a document or a line, depending on the queued answer: No starts a
    // new document, Yes (in new_line) adds a line. The new document's number is returned for later
    // queries.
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
    int column(documents::BusinessDocumentWindow& w, const char* caption) {
        for (int c = 0; c < w.vsgrid1->column_count(); ++c)
            if (w.vsgrid1->caption(c).toStdString() == caption) return c;
        // No such caption; type_cell turns this into a test failure.
        return -1;
    }
    void type_cell(documents::BusinessDocumentWindow& w, int row, const char* caption, const std::string& value) {
        auto* model = w.vsgrid1->model();
        int col = column(w, caption);
        // A failed ASSERT leaves only this helper, so the calling test goes on.
        ASSERT_GE(col, 0) << caption;
        // The cell is made current before the edit, as when an operator types in it.
        w.vsgrid1->set_current(row, col);
        ASSERT_TRUE(model->setData(model->index(row, col), QString::fromStdString(value), Qt::EditRole));
    }
    // Line `row`: the goods code typed and Enter pressed, then the quantity
    // and the price typed.
    void enter_line(documents::BusinessDocumentWindow& w, int row, const char* code, const char* quantity,
                    const char* price) {
        type_cell(w, row, "型号", code);
        // Enter follows the code at once; quantity and price are typed afterwards, so the test's
        // own values are the last ones entered.
        w.enter_in_cell(row, 0);
        type_cell(w, row, "数量", quantity);
        type_cell(w, row, "单价", price);
    }

    std::string text(const std::string& sql, const db::Params& params = {}) { return c().scalar(sql, params).text(); }
    Decimal number(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).decimal_or_zero();
    }
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        // -1 marks a result that is no integer, which no real count can equal.
        return c().scalar(sql, params).integer().value_or(-1);
    }
};

}  // namespace morvantis::testing
