// A print preview opened from a modal window, driven through the X server:
// 记帐凭证录入 → 查询凭证 → its result → 打印. The preview comes up in front of
// the result window and takes a key and a click at once (Esc and 关闭 close
// it); closed, it gives the keyboard back to the result window. A print
// whose office suite hangs ends at once with 取消 in its wait box, pressed
// by Esc, by Enter or by a click. The print goes the desktop's whole way,
// the office suite's conversion played by a stand-in that hands over a PDF
// made here, or one that never answers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "platform/excel/pdf_export.h"
#include "platform/ui/picture_button.h"
#include "printing/desktop_print_output.h"
#include "printing/pdf_preview_window.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "platform/ui/work_progress.h"
#include "support/office_processes.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

namespace fs = std::filesystem;

class PreviewOverModalOnDisplay : public ProgramOnDisplay {
protected:
    void SetUp() override {
        ProgramOnDisplay::SetUp();
        if (IsSkipped()) return;
        const fs::path folder = program.path();
        fs::copy_file(built_program_folder() / "cxjzpz.xlsx", folder / "cxjzpz.xlsx");
        // The pages the stand-in hands over.
        const QString pdf = QString::fromStdString((folder / "pages.pdf").string());
        {
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            painter.drawText(200, 200, QStringLiteral("记帐凭证查询"));
        }
        // The office suite's conversion: the PDF under the workbook's name in
        // the folder it names after --outdir.
        office = folder / "office-stand-in.sh";
        std::ofstream(office) << "#!/bin/sh\n"
                                 "while [ $# -gt 1 ]; do\n"
                                 "  [ \"$1\" = --outdir ] && out=\"$2\"\n"
                                 "  shift\n"
                                 "done\n"
                                 "name=$(basename \"$1\")\n"
                                 "cp '"
                              << pdf.toStdString() << "' \"$out/${name%.*}.pdf\"\n";
        fs::permissions(office, fs::perms::owner_exec, fs::perm_options::add);
        excel::PdfExporter exporter;
        exporter.program = office.string();
        desktop = std::make_unique<printing::DesktopPrintOutput>(exporter);
        printing::install_print_output(desktop.get());
    }
    void TearDown() override {
        printing::install_print_output(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<printing::PdfPreviewWindow*>(w)) delete w;
        ProgramOnDisplay::TearDown();
    }

    // The modal window named `name` once it is in front with the keyboard.
    static QWidget* modal_in_front(Driver& d, const char* name) {
        QWidget* found = nullptr;
        d.wait_for([&] {
            QWidget* modal = QApplication::activeModalWidget();
            found = modal && modal->objectName() == name && modal->isActiveWindow() ? modal : nullptr;
            return found != nullptr;
        });
        EXPECT_TRUE(found) << name << " is not in front; the focus: " << describe_focus();
        return found;
    }
    // The preview once it is shown; nullptr when none came.
    static printing::PdfPreviewWindow* shown_preview(Driver& d) {
        printing::PdfPreviewWindow* preview = nullptr;
        d.wait_for([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<printing::PdfPreviewWindow*>(w); p && p->isVisible()) preview = p;
            return preview != nullptr;
        });
        return preview;
    }
    // A click on 打印 in the result window.
    static void press_print(Driver& d, const QPointer<QWidget>& result) {
        d.click([&] {
            auto* print = result ? result->findChild<ui::PictureButton*>("uc_print1") : nullptr;
            return print ? static_cast<QWidget*>(print->Command1) : nullptr;
        });
    }
    // 打印 in the result window, then the preview in front, taking the
    // keyboard; nullptr when it is not.
    static QPointer<printing::PdfPreviewWindow> print_from(Driver& d, const QPointer<QWidget>& result) {
        press_print(d, result);
        QPointer<printing::PdfPreviewWindow> preview = shown_preview(d);
        EXPECT_TRUE(preview) << "no preview";
        if (!preview) return nullptr;
        const bool in_front = d.wait_for([&] { return preview && preview->isActiveWindow(); });
        EXPECT_TRUE(in_front) << "the preview does not have the keyboard; the focus: " << describe_focus();
        d.gui([&] {
            EXPECT_EQ(QApplication::activeModalWidget(), preview.data());
            EXPECT_EQ(preview->parentWidget(), result.data());  // closed with the window it came from
        });
        return in_front ? preview : nullptr;
    }
    // 记帐凭证录入, modal as its menu entry opens it, → 查询凭证 → Enter: the
    // result window, in front; nullptr when it is not.
    QPointer<QWidget> voucher_query_result(Driver& d) {
        d.gui([&] { QTimer::singleShot(0, qApp, [this] { catalog->open(ledger::kVoucherEntryWindow); }); });
        QWidget* entry = modal_in_front(d, ledger::kVoucherEntryWindow);
        if (!entry) return nullptr;
        d.click([&] { return static_cast<QWidget*>(entry->findChild<QAbstractButton*>("cmdsearch")); });
        if (!modal_in_front(d, "cxpz")) return nullptr;
        d.key("Return");
        return modal_in_front(d, "cxjzpz");
    }
    // The result window has the keyboard again.
    static void expect_back_in(Driver& d, const QPointer<QWidget>& result) {
        EXPECT_TRUE(d.wait_for([&] {
            return result && result->isActiveWindow() && result->isAncestorOf(QApplication::focusWidget());
        })) << "the focus: " << describe_focus();
    }

    fs::path office;
    std::unique_ptr<printing::DesktopPrintOutput> desktop;
};

TEST_P(PreviewOverModalOnDisplay, APreviewFromAModalWindowIsInFrontAndTakesInput) {
    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<QWidget> result = voucher_query_result(d);
        ASSERT_TRUE(result);

        // Esc closes the preview at once, the result window next in line.
        QPointer<printing::PdfPreviewWindow> preview = print_from(d, result);
        ASSERT_TRUE(preview);
        d.key("Escape");
        EXPECT_TRUE(d.wait_for([&] { return !preview || !preview->isVisible(); })) << "Esc did not close the preview";
        expect_back_in(d, result);

        // A click on 关闭 does as well.
        preview = print_from(d, result);
        ASSERT_TRUE(preview);
        d.click([&] { return static_cast<QWidget*>(button(preview, QStringLiteral("关闭"))); });
        EXPECT_TRUE(d.wait_for([&] { return !preview || !preview->isVisible(); })) << "关闭 did not close the preview";
        expect_back_in(d, result);
        d.gui([&] { EXPECT_TRUE(result && result->isVisible()); });
    });
}

TEST_P(PreviewOverModalOnDisplay, AHungPrintEndsAtOnceWithCancelInItsWaitBox) {
    // An office suite that never answers.
    const fs::path hanging = fs::path(program.path()) / "hanging-office.sh";
    std::ofstream(hanging) << "#!/bin/sh\nsleep 600\n";
    fs::permissions(hanging, fs::perms::owner_exec, fs::perm_options::add);
    excel::PdfExporter exporter;
    exporter.program = hanging.string();
    printing::DesktopPrintOutput hanging_desktop(exporter);
    printing::install_print_output(&hanging_desktop);

    drive([&](Driver& d) {
        show_main_window(d);
        QPointer<QWidget> result = voucher_query_result(d);
        ASSERT_TRUE(result);

        for (const std::string way : {"Escape", "Return", "click"}) {
            SCOPED_TRACE(way);
            press_print(d, result);
            // The wait box, in front with the keyboard, while the office hangs.
            QPointer<ui::WorkProgressDialog> box;
            ASSERT_TRUE(d.wait_for([&] {
                box = ui::WorkProgressDialog::running();
                return box && box->isActiveWindow() && !processes_naming(hanging.string()).empty();
            })) << "no wait box in front; the focus: " << describe_focus();
            if (way == "click")
                d.click([&] { return static_cast<QWidget*>(box ? box->findChild<QPushButton*>() : nullptr); });
            else
                d.key(way);
            const std::string told = box_text(d, std::chrono::seconds(20));
            EXPECT_EQ(told.rfind("打印预览已取消。打印结果已保存在：", 0), 0u) << told;
            answer_box(d, "Return");
            d.gui([&] { EXPECT_EQ(ui::WorkProgressDialog::running(), nullptr); });
            EXPECT_TRUE(processes_naming(hanging.string()).empty()) << "the office still runs";
            expect_back_in(d, result);
        }
        d.gui([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                EXPECT_FALSE(qobject_cast<printing::PdfPreviewWindow*>(w) && w->isVisible()) << "a preview opened";
        });
    });
    printing::install_print_output(desktop.get());
}

INSTANTIATE_TEST_SUITE_P(Engines, PreviewOverModalOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
