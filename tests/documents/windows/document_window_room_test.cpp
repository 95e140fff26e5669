// A document window given a whole screen's room: the header spreads across
// the width and the lines grid takes the height, so a stock-out's twelve
// lines show without scrolling; the columns as laid out survive a save.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "documents/windows/business_document_window.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/windows/trade_window_test_support.h"
#include "kinds/document_kinds.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/keys.h"

namespace morvantis::testing {
namespace {

using namespace documents;

// The room of a maximised child window of the main window on a 1280 × 800
// screen, less the main window's menu, tool and status bars.
const QSize kMaximisedRoom(1280, 700);

class DocumentWindowRoomTest : public TradeWindowFixture {
protected:
    std::unique_ptr<BusinessDocumentWindow> open_stock_out_of_twelve_lines() {
        std::vector<TradeLineRow> lines;
        for (int i = 0; i < 12; ++i) lines.push_back({i % 2 ? "A100" : "B200", std::to_string(i + 1), "12"});
        store_stock_document("CCD1", "20240305001", "出仓单", "正常出库", lines, "0");
        c().execute("update CCD1 set zsl = 78");  // 1 + 2 + … + 12
        auto w = std::make_unique<BusinessDocumentWindow>(*catalog, *kinds::find_document_kind("出仓单"), trade_family());
        w->open_without_document();
        w->resize(kMaximisedRoom);
        w->show();
        w->load_document("20240305001");
        return w;
    }
    static std::vector<int> column_widths(const ui::Grid& grid) {
        std::vector<int> widths;
        for (int c = 0; c < grid.column_count(); ++c) widths.push_back(grid.view()->columnWidth(c));
        return widths;
    }
};

TEST_P(DocumentWindowRoomTest, AMaximisedStockOutShowsItsTwelveLinesWithTheHeaderAcrossTheWidth) {
    auto w = open_stock_out_of_twelve_lines();
    QTableView* view = controls_of(*w).vsgrid1->view();
    ASSERT_EQ(controls_of(*w).vsgrid1->row_count(), 12);
    EXPECT_GE(view->viewport()->height(), 12 * view->verticalHeader()->defaultSectionSize());
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);  // nothing to scroll to

    // The panel fills the window; the three header columns spread over it.
    EXPECT_GE(controls_of(*w).frame1->width(), kMaximisedRoom.width() - 30);
    const QLineEdit* last_of_first_row = w->Text1()[2];
    EXPECT_GT(last_of_first_row->geometry().right(), controls_of(*w).frame1->width() * 9 / 10);
    // The buttons stay below the grid, inside the window.
    EXPECT_GT(controls_of(*w).uc_save1->y(), controls_of(*w).vsgrid1->geometry().bottom());
    EXPECT_LE(controls_of(*w).frame1->mapTo(w.get(), controls_of(*w).uc_save1->geometry().bottomLeft()).y(),
              w->height());
    EXPECT_TRUE(ui::clipped_captions(*w).empty()) << ui::clipped_captions(*w).front().toStdString();

    // Back to its designed size, nothing is left stretched.
    w->resize(ui::twips_to_pixels(forms::kDocumentPanelWidth + 300), ui::twips_to_pixels(forms::kDocumentPanelHeight + 600));
    EXPECT_EQ(controls_of(*w).frame1->size(),
              ui::twips_rect(0, 0, forms::kDocumentPanelWidth, forms::kDocumentPanelHeight).size());
    EXPECT_EQ(controls_of(*w).vsgrid1->height(), ui::twips_to_pixels(2025));
}

TEST_P(DocumentWindowRoomTest, TheColumnsKeepTheirWidthsThroughASave) {
    auto w = open_stock_out_of_twelve_lines();
    QTableView* view = controls_of(*w).vsgrid1->view();
    view->setColumnWidth(0, 150);  // the operator drags two columns
    view->setColumnWidth(3, 61);
    const std::vector<int> before = column_widths(*controls_of(*w).vsgrid1);

    messages->answers = {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_NE(w->save(), SaveOutcome::Refused) << (messages->texts().empty() ? "" : messages->texts().front());
    EXPECT_EQ(column_widths(*controls_of(*w).vsgrid1), before);

    // Another document is laid out for its own lines.
    store_stock_document("CCD1", "20240305002", "出仓单", "正常出库", {{"B200", "1", "12"}});
    w->load_document("20240305002");
    EXPECT_NE(view->columnWidth(0), 150);
}

// Widths the grid fitted itself stay its own through a save: a longer value
// typed afterwards widens its column while the grid has room.
TEST_P(DocumentWindowRoomTest, AfterASaveTheColumnsStillFitWhatIsTyped) {
    auto w = open_stock_out_of_twelve_lines();
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes};
    ASSERT_NE(w->save(), SaveOutcome::Refused) << (messages->texts().empty() ? "" : messages->texts().front());
    ui::Grid& grid = *controls_of(*w).vsgrid1;
    int quantity = -1;
    for (int c = 0; c < grid.column_count(); ++c)
        if (grid.caption(c) == "数量") quantity = c;
    ASSERT_GE(quantity, 0);
    QTableView* view = grid.view();
    ASSERT_TRUE(view->model()->setData(view->model()->index(0, quantity), "59994012345", Qt::EditRole));
    settle();
    const QString shown = grid.text(0, quantity);
    ASSERT_TRUE(shown.startsWith("59994012345")) << shown.toStdString();
    EXPECT_GE(view->columnWidth(quantity), view->fontMetrics().horizontalAdvance(shown));
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentWindowRoomTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
