// A print preview as a clerk asks for it, through the real print path: the
// template filled and report.xlsx saved (print_grid_to_excel), the pages
// made by the office suite and shown in the preview window. Two printouts,
// ten times each in one process, on the embedded engine:
//   print_preview/balance_sheet   资产负债表 with its total row and footer
//   print_preview/list_40_rows    a list of 40 rows (仓库档案, ckda)
//   fill_and_save/<printout>      the same printout with the pages left out:
//                                 the template filled and saved alone
// The first print of the process starts the office suite; the closing lines
// give the first and the median time of each. The office suite must be
// installed; without it the previews are left out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/decimal.h"
#include "common/program_folder.h"
#include "ledger/statements/balance_statements.h"
#include "platform/db/backup_file.h"
#include "platform/db/server.h"
#include "platform/excel/pdf_export.h"
#include "platform/ui/messages.h"
#include "printing/desktop_print_output.h"
#include "printing/grid_print.h"
#include "printing/pdf_preview_window.h"
#include "printing/print_output.h"
#include "printing/printable_grid.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {

constexpr int kPrints = 10;

// An account set made from the template and a program folder holding the
// two templates, where the prints save report.xlsx.
struct PrintSetting {
    PrintSetting() {
        folder = (fs::temp_directory_path() / ("morvantis-bench-print-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        fs::create_directories(folder + "/data");
        const fs::path built = fs::path(MORVANTIS_TEMPLATE_PATH).parent_path().parent_path();
        for (const char* name : {"资产负债表.xlsx", "ckda.xlsx"}) fs::copy_file(built / name, fs::path(folder) / name);
        set_program_folder(folder);
        server = db::open_server(folder + "/data");
        db::restore_database(*server, "bench", MORVANTIS_TEMPLATE_PATH, false);
        connection = server->connect("bench");
        ledger::statements::refresh_balance_sheet(*connection, {});

        auto sheet = connection->query(
            "select 资产,年初数1 as 资产年初数,期末数1 as 资产期末数,负债及损益,年初数2 as 负债年初数,"
            "期末数2 as 负债期末数 from 负债表");
        std::vector<std::vector<std::string>> rows;
        for (const auto& row : sheet.rows) {
            std::vector<std::string> texts;
            for (const auto& value : row) texts.push_back(value.text());
            rows.push_back(texts);
        }
        balance_sheet = printing::TablePrintableGrid(
            {"资产", "资产年初数", "资产期末数", "负债及损益", "负债年初数", "负债期末数"}, rows, {1, 2, 4, 5});

        std::vector<std::vector<std::string>> list;
        for (int r = 1; r <= 40; ++r)
            list.push_back({"CK" + std::to_string(100 + r), "第" + std::to_string(r) + "仓库", "张三",
                            "广州市天河区第" + std::to_string(r) + "号", "020-8888" + std::to_string(1000 + r),
                            "备注" + std::to_string(r)});
        list_40_rows = printing::TablePrintableGrid({"仓库编码", "仓库名称", "负责人", "地址", "电话", "备注"}, list);
    }
    ~PrintSetting() {
        connection.reset();
        server.reset();
        set_program_folder("");
        fs::remove_all(folder);
    }

    bool print(const std::string& which) {
        if (which == "balance_sheet")
            return printing::print_grid_to_excel(*connection, "资产负债表.xls", balance_sheet, "演示公司资产负债表", "3",
                                                 " 资产合计0.00 负债合计0.00", "会计主管:          制表:");
        return printing::print_grid_to_excel(*connection, "ckda.xls", list_40_rows, "演示公司仓库档案", "1", "",
                                             "制表人:");
    }

    std::string folder;
    std::unique_ptr<db::Server> server;
    std::unique_ptr<db::Connection> connection;
    printing::TablePrintableGrid balance_sheet;
    printing::TablePrintableGrid list_40_rows;
};

PrintSetting& setting() {
    static PrintSetting instance;
    return instance;
}

void close_previews() {
    // Collected first: a window deleted takes the windows it owns along.
    std::vector<QPointer<printing::PdfPreviewWindow>> previews;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<printing::PdfPreviewWindow*>(window)) previews.emplace_back(preview);
    for (auto& preview : previews) delete preview.data();
    QApplication::processEvents();
}

void print_preview(benchmark::State& state, const std::string& which) {
    if (excel::find_office_program().empty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    ui::ScopedScriptedMessages messages;
    printing::DesktopPrintOutput desktop;
    printing::install_print_output(&desktop);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool printed = setting().print(which);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        int pages = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<printing::PdfPreviewWindow*>(window)) pages = preview->page_count();
        close_previews();
        if (!printed || !messages->shown.empty() || pages <= 0) {
            state.SkipWithError(messages->shown.empty() ? "no preview" : messages->shown[0].text.c_str());
            break;
        }
        state.counters["pages"] = pages;
    }
    printing::install_print_output(nullptr);
}

void fill_and_save(benchmark::State& state, const std::string& which) {
    ui::ScopedScriptedMessages messages;
    printing::ScopedRecordingPrintOutput output;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool printed = setting().print(which);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!printed) {
            state.SkipWithError("the printout was not saved");
            break;
        }
    }
}

// Each repetition's time as it ran, and at the end the first and the median
// of each printout.
class FirstAndMedianReporter : public benchmark::ConsoleReporter {
public:
    FirstAndMedianReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [name, times] : times_) {
            if (times.empty()) continue;
            std::vector<double> sorted = times;
            std::sort(sorted.begin(), sorted.end());
            const std::size_t n = sorted.size();
            const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
            std::printf("%s: first %.3f s, median %.3f s of %zu\n", name.c_str(), times.front() / 1000,
                        median / 1000, n);
        }
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

}  // namespace

// Registered in the order they run: the first preview of the process is
// the balance sheet's.
BENCHMARK_CAPTURE(print_preview, balance_sheet, std::string("balance_sheet"))
    ->Name("print_preview/balance_sheet")
    ->UseManualTime()->Iterations(1)->Repetitions(kPrints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(print_preview, list_40_rows, std::string("list_40_rows"))
    ->Name("print_preview/list_40_rows")
    ->UseManualTime()->Iterations(1)->Repetitions(kPrints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill_and_save, balance_sheet, std::string("balance_sheet"))
    ->Name("fill_and_save/balance_sheet")
    ->UseManualTime()->Iterations(1)->Repetitions(kPrints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fill_and_save, list_40_rows, std::string("list_40_rows"))
    ->Name("fill_and_save/list_40_rows")
    ->UseManualTime()->Iterations(1)->Repetitions(kPrints)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setting();  // the account set and the templates are ready before any clock runs
    FirstAndMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
