// The printouts' pages as clients get them from the office suite, with the
// real LibreOffice: two clients started from one program folder printing
// at the same moment each see their own pages, and each opens and is told
// of its own printout; the office kept for a client makes the pages the
// suite's own --convert-to makes; and where no office suite is installed a
// print says so once and goes no further.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QProcess>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "common/own_temp_folder.h"
#include "common/program_folder.h"
#include "platform/excel/office_installation.h"
#include "platform/excel/pdf_export.h"
#include "platform/excel/xlsx_workbook.h"
#include "platform/ui/messages.h"
#include "printing/desktop_print_output.h"
#include "printing/grid_print.h"
#include "printing/pdf_preview_window.h"
#include "printing/print_frame.h"
#include "printing/print_output.h"
#include "printing/printable_grid.h"
#include "printing/printout_copy.h"
#include "printing/windows/print_test_support.h"
#include "support/child_process.h"
#include "support/office_processes.h"
#include "support/windows/recorded_file_opens.h"

using namespace morvantis;
using namespace morvantis::testing;
namespace fs = std::filesystem;

namespace {

std::vector<printing::PdfPreviewWindow*> client_previews() {
    std::vector<printing::PdfPreviewWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<printing::PdfPreviewWindow*>(w)) out.push_back(p);
    return out;
}

std::string client_pages_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A client started from the program folder given, its temporary files in
// the folder given: once the other client is ready too, it prints its own
// title through the list template and writes the text of the pages its
// preview shows (or the message it got) to the file given.
ChildRoutineRegistration printing_client_routine("printing_client", [](const std::vector<std::string>& arguments) {
    const std::string &program = arguments.at(0), &title = arguments.at(1), &meeting = arguments.at(2),
                      &pages = arguments.at(3), &temp = arguments.at(4);
    ::setenv("TMPDIR", temp.c_str(), 1);
    set_program_folder(program);
    ui::ScopedScriptedMessages messages;
    printing::DesktopPrintOutput desktop;
    printing::install_print_output(&desktop);
    std::ofstream(fs::path(meeting) / title);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::distance(fs::directory_iterator(meeting), fs::directory_iterator()) < 2 &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    printing::print_through_template("ckda.xls", title, [&](excel::Sheet& sheet) {
        sheet.set_value("A1", excel::CellValue(title));
    });
    std::string text;
    for (auto* preview : client_previews()) {
        QPdfDocument* document = preview->view()->document();
        for (int page = 0; page < document->pageCount(); ++page)
            text += document->getAllText(page).text().toStdString() + "\n";
        delete preview;
    }
    for (const auto& shown : messages->shown) text += shown.text + "\n";
    std::ofstream(pages) << text;
    printing::install_print_output(nullptr);
    remove_own_temp_folder();
});

// Two clients started at once from one program folder holding the list
// template, their temporary files in `temp`: each runs `routine` with the
// program folder, its title, a folder where they meet, the file of its
// notes and `temp`. How each ended, and its notes.
struct ClientsEnded {
    std::vector<ChildEnd> ends;
    std::vector<std::string> notes;
};
ClientsEnded run_two_clients(const std::string& routine, const std::vector<std::string>& titles,
                             const std::string& temp) {
    TempFolder program, meeting, out;
    fs::copy_file(built_program_folder() / "ckda.xlsx", fs::path(program.path()) / "ckda.xlsx");
    ClientsEnded ended{std::vector<ChildEnd>(2), {}};
    std::vector<std::thread> clients;
    for (int c = 0; c < 2; ++c)
        clients.emplace_back([&, c] {
            ended.ends[c] = run_child_routine(routine, {program.path(), titles[c], meeting.path(),
                                                        out.path() + "/" + std::to_string(c), temp});
        });
    for (auto& client : clients) client.join();
    for (int c = 0; c < 2; ++c) ended.notes.push_back(client_pages_text(out.path() + "/" + std::to_string(c)));
    return ended;
}

TEST(PrintingClients, TwoPrintingAtOnceFromOneProgramFolderEachSeeTheirOwnPages) {
    if (excel::find_office_program().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TempFolder temp;
    const std::vector<std::string> titles = {"甲客户的仓库档案", "乙客户的仓库档案"};
    const ClientsEnded clients = run_two_clients("printing_client", titles, temp.path());
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(titles[c]);
        EXPECT_FALSE(clients.ends[c].timed_out);
        EXPECT_EQ(clients.ends[c].exit_code, 0);
        const std::string& pages = clients.notes[c];
        EXPECT_NE(pages.find(titles[c]), std::string::npos) << pages;
        EXPECT_EQ(pages.find(titles[1 - c]), std::string::npos) << pages;
    }
    EXPECT_EQ(files_under(temp.path()), std::vector<std::string>{});
}

// Waits until both clients have come to `step`.
void meet(const std::string& meeting, const std::string& step, const std::string& client) {
    const fs::path folder = fs::path(meeting) / step;
    fs::create_directories(folder);
    std::ofstream(folder / client);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::distance(fs::directory_iterator(folder), fs::directory_iterator()) < 2 &&
           std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::string first_cell(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return "(no file: " + path + ")";
    return excel::XlsxApplication().open_workbook(path).sheet("sheet1")->value("A1").display();
}

std::function<void(excel::Sheet&)> title_cell(const std::string& title) {
    return [title](excel::Sheet& sheet) { sheet.set_value("A1", excel::CellValue(title)); };
}

// A client started from the program folder given, its temporary files in
// the folder given. It prints its title through the list template and,
// once the other client has printed too, opens its preview's printout with
// 用电子表格修改. Then it saves a second printout and, once the other
// client has saved too, is told where it is (the office suite missing) and
// opens it as the print mode 预览可修改 does. It writes the first cell of
// each file it was given or told of to the file given.
ChildRoutineRegistration naming_client_routine("naming_client", [](const std::vector<std::string>& arguments) {
    const std::string &program = arguments.at(0), &title = arguments.at(1), &meeting = arguments.at(2),
                      &notes = arguments.at(3), &temp = arguments.at(4);
    ::setenv("TMPDIR", temp.c_str(), 1);
    set_program_folder(program);
    ui::ScopedScriptedMessages messages;
    RecordedFileOpens opened;
    printing::DesktopPrintOutput desktop;
    printing::install_print_output(&desktop);
    std::ofstream out(notes);

    meet(meeting, "started", title);
    printing::print_through_template("ckda.xls", title, title_cell(title));
    meet(meeting, "printed", title);
    for (auto* preview : client_previews()) {
        for (auto* action : preview->findChildren<QAction*>())
            if (action->text() == "用电子表格修改") action->trigger();
        delete preview;
    }
    out << "用电子表格修改: " << first_cell(opened.paths.empty() ? "" : opened.paths.back()) << "\n";

    const std::string second = title + "第二份";
    auto saved = printing::save_through_template("ckda.xls", title_cell(second));
    meet(meeting, "saved", title);
    excel::PdfExporter missing;
    missing.program = program + "/no-such-soffice";
    printing::DesktopPrintOutput without_office(missing);
    without_office.preview(saved->path, printing::kPreviewCaption, second);
    const std::string told = "打印结果已保存在：";
    for (const auto& shown : messages->shown)
        if (auto at = shown.text.find(told); at != std::string::npos)
            out << "打印结果已保存在: " << first_cell(shown.text.substr(at + told.size())) << "\n";
    desktop.open_for_editing(saved->path);
    out << "预览可修改: " << first_cell(opened.paths.back()) << "\n";
    for (const std::string& path : opened.paths)
        out << "opened, after the preview closed: " << first_cell(path) << "\n";

    printing::install_print_output(nullptr);
    remove_own_temp_folder();
});

TEST(PrintingClients, TwoFromOneProgramFolderEachOpenAndAreToldOfTheirOwnPrintout) {
    if (excel::find_office_program().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TempFolder temp;
    const std::vector<std::string> titles = {"甲客户的仓库档案", "乙客户的仓库档案"};
    const ClientsEnded clients = run_two_clients("naming_client", titles, temp.path());
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(titles[c]);
        EXPECT_FALSE(clients.ends[c].timed_out);
        EXPECT_EQ(clients.ends[c].exit_code, 0);
        const std::string second = titles[c] + "第二份";
        EXPECT_EQ(clients.notes[c], "用电子表格修改: " + titles[c] + "\n" +
                                        "打印结果已保存在: " + second + "\n" +
                                        "预览可修改: " + second + "\n" +
                                        "opened, after the preview closed: " + titles[c] + "\n" +
                                        "opened, after the preview closed: " + second + "\n");
    }
    EXPECT_EQ(files_under(temp.path()), std::vector<std::string>{});
}

// Each page of both documents drawn alike.
void expect_pages_alike(const std::string& kept_pdf, const std::string& once_pdf) {
    QPdfDocument kept, once;
    ASSERT_EQ(kept.load(QString::fromStdString(kept_pdf)), QPdfDocument::Error::None);
    ASSERT_EQ(once.load(QString::fromStdString(once_pdf)), QPdfDocument::Error::None);
    ASSERT_EQ(kept.pageCount(), once.pageCount());
    ASSERT_GT(kept.pageCount(), 0);
    for (int page = 0; page < kept.pageCount(); ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(kept.pagePointSize(page), once.pagePointSize(page));
        const QSize size = (kept.pagePointSize(page) * 2).toSize();
        EXPECT_EQ(kept.render(page, size), once.render(page, size));
    }
}

TEST(KeptOfficePages, AreThePagesOfTheSuitesOwnConversion) {
    std::string why_not;
    if (!kept_office_usable(why_not)) GTEST_SKIP() << why_not;
    TempFolder folder;
    // A list in its template as the grid print writes it, a business
    // document's template with its merged head and frames, the balance
    // sheet's.
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= 40; ++r)
        rows.push_back({"CK" + std::to_string(r), "第" + std::to_string(r) + "仓库", "负责人", "12.50"});
    printing::TablePrintableGrid grid({"仓库编码", "仓库名称", "负责人", "金额"}, rows, {3});
    const std::string list = folder.path() + "/list.xlsx";
    {
        excel::XlsxApplication app;
        auto& book = app.open_workbook((built_program_folder() / "ckda.xlsx").string());
        printing::write_grid_sheet(*book.sheet("sheet1"), grid, {"A", "B", "C", "D"}, "演示公司仓库档案", true,
                                   "合计 500.00", "制表人:");
        book.save_as(list);
    }
    const std::vector<std::string> workbooks = {list, (built_program_folder() / "JCD.xlsx").string(),
                                                (built_program_folder() / "资产负债表.xlsx").string()};

    // The suite's own conversion, as every print once started it: a new
    // profile, --convert-to. The profile is made ready as the kept office's
    // is, which spares the suite's self-test and changes nothing on a page.
    const std::string office = excel::find_office_program();
    excel::prepare_office_profile(folder.path() + "/profile", *excel::office_installation(office));
    QStringList arguments = {"-env:UserInstallation=" +
                                 QUrl::fromLocalFile(QString::fromStdString(folder.path() + "/profile")).toString(),
                             "--headless", "--norestore", "--nologo", "--nodefault", "--nolockcheck", "--convert-to",
                             "pdf", "--outdir", QString::fromStdString(folder.path() + "/once")};
    for (const std::string& workbook : workbooks) arguments << QString::fromStdString(workbook);
    ASSERT_EQ(QProcess::execute(QString::fromStdString(office), arguments), 0);

    excel::PdfExporter kept;
    for (const std::string& workbook : workbooks) {
        SCOPED_TRACE(workbook);
        const std::string name = fs::path(workbook).stem().string();
        expect_pages_alike(kept.convert(workbook, folder.path() + "/kept"), folder.path() + "/once/" + name + ".pdf");
    }
}

TEST(PrintingWithoutTheOfficeSuite, SaysSoOnceAndTheWorkbookIsSaved) {
    TempFolder program, no_programs;
    fs::copy_file(built_program_folder() / "ckda.xlsx", fs::path(program.path()) / "ckda.xlsx");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", no_programs.path().c_str(), 1);
    set_program_folder(program.path());
    ui::ScopedScriptedMessages messages;
    printing::DesktopPrintOutput desktop;
    printing::install_print_output(&desktop);
    const std::vector<int> offices = own_office_processes();
    for (int print = 0; print < 2; ++print) {
        SCOPED_TRACE(print);
        messages->clear();
        EXPECT_TRUE(printing::print_through_template("ckda.xls", "仓库档案", [](excel::Sheet& sheet) {
            sheet.set_value("A1", excel::CellValue("仓库档案"));
        }));
        const std::string report = program.path() + "/report.xlsx";
        EXPECT_TRUE(fs::exists(report));
        ASSERT_EQ(messages->shown.size(), 1u);
        // The client's own copy, which no other client's print overwrites.
        ASSERT_TRUE(printing::printout_copy(report));
        EXPECT_EQ(messages->shown[0].text,
                  "没有安装 LibreOffice，无法打印预览。打印结果已保存在：" + printing::printout_copy(report)->path());
        EXPECT_TRUE(client_previews().empty());
    }
    EXPECT_EQ(own_office_processes(), offices);
    printing::install_print_output(nullptr);
    set_program_folder("");
    ::setenv("PATH", path.c_str(), 1);
}

}  // namespace
