// A document that 新增 stored and its clerk leaves unsaved goes again with
// its lines, in the windows of every family (trade, internal, expense): let
// go at the close's question, closed with nothing typed (no question then),
// let go in the round of closes of a login that moves elsewhere. 取消 keeps
// the window and the document; what a save stored stays.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <string>

#include "common/text.h"
#include "documents/trade_test_support.h"
#include "documents/windows/business_document_window.h"
#include "kinds/document_kinds.h"
#include "orvexa/program_windows.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/unsaved_changes.h"
#include "platform/ui/window_frame.h"
#include "session/account_windows.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using documents::BusinessDocumentWindow;
using ui::Answer;

struct UnsavedKind {
    const char* name;
    const char* form;
};
const UnsavedKind kUnsavedKinds[] = {{"进仓单", "frmjcd"}, {"调拨单", "frmdbd"}, {"报销单", "frmbxd"}};

class UnsavedNewDocumentTest : public TradeAccountSet<WindowTest> {
protected:
    void SetUp() override {
        TradeAccountSet<WindowTest>::SetUp();
        orvexa::register_program_windows(*catalog);
    }
    QPointer<BusinessDocumentWindow> open(const UnsavedKind& kind) {
        return dynamic_cast<BusinessDocumentWindow*>(catalog->open(kind.form));
    }
    // 新增, then 否 to its question: a new document; its number.
    std::string new_document(BusinessDocumentWindow& w) {
        messages->answers.push_back(Answer::No);
        w.add_document_or_line();
        return w.document_number().value_or("");
    }
    // Typed into a cell of the first line: column 0 is its key (the goods
    // model, the account code).
    void type_cell(BusinessDocumentWindow& w, int column, const char* text) {
        auto* model = controls_of(w).vsgrid1->model();
        ASSERT_TRUE(model->setData(model->index(0, column), QString(text), Qt::EditRole));
    }
    void type_key(BusinessDocumentWindow& w, const char* key) { type_cell(w, 0, key); }
    void field(BusinessDocumentWindow& w, const char* caption, const std::string& text) {
        w.set_field_text(w.slot_of_caption(caption), text);
    }
    // The document's rows: its header and its lines.
    std::int64_t rows(const UnsavedKind& kind, const std::string& number) {
        const kinds::DocumentKind& k = *kinds::find_document_kind(kind.name);
        return count("select count(*) from " + k.header_table + " where dh = ?", {number}) +
               count("select count(*) from " + k.lines_table + " where dh = ?", {number});
    }
    // Closes the window as its 退出 does; deleted once closed.
    static void close(QPointer<BusinessDocumentWindow>& w) {
        ui::close_window(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static std::string question(const UnsavedKind& kind) {
        return std::string("【") + kind.name + "】" + ui::kUnsavedChangesQuestion;
    }
};

TEST_P(UnsavedNewDocumentTest, LetGoAtTheCloseItGoesWithItsLinesAndCancelKeepsBoth) {
    for (const UnsavedKind& kind : kUnsavedKinds) {
        SCOPED_TRACE(kind.name);
        auto w = open(kind);
        ASSERT_TRUE(w);
        const std::string number = new_document(*w);
        ASSERT_FALSE(number.empty());
        field(*w, "备注", "abc");
        type_key(*w, "A100");
        ASSERT_EQ(rows(kind, number), 2);

        messages->clear();
        messages->answers = {Answer::Cancel};
        close(w);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{question(kind)});
        ASSERT_TRUE(w) << "取消 closed the window";
        EXPECT_EQ(w->text_of_caption("备注"), "abc");
        EXPECT_EQ(rows(kind, number), 2);

        messages->clear();
        messages->answers = {Answer::No};
        close(w);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{question(kind)});
        EXPECT_FALSE(w);
        EXPECT_EQ(rows(kind, number), 0);
    }
}

// Lines typed into a new document are input too (any cell of them), though
// its header is as 新增 showed it; with nothing typed at all it closes without a question,
// and the document goes.
TEST_P(UnsavedNewDocumentTest, LinesAloneAskAndNothingTypedClosesAtOnce) {
    for (const UnsavedKind& kind : kUnsavedKinds) {
        SCOPED_TRACE(kind.name);
        auto w = open(kind);
        ASSERT_TRUE(w);
        const std::string typed = new_document(*w);
        type_cell(*w, 1, "x");  // not the key: any cell typed is input
        messages->clear();
        messages->answers = {Answer::No};
        close(w);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{question(kind)});
        EXPECT_FALSE(w);
        EXPECT_EQ(rows(kind, typed), 0);

        w = open(kind);
        const std::string untouched = new_document(*w);
        EXPECT_EQ(rows(kind, untouched), 2);
        messages->clear();
        close(w);
        EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
        EXPECT_FALSE(w);
        EXPECT_EQ(rows(kind, untouched), 0);
    }
}

// Another document on screen (新增 again, the arrows) leaves the new one
// as it is, as before; the close lets only the one on screen go.
TEST_P(UnsavedNewDocumentTest, OnlyTheNewDocumentOnScreenGoesAtTheClose) {
    const UnsavedKind& kind = kUnsavedKinds[0];
    auto w = open(kind);
    const std::string first = new_document(*w);
    const std::string second = new_document(*w);
    EXPECT_EQ(rows(kind, first), 2);
    w->show_previous_document();
    ASSERT_EQ(w->document_number(), first);
    messages->clear();
    close(w);
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    EXPECT_EQ(rows(kind, first), 2);
    EXPECT_EQ(rows(kind, second), 2);
}

// What a save stored stays when later changes are let go; so does a new
// document another client saved meanwhile.
TEST_P(UnsavedNewDocumentTest, WhatWasSavedStays) {
    const UnsavedKind& kind = kUnsavedKinds[0];
    auto w = open(kind);
    const std::string saved = new_document(*w);
    field(*w, "供应商编码", "G01");
    field(*w, "仓库", "一号库");
    type_key(*w, "A100");
    ASSERT_NE(w->save(), documents::SaveOutcome::Refused) << ::testing::PrintToString(messages->texts());
    field(*w, "备注", "abc");
    messages->clear();
    messages->answers = {Answer::No};
    close(w);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{question(kind)});
    EXPECT_FALSE(w);
    EXPECT_EQ(rows(kind, saved), 2);
    EXPECT_EQ(trim(text("select gysbm from JCD1 where dh = ?", {saved})), "G01");
    EXPECT_EQ(trim(text("select djbz from JCD1 where dh = ?", {saved})), "");

    w = open(kind);
    const std::string elsewhere = new_document(*w);
    test_server->connect(name)->execute("update JCD1 set gysbm = 'G01' where dh = ?", {elsewhere});
    messages->clear();
    close(w);
    EXPECT_FALSE(w);
    EXPECT_EQ(rows(kind, elsewhere), 2);
}

// The round of closes of a login into another data set or as another user
// (session::close_account_windows): 否 lets the new document go with its
// lines, 取消 keeps everything.
TEST_P(UnsavedNewDocumentTest, LetGoInTheRoundOfClosesItGoes) {
    const session::AccountWindowsClosing closing{"软件信息", "将以另一用户登录，已打开的功能窗口将全部关闭。",
                                                 "有窗口未能关闭，请先关闭所有功能窗口再重新登录。", ""};
    const UnsavedKind& stock_in = kUnsavedKinds[0];
    const UnsavedKind& expense = kUnsavedKinds[2];
    auto first = open(stock_in);
    auto second = open(expense);
    const std::string typed = new_document(*first);
    field(*first, "备注", "abc");
    const std::string untouched = new_document(*second);

    messages->clear();
    messages->answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(session::close_account_windows(catalog->registry(), closing));
    EXPECT_TRUE(first && second);
    EXPECT_EQ(rows(stock_in, typed), 2);
    EXPECT_EQ(rows(expense, untouched), 2);

    messages->clear();
    messages->answers = {Answer::Ok, Answer::No};
    EXPECT_TRUE(session::close_account_windows(catalog->registry(), closing));
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{closing.notice, question(stock_in)}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(rows(stock_in, typed), 0);
    EXPECT_EQ(rows(expense, untouched), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, UnsavedNewDocumentTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
