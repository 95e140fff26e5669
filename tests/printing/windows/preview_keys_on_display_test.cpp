// The print preview's keys, typed through the X server: as it opens, the
// page has the keyboard, so PageDown, PageUp, the arrows, Home and End
// scroll it at once, a click on a tool bar button leaves the keyboard
// there, and Enter presses no button. The preview shows pages made here, as
// the office suite's conversion would hand them over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>

#include "printing/pdf_preview_window.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

class PreviewKeysOnDisplay : public ProgramOnDisplay {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<printing::PdfPreviewWindow*>(w)) delete w;
        ProgramOnDisplay::TearDown();
    }

    // A printout of `pages` pages, in a folder that goes with the preview.
    static std::unique_ptr<QTemporaryDir> pages_folder(int pages, QString& pdf) {
        auto folder = std::make_unique<QTemporaryDir>();
        pdf = folder->filePath("report.pdf");
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) writer.newPage();
            painter.drawText(200, 200, QStringLiteral("第%1页").arg(page));
        }
        return folder;
    }
};

TEST_P(PreviewKeysOnDisplay, ThePageTakesTheKeysAsThePreviewOpens) {
    drive([&](Driver& d) {
        show_main_window(d);
        // Shown as the print output shows a preview.
        QPointer<printing::PdfPreviewWindow> preview;
        d.gui([&] {
            QString pdf;
            auto folder = pages_folder(4, pdf);
            preview = new printing::PdfPreviewWindow(std::move(folder), pdf, pdf + ".xlsx", "打印预览窗口", "报表");
            preview->setAttribute(Qt::WA_DeleteOnClose);
            preview->show();
            preview->raise();
            preview->activateWindow();
        });
        ASSERT_TRUE(d.wait_for([&] { return preview && preview->isActiveWindow(); })) << describe_focus();
        QScrollBar* vertical = nullptr;
        QScrollBar* horizontal = nullptr;
        d.gui([&] {
            vertical = preview->view()->verticalScrollBar();
            horizontal = preview->view()->horizontalScrollBar();
        });
        ASSERT_TRUE(d.wait_for([&] { return vertical->maximum() > 0; }));
        ASSERT_TRUE(d.wait_for([&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (focus == preview->view() || preview->view()->isAncestorOf(focus));
        })) << "the page has not the keyboard: " << describe_focus();

        auto position = [&](QScrollBar* bar) {
            int value = 0;
            d.gui([&] { value = bar->value(); });
            return value;
        };
        auto at_most = [&](QScrollBar* bar) {
            int value = 0;
            d.gui([&] { value = bar->maximum(); });
            return value;
        };
        d.key("Next");
        const int one_page = position(vertical);
        EXPECT_GT(one_page, 0) << "PageDown did not scroll";
        d.key("Down");
        EXPECT_GT(position(vertical), one_page) << "Down did not scroll";
        d.key("Up");
        EXPECT_EQ(position(vertical), one_page) << "Up did not scroll";
        d.key("End");
        EXPECT_EQ(position(vertical), at_most(vertical)) << "End did not go to the last page's end";
        d.key("Prior");
        EXPECT_LT(position(vertical), at_most(vertical)) << "PageUp did not scroll";
        d.key("Home");
        EXPECT_EQ(position(vertical), 0) << "Home did not go to the first page";

        // 放大 twice, clicked: the page is wider than the window, and the
        // keyboard stays with it.
        for (int i = 0; i < 2; ++i) d.click([&] { return static_cast<QWidget*>(button(preview, QStringLiteral("放大"))); });
        ASSERT_TRUE(d.wait_for([&] { return horizontal->maximum() > 0; }));
        d.key("Right");
        EXPECT_GT(position(horizontal), 0) << "Right did not scroll";
        d.key("Left");
        EXPECT_EQ(position(horizontal), 0) << "Left did not scroll";

        // Enter presses nothing: the zoom stays as it was, no dialog opens.
        d.key("Return");
        d.gui([&] {
            EXPECT_EQ(preview->view()->zoomMode(), QPdfView::ZoomMode::Custom);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_TRUE(preview->isActiveWindow());
        });

        // Esc still closes it.
        d.key("Escape");
        EXPECT_TRUE(d.wait_for([&] { return !preview || !preview->isVisible(); })) << "Esc did not close the preview";
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, PreviewKeysOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
