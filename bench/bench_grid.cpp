// Opening a list grid over 100 000 rows against one over 100 rows: the data
// control reads its select list from gridoption, opens the recordset and the
// grid model serves the first screen (40 rows, every column, the captions).
// Lists read lazily, so the two should cost about the same. Two cases: the
// list in its stored order, and ordered by an unindexed column (" order by
// mc", as the base-data lists are), where the database must sort every row
// before it can return the first page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "metadata/grid_select.h"
#include "metadata/table_rebuild.h"
#include "platform/db/server.h"
#include "platform/db/sql_script.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid_model.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {

// Owns a temporary folder with one database holding two tables, big and small. Both are described
// by the same six gridoption rows, so they differ in row count and contents but not in columns,
// which is what makes their timings comparable.
struct GridDatabase {
    GridDatabase() {
        // The process id keeps two simultaneous runs apart. An earlier process with the same id
        // may have left its folder behind, so it is removed before the new one is made.
        folder = (fs::temp_directory_path() / ("morvantis-bench-grid-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        server = db::open_server(folder);
        server->create_empty("grid");
        connection = server->connect("grid");
        db::run_script(*connection,
                       "create table gridoption (xh integer, formname varchar(20), tablename varchar(30), "
                       "gridcaption varchar(40), fieldname varchar(20), fieldtype varchar(15), vshow integer, "
                       "show_module varchar(8), xz varchar(50), login_id varchar(20), id identity)");
        for (auto* table : {"big", "small"}) {
            // Numbering restarts for each table, so both get columns 1 to 6 in the same order.
            int xh = 1;
            for (auto& [caption, field, type, module] : std::vector<std::tuple<const char*, const char*, const char*,
                                                                               const char*>>{
                     {"编码", "bm", "VARCHAR(20)", "000"},
                     {"名称", "mc", "VARCHAR(40)", "000"},
                     {"品牌", "pp", "VARCHAR(20)", "000"},
                     {"数量", "sl", "NUMERIC(18,2)", "20"},
                     {"单价", "dj", "NUMERIC(18,6)", "01"},
                     {"金额", "je", "NUMERIC(18,2)", "20"}})
                connection->execute("insert into gridoption (xh, tablename, gridcaption, fieldname, fieldtype, vshow, "
                                    "show_module) values (?, ?, ?, ?, ?, 1, ?)",
                                    {xh++, table, caption, field, type, module});
            // The table is built from the gridoption rows just inserted, so they must come first,
            // and fill() can run only after this. The one connection serves as both arguments.
            metadata::rebuild_table(*connection, *connection, table, metadata::RebuildData::Empty);
        }
        fill("big", 100000);
        fill("small", 100);
    }
    ~GridDatabase() {
        // The connection goes before the server that made it, and both before the folder is
        // deleted, so no database file is still held open by them.
        connection.reset();
        server.reset();
        fs::remove_all(folder);
    }
    void fill(const std::string& table, int rows) {
        // One transaction spans the whole fill, so 100 000 rows cost one commit rather than one
        // each.
        db::Transaction transaction(*connection);
        // 7919 is a prime that divides neither row count, so i * 7919 % rows gives each number
        // below rows exactly once, in scattered order: with 100 rows the names run 0, 19, 38, 57.
        // Ordering by mc therefore cannot profit from the insertion order. The product stays
        // within int at 100 000 rows (about 792 million) but would overflow beyond roughly 271
        // 000.
        for (int i = 0; i < rows; ++i)
            connection->execute("insert into " + table + " (bm, mc, pp, sl, dj, je) values (?, ?, ?, ?, ?, ?)",
                                {"SP" + std::to_string(i), "商品" + std::to_string((i * 7919) % rows), "品牌",
                                 Decimal(i % 50), Decimal::from_units(i, 6), Decimal::from_units(i, 2)});
        transaction.commit();
    }
    std::string folder;
    std::unique_ptr<db::Server> server;
    std::unique_ptr<db::Connection> connection;
};

GridDatabase& database() {
    // Built on the first call and destroyed at normal program exit, which is when the temporary
    // folder disappears.
    static GridDatabase instance;
    return instance;
}

// The order text is appended directly to the generated select, so it must be empty or start with a
// space.
void open_grid(benchmark::State& state, const char* table, const char* order) {
    auto& connection = *database().connection;
    for (auto _ : state) {
        // Control and model are made anew in each iteration, so every pass pays for the full
        // opening. The model is given a pointer to the control and is declared after it, so it is
        // destroyed first.
        ui::DataControl control;
        control.set_connection(connection);
        control.set_record_source(metadata::build_grid_select(connection, table, metadata::SelectMode::Shown) + order);
        control.refresh();
        ui::GridModel model;
        model.bind(&control);
        // Both tables have more than 40 rows, so each case serves the same number of cells; the
        // minimum only guards a shorter list.
        int rows = std::min(40, model.rowCount());
        for (int c = 0; c < model.columnCount(); ++c)
            benchmark::DoNotOptimize(model.headerData(c, Qt::Horizontal, Qt::DisplayRole));
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
    }
}

void BM_OpenGrid100000Rows(benchmark::State& state) { open_grid(state, "big", ""); }
void BM_OpenGrid100Rows(benchmark::State& state) { open_grid(state, "small", ""); }
void BM_OpenGrid100000RowsOrdered(benchmark::State& state) { open_grid(state, "big", " order by mc"); }
void BM_OpenGrid100RowsOrdered(benchmark::State& state) { open_grid(state, "small", " order by mc"); }

}  // namespace

BENCHMARK(BM_OpenGrid100000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGrid100Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGrid100000RowsOrdered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGrid100RowsOrdered)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    database();  // the tables are filled before the timing starts
    // Each pair names the large case first and the small one second. The strings must match the
    // registered function names, so renaming a benchmark means changing them here too.
    return morvantis::bench::run_with_ratios(argc, argv,
                                             {{"BM_OpenGrid100000Rows", "BM_OpenGrid100Rows"},
                                              {"BM_OpenGrid100000RowsOrdered", "BM_OpenGrid100RowsOrdered"}});
}
