#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "platform/db/connection.h"
#include "platform/excel/pdf_export.h"
#include "platform/excel/xlsx_workbook.h"
#include "platform/ui/messages.h"
#include "platform/ui/work_progress.h"
#include "printing/desktop_print_output.h"
#include "printing/grid_print.h"
#include "printing/pdf_preview_window.h"
#include "printing/pdf_printing.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "printing/printable_grid.h"
#include "printing/printout_copy.h"
#include "support/office_processes.h"
#include "support/test_databases.h"
#include "support/windows/keys.h"
#include "support/windows/recorded_file_opens.h"

using namespace morvantis;
using namespace morvantis::printing;
namespace fs = std::filesystem;

namespace {

std::vector<PdfPreviewWindow*> preview_windows() {
    std::vector<PdfPreviewWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PdfPreviewWindow*>(w)) out.push_back(p);
    return out;
}

// A list of fifty rows and twelve columns through the real template, whose
// designer ended pages after sheet rows 25 and 45.
class PrintedList : public ::testing::Test {
protected:
    void SetUp() override {
        connection = server.connect(server.create_from_template());
        set_program_folder(folder.path());
        fs::path template_file = fs::path(folder.path()) / "ckda.xlsx";
        fs::copy_file(morvantis::testing::built_program_folder() / "ckda.xlsx", template_file);
        excel::XlsxApplication app;
        auto& book = app.open_workbook(template_file.string());
        book.sheet("sheet1")->add_row_break(25);
        book.sheet("sheet1")->add_row_break(45);
        book.save_as(template_file.string());

        std::vector<std::string> captions;
        for (int c = 0; c < 12; ++c) captions.push_back("项目" + std::to_string(c + 1));
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < 50; ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 12; ++c) row.push_back("第" + std::to_string(r + 1) + "行内容" + std::to_string(c + 1));
            rows.push_back(row);
        }
        grid = TablePrintableGrid(captions, rows);
    }
    void TearDown() override {
        for (auto* w : preview_windows()) delete w;
        set_program_folder("");
    }
    std::string report() const { return (fs::path(folder.path()) / "report.xlsx").string(); }

    morvantis::testing::TestServer server{"sqlite"};
    morvantis::testing::TempFolder folder;
    std::unique_ptr<db::Connection> connection;
    ui::ScopedScriptedMessages messages;
    TablePrintableGrid grid;
};

TEST_F(PrintedList, PreviewShowsOnePdfPagePerSheetPage) {
    if (excel::find_office_program().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    DesktopPrintOutput desktop;
    install_print_output(&desktop);
    bool printed = print_grid_to_excel(*connection, "ckda.xls", grid, "某公司仓库档案", "1", "", "制表人:");
    install_print_output(nullptr);
    ASSERT_TRUE(printed);
    ASSERT_TRUE(messages->shown.empty()) << messages->shown[0].text;

    auto windows = preview_windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->windowTitle(), "打印预览窗口");
    EXPECT_EQ(windows[0]->workbook_path().toStdString(), report());
    // Rows 1 to 25, 26 to 45 and 46 to the footer on row 56, each page one
    // page wide although twelve columns are wider than the paper.
    EXPECT_EQ(windows[0]->page_count(), 3);
}

TEST_F(PrintedList, WithoutTheOfficeSuiteTheWorkbookIsStillSaved) {
    excel::PdfExporter missing;
    missing.program = (fs::path(folder.path()) / "no-such-soffice").string();
    DesktopPrintOutput desktop(missing);
    install_print_output(&desktop);
    bool printed = print_grid_to_excel(*connection, "ckda.xls", grid, "某公司仓库档案", "1", "", "");
    install_print_output(nullptr);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(fs::exists(report()));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("LibreOffice"), std::string::npos) << messages->shown[0].text;
    // The client's own copy of the printout, which no other client's print
    // overwrites.
    ASSERT_TRUE(printout_copy(report()));
    const std::string own = printout_copy(report())->path();
    EXPECT_NE(messages->shown[0].text.find(own), std::string::npos) << messages->shown[0].text;
    EXPECT_TRUE(preview_windows().empty());

    // Printing says so too (or that there is no printer), never silently.
    messages->clear();
    desktop.print(report());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find(own), std::string::npos);
}

// The first cell of the workbook at `path`.
std::string first_cell(const QString& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path.toStdString(), ec)) return "(no file)";
    return excel::XlsxApplication().open_workbook(path.toStdString()).sheet("sheet1")->value("A1").display();
}

// Two previews open at once: each opens and names the printout it shows,
// not the one saved last. A copy goes once neither its preview nor the
// latest print needs it, unless the spreadsheet program had it.
TEST_F(PrintedList, EachPreviewOpensItsOwnPrintout) {
    std::string why_not;
    if (!morvantis::testing::kept_office_usable(why_not)) GTEST_SKIP() << why_not;
    morvantis::testing::RecordedFileOpens opened;
    DesktopPrintOutput desktop;
    install_print_output(&desktop);
    std::vector<PdfPreviewWindow*> previews;
    for (const char* title : {"第一份", "第二份"}) {
        ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, title, "1", "", ""));
        auto shown = preview_windows();
        for (auto* window : shown)
            if (std::find(previews.begin(), previews.end(), window) == previews.end()) previews.push_back(window);
    }
    ASSERT_EQ(previews.size(), 2u) << (messages->shown.empty() ? "" : messages->shown[0].text);
    auto edit = [](PdfPreviewWindow* preview) {
        for (auto* action : preview->findChildren<QAction*>())
            if (action->text() == "用电子表格修改") action->trigger();
    };
    edit(previews[0]);
    edit(previews[1]);
    ASSERT_EQ(opened.paths.size(), 2u);
    EXPECT_EQ(first_cell(QString::fromStdString(opened.paths[0])), "第一份");
    EXPECT_EQ(first_cell(QString::fromStdString(opened.paths[1])), "第二份");
    EXPECT_EQ(first_cell(QString::fromStdString(report())), "第二份");

    // Opened in the spreadsheet program, the first stays after its preview
    // closed and a later print was saved; the third print's copy, shown in
    // a preview and never opened, goes once its preview has closed and a
    // later print is saved.
    delete previews[0];
    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "第三份", "1", "", ""));
    QString third;
    for (auto* window : preview_windows())
        if (window != previews[1]) third = window->printout_path();
    for (auto* window : preview_windows()) delete window;
    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "第四份", "1", "", ""));
    install_print_output(nullptr);
    EXPECT_EQ(first_cell(QString::fromStdString(opened.paths[0])), "第一份");
    EXPECT_EQ(first_cell(QString::fromStdString(opened.paths[1])), "第二份");
    EXPECT_FALSE(third.isEmpty());
    EXPECT_FALSE(fs::exists(third.toStdString())) << third.toStdString();
}

// A print whose office hangs ends as soon as 取消 in its wait box is
// pressed, long before the time-out: the office is killed, no preview
// opens, and the clerk is told where the printout is. The next print starts
// a new office.
TEST_F(PrintedList, CancelInTheWaitBoxEndsAHungPrintAtOnce) {
    std::string why_not;
    if (!morvantis::testing::kept_office_usable(why_not)) GTEST_SKIP() << why_not;
    excel::PdfExporter patient;
    patient.timeout_seconds = 90;
    DesktopPrintOutput desktop(patient);
    install_print_output(&desktop);
    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "仓库档案", "1", "", ""));
    for (auto* window : preview_windows()) delete window;
    const std::vector<int> offices = morvantis::testing::own_office_processes();
    ASSERT_EQ(offices.size(), 1u);
    ::kill(offices[0], SIGSTOP);

    // 取消 pressed once the wait box is up.
    QTimer press;
    press.setInterval(50);
    QObject::connect(&press, &QTimer::timeout, [&] {
        ui::WorkProgressDialog* box = ui::WorkProgressDialog::running();
        if (!box) return;
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->text() == "取消" && button->isVisible()) {
                press.stop();
                button->click();
            }
    });
    press.start();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "挂起的打印", "1", "", ""));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(45));
    EXPECT_EQ(ui::WorkProgressDialog::running(), nullptr);
    EXPECT_TRUE(preview_windows().empty());
    EXPECT_TRUE(morvantis::testing::process_command(offices[0]).empty()) << "the hung office still runs";
    ASSERT_EQ(messages->shown.size(), 1u);
    const std::string told = "打印预览已取消。打印结果已保存在：";
    ASSERT_EQ(messages->shown[0].text.rfind(told, 0), 0u) << messages->shown[0].text;
    EXPECT_EQ(first_cell(QString::fromStdString(messages->shown[0].text.substr(told.size()))), "挂起的打印");

    messages->clear();
    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "再打印", "1", "", ""));
    install_print_output(nullptr);
    EXPECT_TRUE(messages->shown.empty()) << messages->shown[0].text;
    EXPECT_EQ(preview_windows().size(), 1u);
}

// The office suite takes its time over a preview: the window that asked for
// it shows, in front of it, that the work goes on, until it is done.
TEST_F(PrintedList, TheConversionShowsItIsWorkingInFrontOfTheWindowThatAskedForIt) {
    excel::PdfExporter missing;
    missing.program = (fs::path(folder.path()) / "no-such-soffice").string();
    DesktopPrintOutput desktop(missing);
    QWidget caller;
    caller.setWindowTitle("资产负债表");
    morvantis::testing::show_active(caller);
    struct Seen {
        bool shown = false;
        bool over_caller = false;
        std::string text;
    } seen;
    // Runs at the first moment the conversion lets the windows paint.
    QTimer::singleShot(0, [&] {
        if (ui::WorkProgressDialog* progress = ui::WorkProgressDialog::running()) {
            seen.shown = progress->isVisible();
            seen.over_caller = progress->parentWidget() == &caller && progress->isWindow();
            seen.text = progress->labelText().toStdString();
        }
    });
    desktop.preview(report(), "打印预览窗口", "资产负债表");
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.over_caller);
    EXPECT_FALSE(seen.text.empty());
    EXPECT_EQ(ui::WorkProgressDialog::running(), nullptr);
    ASSERT_EQ(messages->shown.size(), 1u);  // the failure, after the progress went
}

// Printing to a file, the only way out where no printer is installed: the
// print dialog proposes a file named after the report in a folder that
// exists and can be written, never the workbook's path under the home folder.
TEST(PdfPreview, PrintToFileProposesAWritableFileNamedAfterTheReport) {
    morvantis::testing::TempFolder folder;
    const QString workbook = QString::fromStdString((fs::path(folder.path()) / "report.xlsx").string());
    PdfPreviewWindow window(std::make_unique<QTemporaryDir>(), QString(), workbook, "打印预览窗口",
                            " 演示公司资产/负债表: 2024 ");
    const QString proposed = print_file_proposal(" 演示公司资产/负债表: 2024 ", workbook);
    const QFileInfo file(proposed);
    EXPECT_EQ(file.fileName(), "演示公司资产负债表 2024.pdf");
    EXPECT_TRUE(file.absoluteDir().exists());
    EXPECT_TRUE(QFileInfo(file.absolutePath()).isWritable());
    EXPECT_EQ(QFileInfo(print_file_proposal(" /:", workbook)).fileName(), "打印.pdf");

    QPrinter printer(QPrinter::HighResolution);
    window.prepare_printer(printer);
    EXPECT_EQ(printer.docName(), "演示公司资产负债表 2024");
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) return;
    EXPECT_EQ(printer.outputFileName(), proposed);
    QPrintDialog dialog(&printer);
    auto* box = dialog.findChild<QLineEdit*>("filename");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), proposed);
}

TEST(PdfPrinting, EveryPageReachesThePrinterInItsOrientation) {
    morvantis::testing::TempFolder folder;
    QString source = QString::fromStdString((fs::path(folder.path()) / "in.pdf").string());
    {
        QPdfWriter writer(source);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&writer);
        for (int page = 0; page < 3; ++page) {
            if (page > 0) writer.newPage();
            painter.drawText(QPointF(500, 500), QString("第 %1 页").arg(page + 1));
        }
    }
    QPdfDocument document;
    ASSERT_EQ(document.load(source), QPdfDocument::Error::None);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QString printed = QString::fromStdString((fs::path(folder.path()) / "out.pdf").string());
    printer.setOutputFileName(printed);
    ASSERT_TRUE(print_pdf_document(document, printer));

    QPdfDocument result;
    ASSERT_EQ(result.load(printed), QPdfDocument::Error::None);
    EXPECT_EQ(result.pageCount(), 3);
    QSizeF size = result.pagePointSize(0);
    EXPECT_GT(size.width(), size.height());
}

}  // namespace
