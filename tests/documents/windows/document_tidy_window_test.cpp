// The tidy of a document window against the document on screen: a new
// document holding only its blank line is removed by the tidy; the window
// that pressed it then shows no document, and a window still showing the
// removed document can neither save it nor add a line under it. Each kind
// family (trade and internal) through its own window's buttons.
#include <gtest/gtest.h>

#include <functional>

#include "documents/document_messages.h"
#include "documents/windows/business_document_window.h"
#include "documents/internal/windows/internal_family.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/windows/trade_window_test_support.h"
#include "forms/records/document_header.h"
#include "kinds/document_kinds.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {
namespace {

using ui::Answer;

class DocumentTidyWindowTest : public TradeWindowFixture {
protected:
    using Make = std::function<std::unique_ptr<forms::DocumentWindow>(const kinds::DocumentKind&)>;
    Make trade = [this](const kinds::DocumentKind& kind) -> std::unique_ptr<forms::DocumentWindow> {
        return std::make_unique<documents::BusinessDocumentWindow>(*catalog, kind, documents::trade_family());
    };
    Make internal = [this](const kinds::DocumentKind& kind) -> std::unique_ptr<forms::DocumentWindow> {
        return std::make_unique<documents::BusinessDocumentWindow>(*catalog, kind, documents::internal_family());
    };
    std::string new_document(forms::DocumentWindow& w) {
        messages->answers.push_back(Answer::No);
        controls_of(w).add_record1->Command1->click();
        return w.text_of_caption("单号");
    }
    std::int64_t rows(const std::string& table, const std::string& dh) {
        return count("select count(*) from " + table + " where dh = ?", {dh});
    }
};

TEST_P(DocumentTidyWindowTest, ATidiedAwayDocumentIsNeitherSavedNorGivenALine) {
    struct Case {
        const char* kind;
        Make make;
    };
    for (const Case& k : {Case{"进仓单", trade}, Case{"出仓单", trade}, Case{"调拨单", internal}, Case{"组装单", internal}}) {
        SCOPED_TRACE(k.kind);
        const kinds::DocumentKind& kind = *kinds::find_document_kind(k.kind);
        auto a = k.make(kind), b = k.make(kind);
        a->open_without_document();
        b->open_without_document();
        const std::string first = new_document(*a), second = new_document(*b);
        ASSERT_FALSE(first.empty());
        ASSERT_NE(first, second);
        for (auto* w : {a.get(), b.get()})
            for (auto [caption, text] : {std::pair{"仓库", "一号库"}, std::pair{"部门", "零售部"}})
                if (int slot = w->slot_of_caption(caption); slot >= 0) w->set_field_text(slot, text);

        // The tidy removes both new documents; the window that ran it lets go of its own.
        messages->clear();
        controls_of(*a).uc_datamodi1->click();
        EXPECT_TRUE(messages->saw("数据整理完毕!"));
        EXPECT_EQ(rows(kind.header_table, first) + rows(kind.header_table, second), 0);
        EXPECT_FALSE(a->document_number());
        EXPECT_EQ(a->text_of_caption("单号"), "");
        EXPECT_EQ(controls_of(*a).vsgrid1->row_count(), 0);

        // The other window still shows its document, which is gone.
        ASSERT_EQ(b->document_number(), second);
        messages->clear();
        controls_of(*b).uc_save1->Command1->click();
        EXPECT_TRUE(messages->saw(forms::kDocumentGoneNoSaveMessage)) << ::testing::PrintToString(messages->texts());
        EXPECT_FALSE(messages->saw("保存成功!"));
        messages->clear();
        messages->answers.push_back(Answer::Yes);  // a new line
        controls_of(*b).add_record1->Command1->click();
        EXPECT_TRUE(messages->saw(forms::kDocumentGoneNoNewLineMessage)) << ::testing::PrintToString(messages->texts());
        messages->clear();
        controls_of(*a).uc_save1->Command1->click();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kNoDocumentToSaveMessage});
        EXPECT_EQ(rows(kind.header_table, first) + rows(kind.header_table, second), 0);
        EXPECT_EQ(rows(kind.lines_table, first) + rows(kind.lines_table, second), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentTidyWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
