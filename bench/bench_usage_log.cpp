// The usage log over 1 000 000 rows, on the embedded engine:
//   BM_UsageLogWindowOpen  the window as its entry opens it: the grid select
//                          from gridoption, the data control's first page,
//                          the grid's first screen (40 rows and the captions)
//   BM_UsageLogPageDirect  one page of the same columns read directly
//   BM_UsageLogWindowClear the window's clearing (question answered, the
//                          delete, the empty grid read again)
//   BM_UsageLogRawDelete   "delete from record" alone
// The log reads lazily, so opening should cost about one page; the clearing
// about the raw delete. Before each clearing run the log is refilled from a
// kept copy, outside the clock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>

#include "admin/windows/usage_log_window.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"
#include "platform/db/sql_script.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "ratio_reporter.h"
#include "session/login_context.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {

constexpr int kLogRows = 1000000;
// Only the direct select uses this number; nothing here passes it to the window, so the
// open/direct ratio compares like with like only while it matches the page the data control
// fetches.
constexpr int kPageRows = 200;

// Owns the temporary folder, the server and the one connection shared by the benchmarks. The rows
// are generated once into record_kept, and refill() copies them into record, so a clearing run can
// empty record without the rows being generated again.
struct UsageLogDatabase {
    UsageLogDatabase() {
        // The process id keeps two simultaneous runs in separate folders; leftovers under the same
        // name are removed before the database is created.
        folder = (fs::temp_directory_path() / ("morvantis-bench-usage-log-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        server = db::open_server(folder);
        server->create_empty("log");
        context.account_connection = server->connect("log");
        auto& c = connection();
        db::run_script(c,
                       "create table gridoption (xh integer, formname varchar(20), tablename varchar(30), "
                       "gridcaption varchar(40), fieldname varchar(20), fieldtype varchar(15), vshow integer, "
                       "show_module varchar(8), xz varchar(50), login_id varchar(20), id identity);\n"
                       "create table record (ID identity, rectime date, nr varchar(50), recworkname varchar(20));\n"
                       "create table record_kept (ID identity, rectime date, nr varchar(50), recworkname varchar(20));\n"
                       "insert into gridoption (xh, tablename, gridcaption, fieldname, fieldtype, vshow) values "
                       "(1, 'record', '日期', 'rectime', 'DATETIME', 1), (2, 'record', '使用功能', 'nr', 'VarChar(50)', 1), "
                       "(3, 'record', '操作员', 'recworkname', 'VarChar(20)', 1);\n");
        const char* rights[] = {"出仓单", "进仓单", "销售订单", "凭证输入", "上机日志", "权限设置"};
        const char* users[] = {"系统管理员", "张三", "李四"};
        db::Transaction transaction(c);
        // Rows go in by batches of 10 000, so 100 batches, which bounds the memory held at once.
        // The second bound in the inner loop matters when kLogRows is no multiple of the batch: 25
        // 000 would end with a batch of 5 000.
        for (int start = 0; start < kLogRows; start += 10000) {
            std::vector<db::Row> rows;
            for (int i = start; i < start + 10000 && i < kLogRows; ++i) {
                // Days stop at 28, so the date is valid in every month. Row 27 gives 2024-01-28,
                // row 28 gives 2024-02-01, and row 336 is back at 2024-01-01.
                int day = 1 + i % 28, month = 1 + (i / 28) % 12;
                char date[16];
                std::snprintf(date, sizeof date, "2024-%02d-%02d", month, day);
                // As 6 is a multiple of 3, each function name always comes with the same operator:
                // rows 4 and 10 both pair 上机日志 with 张三.
                rows.push_back({std::string(date), std::string(rights[i % 6]), std::string(users[i % 3])});
            }
            c.insert_rows("record_kept", {"rectime", "nr", "recworkname"}, std::move(rows));
        }
        transaction.commit();
        refill();
    }
    ~UsageLogDatabase() {
        // The connection goes first, then the server, then the files. Left to the members' own
        // destructors, the first two would still be alive when the folder is deleted.
        context.account_connection.reset();
        server.reset();
        fs::remove_all(folder);
    }
    db::Connection& connection() { return *context.account_connection; }
    // Emptying record first makes this repeatable whether the last run left it full or cleared. ID
    // is left out of the column list, so record numbers its own rows, in the kept order.
    void refill() {
        connection().execute("delete from record");
        connection().execute("insert into record (rectime, nr, recworkname) "
                             "select rectime, nr, recworkname from record_kept order by ID");
    }
    std::string folder;
    std::unique_ptr<db::Server> server;
    session::LoginContext context;
};

UsageLogDatabase& database() {
    // Built on the first call, which main makes before any benchmark runs, and destroyed after
    // main returns.
    static UsageLogDatabase instance;
    return instance;
}

void read_first_screen(ui::GridModel& model) {
    // On a cleared log the row count is 0, so only the captions are read.
    int rows = std::min(40, model.rowCount());
    for (int c = 0; c < model.columnCount(); ++c)
        benchmark::DoNotOptimize(model.headerData(c, Qt::Horizontal, Qt::DisplayRole));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
}

void BM_UsageLogWindowOpen(benchmark::State& state) {
    auto& db = database();
    for (auto _ : state) {
        // The window is built and destroyed inside the loop, so both are part of the measured time
        // along with the load.
        admin::UsageLogWindow window(db.context);
        window.load();
        read_first_screen(*window.vsgrid1->model());
    }
}

void BM_UsageLogPageDirect(benchmark::State& state) {
    auto& c = database().connection();
    for (auto _ : state) {
        auto page = c.query("select rectime, nr, recworkname, ID from record order by ID limit " +
                            std::to_string(kPageRows));
        benchmark::DoNotOptimize(page.rows.size());
    }
}

void BM_UsageLogWindowClear(benchmark::State& state) {
    auto& db = database();
    ui::ScopedScriptedMessages messages;  // the question is answered Yes
    for (auto _ : state) {
        // Refilling and opening the window stay off the clock; what is timed starts at
        // clear_log().
        state.PauseTiming();
        db.refill();
        admin::UsageLogWindow window(db.context);
        window.load();
        state.ResumeTiming();
        window.clear_log();
        read_first_screen(*window.vsgrid1->model());
    }
}

void BM_UsageLogRawDelete(benchmark::State& state) {
    auto& db = database();
    for (auto _ : state) {
        state.PauseTiming();
        db.refill();
        state.ResumeTiming();
        db.connection().execute("delete from record");
    }
}

}  // namespace

BENCHMARK(BM_UsageLogWindowOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UsageLogPageDirect)->Unit(benchmark::kMillisecond);
// The count is fixed because the library otherwise picks it from the timed part alone, and each
// iteration also refills a million rows untimed. Both clearing cases leave record empty and the
// two reading cases do not refill it, so the reading ones are registered first.
BENCHMARK(BM_UsageLogWindowClear)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UsageLogRawDelete)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come before it.
    // The offscreen plugin needs no display; a value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    database();  // the log is filled before the timing starts
    int result = morvantis::bench::run_with_ratios(argc, argv,
                                                   {{"BM_UsageLogWindowOpen", "BM_UsageLogPageDirect"},
                                                    {"BM_UsageLogWindowClear", "BM_UsageLogRawDelete"}});
    return result;
}
