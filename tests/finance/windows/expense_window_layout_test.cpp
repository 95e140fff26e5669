// The header of the expense and income document windows: every caption
// stands clear of its box, at the designed size and given a whole screen,
// long captions (结算科目名称, 收款科目名称) included.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "finance/windows/expense_test_support.h"
#include "forms/document_window.h"
#include "platform/ui/data_control.h"
#include "platform/ui/twips.h"

namespace morvantis::testing {
namespace {

class ExpenseWindowLayoutTest : public ExpenseDocumentTest {};

TEST_P(ExpenseWindowLayoutTest, EveryHeaderCaptionEndsBeforeItsBox) {
    const QSize designed = ui::twips_rect(0, 0, forms::kDocumentPanelWidth + 300, forms::kDocumentPanelHeight + 600).size();
    const QSize maximised(1280, 700);  // a maximised child window on a 1280 × 800 screen
    for (const char* kind : {"报销单", "其它收入", "应付往来费用", "应收往来费用"}) {
        auto w = open(kind);
        w->show();
        for (QSize room : {designed, maximised}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(room.width()));
            w->resize(room);
            int shown = 0;
            for (std::size_t i = 0; i < w->Label1().size(); ++i) {
                const QLabel* label = w->Label1()[i];
                if (label->isHidden()) continue;
                ++shown;
                EXPECT_LT(label->geometry().right(), w->Text1()[i]->geometry().left())
                    << label->text().toStdString();
            }
            EXPECT_GE(shown, 9);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseWindowLayoutTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
