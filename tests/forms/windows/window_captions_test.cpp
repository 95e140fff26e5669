// No caption of the stock and accounts windows is cut or wrapped at the
// default font, each window opened from its menu entry as the main window
// opens it: maximised in a 1280 × 800 screen's room.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "orvexa/program_windows.h"
#include "platform/ui/caption_fit.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

TEST(CaptionFit, AControlNarrowerThanItsTextIsWidenedAwayFromItsAnchor) {
    QWidget window;
    auto* right = new QLabel(QStringLiteral("至本月累计借方发生数"), &window);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->setGeometry(200, 10, 40, 20);
    auto* left = new QLabel(QStringLiteral("至上月累计贷方发生数"), &window);
    left->setGeometry(10, 40, 40, 20);
    auto* button = new QPushButton(QStringLiteral("产生凭证并打印"), &window);
    button->setGeometry(100, 70, 30, 24);
    auto* check = new QCheckBox(QStringLiteral("显示停用的科目"), &window);
    check->setGeometry(10, 100, 30, 20);
    auto* wide = new QLabel(QStringLiteral("型号"), &window);
    wide->setGeometry(10, 130, 200, 20);
    auto* wraps = new QLabel(QStringLiteral("一段可以折行显示的说明文字"), &window);
    wraps->setWordWrap(true);
    wraps->setGeometry(10, 160, 40, 60);
    EXPECT_EQ(ui::clipped_captions(window).size(), 5u);  // the wrapping one too

    ui::fit_captions(window);
    EXPECT_EQ(ui::clipped_captions(window), std::vector<QString>{wraps->text().prepend("QLabel: ")});
    EXPECT_EQ(right->geometry().right(), 239);  // the right edge stays where it was
    EXPECT_EQ(left->x(), 10);
    EXPECT_NEAR(button->geometry().center().x(), 115, 1);
    EXPECT_EQ(check->x(), 10);
    EXPECT_EQ(wide->geometry(), QRect(10, 130, 200, 20));  // room enough: left alone
    EXPECT_EQ(wraps->width(), 40);                       // a notice laid out to wrap keeps its size
}

class WindowCaptionsTest : public WindowTest {};

TEST_P(WindowCaptionsTest, TheStockAndAccountsWindowsShowEveryCaptionWhole) {
    QMdiArea area;
    area.resize(1280, 720);
    area.show();
    catalog->set_mdi_area(&area);
    orvexa::register_program_windows(*catalog);
    const std::pair<const char*, const char*> windows[] = {
        {"期初库存", "frmspdamx"}, {"进仓单", "frmjcd"},   {"出仓单", "frmccd"},       {"调拨单", "frmdbd"},
        {"破损单", "frmpsd"},      {"组装单", "frmzzd"},   {"拆分单", "frmcfd"},       {"成本调整", "frmcbtz"},
        {"盘点表", "frmpdb"},      {"商品台帐", "frmkctz"}, {"合理库存", "frmhlkc"},     {"会计科目", "frmkjkm"},
        {"科目期初数据", "frmkmqcs"}, {"凭证类别", "frmpzlb"},
    };
    for (auto [right, name] : windows) {
        SCOPED_TRACE(name);
        if (!catalog->run_function(right, name)) {
            ADD_FAILURE() << "did not open";
            continue;
        }
        QWidget* window = catalog->registry().find(name);
        ASSERT_TRUE(window);
        for (const QString& caption : ui::clipped_captions(*window)) ADD_FAILURE() << caption.toStdString();
        window->close();
    }
    catalog->set_mdi_area(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, WindowCaptionsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
