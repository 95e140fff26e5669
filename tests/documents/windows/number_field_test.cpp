// A number field of a document header takes a number only: left with a
// letter in it, it says so and keeps the focus; the save refuses it as well,
// so no letter reaches the stored document.
#include <gtest/gtest.h>

#include <QApplication>
#include "support/windows/keys.h"
#include <QLineEdit>

#include "documents/save_outcome.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/trade_window_test_support.h"
#include "kinds/document_kinds.h"
#include "platform/ui/messages.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {
namespace {

class NumberFieldTest : public TradeWindowFixture {};

TEST_P(NumberFieldTest, ANumberFieldLeftWithALetterSaysSoAndKeepsTheFocus) {
    documents::BusinessDocumentWindow w(*catalog, *kinds::find_document_kind("出仓单"), documents::trade_family());
    w.open_without_document();
    show_active(w);
    messages->answers.push_back(ui::Answer::No);
    w.add_document_or_line();
    const std::string dh = w.text_of_caption("单号");
    const int paid = w.slot_of_caption("收款金额");
    const int remark = w.slot_of_caption("备注");
    ASSERT_GE(paid, 0);
    ASSERT_GE(remark, 0);
    QLineEdit& field = *w.Text1()[paid];

    const char* const kMessage = "收款金额为数值型字段,请确认输入数字!";
    struct Typed {
        const char* text;
        bool refused;
    };
    for (const Typed& typed : {Typed{"z", true}, Typed{"12a", true}, Typed{"12.50", false}, Typed{"", false},
                               Typed{"-3", false}}) {
        SCOPED_TRACE(typed.text);
        messages->clear();
        field.setFocus();
        settle();
        field.setText(QString::fromUtf8(typed.text));
        // Left for another field of the window.
        w.Text1()[remark]->setFocus(Qt::TabFocusReason);
        settle();
        if (typed.refused) {
            EXPECT_EQ(messages->texts(), std::vector<std::string>{kMessage});
            EXPECT_EQ(QApplication::focusWidget(), &field);
            EXPECT_EQ(field.selectedText(), field.text());
        } else {
            EXPECT_TRUE(messages->shown.empty());
            EXPECT_EQ(QApplication::focusWidget(), w.Text1()[remark]);
        }
    }

    // Saved with a letter in it all the same: refused, the stored amount kept.
    for (auto [caption, text] : {std::pair{"客户编码", "K01"}, {"客户名称", "东方建材"}, {"仓库", "一号库"}, {"部门", "零售部"}})
        w.set_field_text(w.slot_of_caption(caption), text);
    field.setText("z");
    messages->clear();
    EXPECT_EQ(w.save(), documents::SaveOutcome::Refused);
    EXPECT_TRUE(messages->saw(kMessage)) << ::testing::PrintToString(messages->texts());
    EXPECT_EQ(number("select coalesce(fkje, 0) from CCD1 where dh = ?", {dh}), Decimal());
}

INSTANTIATE_TEST_SUITE_P(Engines, NumberFieldTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
