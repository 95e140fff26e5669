#pragma once
// The business document windows of one family driven as an operator does:
// opened without a document, a new document and new lines through the add
// button (its question scripted), header fields and grid cells typed by
// caption; and reading single values back from the account set.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "common/decimal.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/document_family.h"
#include "kinds/document_kinds.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {

class DocumentWindowTest : public WindowTest {
protected:
    // The family whose windows the test opens.
    virtual const documents::DocumentFamily& family() const = 0;

    std::unique_ptr<documents::BusinessDocumentWindow> open(const char* kind) {
        auto window = std::make_unique<documents::BusinessDocumentWindow>(*catalog, *kinds::find_document_kind(kind),
                                                                        family());
        window->open_without_document();
        return window;
    }
    // No to "add a line?": a new document; its number.
    std::string new_document(documents::BusinessDocumentWindow& w) {
        messages->answers.push_back(ui::Answer::No);
        w.add_document_or_line();
        return w.text_of_caption("单号");
    }
    // Yes to "add a line?": a new line under the last.
    void new_line(documents::BusinessDocumentWindow& w) {
        messages->answers.push_back(ui::Answer::Yes);
        w.add_document_or_line();
    }
    void field(documents::BusinessDocumentWindow& w, const char* caption, const std::string& text) {
        w.set_field_text(w.slot_of_caption(caption), text);
    }
    // The grid column of a caption, -1 when none.
    int column(documents::BusinessDocumentWindow& w, const char* caption) {
        for (int c = 0; c < controls_of(w).vsgrid1->column_count(); ++c)
            if (controls_of(w).vsgrid1->caption(c).toStdString() == caption) return c;
        return -1;
    }
    void type_cell(documents::BusinessDocumentWindow& w, int row, const char* caption, const std::string& value) {
        auto* model = controls_of(w).vsgrid1->model();
        int col = column(w, caption);
        ASSERT_GE(col, 0) << caption;
        controls_of(w).vsgrid1->set_current(row, col);
        ASSERT_TRUE(model->setData(model->index(row, col), QString::fromStdString(value), Qt::EditRole));
    }

    std::string text(const std::string& sql, const db::Params& params = {}) { return c().scalar(sql, params).text(); }
    Decimal number(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).decimal_or_zero();
    }
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return c().scalar(sql, params).integer().value_or(-1);
    }
};

}  // namespace morvantis::testing
