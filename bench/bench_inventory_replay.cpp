// The stock ledger replay and the stock recalculation over a book of 10 000
// stock balance rows and 1 000 000 ledger rows (100 per pair, the pairs'
// rows interleaved as a year of postings leaves them), against a raw read of
// the same rows in the same order (goods model, warehouse, posting order):
// on the embedded engine through prepared sqlite3 statements, and on the
// server engine (when MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI names
// one) through libpq. Each benchmark's name ends in its engine:
// - BM_RawLedgerRead: the raw read of the ledger rows and the balance rows;
// - BM_RawLedgerReplay: the same raw read with the same arithmetic as the
//   replay: each ledger row's columns turned by hand into the replay's
//   entry, each pair's rows through the replay's rules and each row's
//   figures compared with the stored ones (nothing written);
// - BM_ReplayLedger: a recalculation run over a book already recalculated:
//   every ledger row read and replayed, every figure compared, nothing to
//   write (the replay of 1 000 000 rows);
// - BM_RecalculateBook: a recalculation run over a book whose current
//   figures and running balances are all wrong: the same, plus 1 000 000
//   running balances and 10 000 balance rows written;
// - BM_ReplayOnePair: what the inventory ledger does on a double-click,
//   the replay of one pair's 100 rows in the large book.
// The ratios against the raw read, and against the raw read with the
// arithmetic, are printed at the end. The full runs repeat 5 times (3 on
// the server) in one shuffled order; a ratio is of the medians.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "inventory/stock_recalculation.h"
#include "inventory/stock_replay.h"
#include "platform/db/server.h"
#include "platform/db/sql_script.h"
#include "bench_common.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::db;
using morvantis::bench::server_uri;

namespace {

// With kRowsPerPair this gives the 1 000 000 ledger rows the benchmarks check for. Pairs are
// numbered from 0, and goods_of and warehouse_of turn a number into its two names.
constexpr int kPairs = 10000;
constexpr int kRowsPerPair = 100;
constexpr std::int64_t kLedgerRows = std::int64_t{kPairs} * kRowsPerPair;


// Pairs 2k and 2k+1 share one goods model and differ in the warehouse, so 10 000 pairs make 5 000
// models: pair 7 is SP00003 in 分仓, pair 6 the same model in 总仓.
std::string goods_of(int p) {
    char text[16];
    std::snprintf(text, sizeof text, "SP%05d", p / 2);
    return text;
}
const char* warehouse_of(int p) { return p % 2 ? "分仓" : "总仓"; }

// Row t of pair p: the opening stock, then receipts, issues at the running
// cost and at a recorded cost, transfers out and cost changes in turn.
Row ledger_row(int p, int t) {
    // Prices run from 10.00 to 16.99 and repeat every 700 pairs; pair 705 gets 1005 units of two
    // places, which is 10.05.
    Decimal price = Decimal::from_units(1000 + p % 700, 2);
    // The positions follow the column list that the Book constructor passes to insert_rows for
    // sptz: 1 is zy, 4 to 6 are sl, je and cbdj, 7 to 9 the running figures. Reordering one
    // without the other puts values into the wrong columns. The last two, frz and ydh, keep their
    // default value.
    Row row{warehouse_of(p), Value(), Value("D" + std::to_string(t)), goods_of(p), Value(), Value(), Value(),
            Value(), Value(), Value(), Value(), Value()};
    // Without a cbdj, row[6] keeps its default value instead of becoming zero. The running figures
    // start at zero, so a recalculation has to work them out.
    auto set = [&](const char* kind, Decimal sl, Decimal je, std::optional<Decimal> cbdj) {
        row[1] = Value(kind);
        row[4] = sl;
        row[5] = je;
        if (cbdj) row[6] = *cbdj;
        row[7] = Decimal();
        row[8] = Decimal();
        row[9] = Decimal();
    };
    // The opening row is the one row that gets real running figures: for pair 0 that is 50 pieces
    // at 10.00, worth 500.00.
    if (t == 0) {
        set("期初库存", Decimal(50), (price * Decimal(50)).rounded(2), std::nullopt);
        row[7] = Decimal(50);
        row[8] = price;
        row[9] = (price * Decimal(50)).rounded(2);
        return row;
    }
    // Rows 1 to 99 give 19 receipts and 20 of each other kind. Each round of five brings in 6
    // pieces and sends out 2 + 1 + 1, so the opening 50 pieces are not used up however many rounds
    // follow.
    switch (t % 5) {
        // Adding t makes each receipt a little dearer than the price, so the average cost moves:
        // for pair 0, row 5 takes in 6 pieces for 65.00 instead of 60.00.
        case 0: set("入库蓝单", Decimal(6), (price * Decimal(6) + Decimal(t)).rounded(2), std::nullopt); break;
        case 1: set("出仓蓝单", Decimal(2), Decimal(), std::nullopt); break;
        case 2: set("出仓蓝单", Decimal(1), Decimal(), price); break;
        case 3: set("调拨调出", Decimal(1), price, price); break;
        default: set("成本调整", Decimal(40), Decimal(4), price + Decimal(1)); break;
    }
    return row;
}


// Owns one filled database for the life of the process, either a file in a temporary folder or a
// database on the server. The process id in the names keeps two runs at the same time apart.
struct Book {
    explicit Book(bool on_server) : server_engine(on_server) {
        name = "bench_replay_" + std::to_string(::getpid());
        if (server_engine) {
            uri = server_uri();
            server = open_server(uri);
        } else {
            folder = (fs::temp_directory_path() / ("morvantis-bench-replay-" + std::to_string(::getpid()))).string();
            // An earlier process with the same id may have left its folder behind, so it is
            // emptied first; the drop further down does the same for a left-over database.
            fs::remove_all(folder);
            fs::create_directories(folder);
            server = open_server(folder);
        }
        if (server->exists(name)) server->drop(name);
        server->create_empty(name);
        connection = server->connect(name);
        run_script(*connection, bench::kStockTables);
        // One transaction spans the whole load, so it is committed once and not after each batch.
        Transaction transaction(*connection);
        std::vector<Row> balances;
        // The balance rows start with all figures at zero; the first recalculation of the book
        // fills them.
        for (int p = 0; p < kPairs; ++p)
            balances.push_back({warehouse_of(p), goods_of(p), Decimal(), Decimal(), Decimal(), Decimal(), Decimal(),
                                Decimal(), Decimal()});
        connection->insert_rows("spdamx", {"ck", "xh", "xysl", "xydj", "xyje", "sl1", "je1", "sl2", "je2"},
                                std::move(balances));
        const std::vector<std::string> columns{"ck", "zy", "dh", "xh", "sl", "je", "cbdj", "jcsl", "JCDj", "jcje",
                                               "frz", "ydh"};
        // The row number is the outer loop, so two successive rows of a pair lie 10 000 inserts
        // apart, while ids still rise in posting order within each pair. Sorting by id inside a
        // pair relies on that. Building one batch per t also holds only 10 000 rows in memory at a
        // time.
        for (int t = 0; t < kRowsPerPair; ++t) {
            std::vector<Row> rows;
            rows.reserve(kPairs);
            for (int p = 0; p < kPairs; ++p) rows.push_back(ledger_row(p, t));
            connection->insert_rows("sptz", columns, std::move(rows));
        }
        transaction.commit();
        // Both indexes are made after the load, which spares updating them for every inserted row.
        // Their columns match the leading sort columns of the raw reads.
        connection->execute("create index ix_spdamx_xh_ck on spdamx (xh, ck)");
        connection->execute("create index ix_sptz_xh_ck on sptz (xh, ck)");
        // PostgreSQL plans from table statistics. Gathering them here keeps the plans from
        // depending on when the server's background analyze gets round to the new tables.
        if (server_engine) connection->execute("analyze");
    }
    // The connection closes first because PostgreSQL refuses to drop a database that still has a
    // session. Failures of the drop are swallowed, since an exception leaving a destructor ends
    // the program. The folder goes last, once the server object no longer uses it.
    ~Book() {
        connection.reset();
        try {
            server->drop(name);
        } catch (const std::exception&) {
        }
        server.reset();
        if (!folder.empty()) fs::remove_all(folder);
    }
    // Makes sense for the embedded engine only; on the server engine folder stays empty.
    std::string file() const { return folder + "/" + name + ".sqlite"; }
    // Every current figure and running balance wrong.
    void scramble() {
        Transaction transaction(*connection);
        connection->execute("update spdamx set xysl=1, xydj=1, xyje=1");
        // The opening rows keep their figures, so 99 rows of each pair are spoilt, 990 000 in all.
        connection->execute("update sptz set jcsl=0, JCDj=0, jcje=0 where zy<>'期初库存'");
        transaction.commit();
        // The scramble's own pages are copied from the embedded engine's
        // log into the file now, untimed: otherwise the recalculation's
        // first commit pays for the scramble's checkpoint.
        if (!server_engine) {
            // A short-lived connection of its own runs the checkpoint. It has to come after the
            // commit above, because only committed pages can be moved from the log into the file.
            sqlite3* db = nullptr;
            sqlite3_open(file().c_str(), &db);
            sqlite3_exec(db, "pragma wal_checkpoint(truncate)", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
    }

    bool server_engine;
    // Set on the server engine only, where the raw libpq benchmarks build their own connection
    // string from it.
    std::string uri;
    std::string name;
    std::string folder;
    std::unique_ptr<Server> server;
    // Declared after server, so that it is also destroyed before it if the constructor fails
    // halfway.
    std::unique_ptr<Connection> connection;
};

// Builds an engine's book on first use and hands the same one to every later benchmark. Callers
// fetch it before their timing loop, so the load is not measured. As the book is shared and the
// run order shuffled, a benchmark must bring it into the state it needs and not count on what ran
// before.
Book& book(bool server_engine) {
    static std::unique_ptr<Book> books[2];
    auto& slot = books[server_engine ? 1 : 0];
    if (!slot) slot = std::make_unique<Book>(server_engine);
    return *slot;
}

// The raw replays pick these columns by position: 0 to 9 fill the ledger entry, 10 and 11 are the
// goods and the warehouse that tell pairs apart. A change in the order here must be followed
// there.
const char* kRawLedgerRead = "select id, zy, dh, sl, je, cbdj, frz, jcsl, JCDj, jcje, xh, ck from sptz order by xh, ck, id";
const char* kRawBalanceRead = "select id, ck, xh, xysl, xyje, xydj from spdamx order by xh, ck, id";

// SQLite keeps collations per connection, so each raw connection has to register this one itself.
// The texts come with byte lengths and need not end in a zero. Trailing blanks do not count and A
// to Z equal a to z, so "SP1  " and "sp1" compare as 0; bytes outside ASCII are compared as they
// are.
int compare_ci(void*, int la, const void* a, int lb, const void* b) {
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    while (la > 0 && pa[la - 1] == ' ') --la;
    while (lb > 0 && pb[lb - 1] == ' ') --lb;
    for (int i = 0; i < la && i < lb; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With the common part equal, the shorter text sorts first: "SP1" comes before "SP12".
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

// Opening, registering the collation and preparing stay outside the loop, so only stepping and
// reading are timed. The book's own connection remains open beside this one.
void raw_read_embedded(benchmark::State& state) {
    Book& b = book(false);
    sqlite3* db = nullptr;
    sqlite3_open(b.file().c_str(), &db);
    sqlite3_create_collation_v2(db, "CI", SQLITE_UTF8, nullptr, compare_ci, nullptr);
    sqlite3_stmt* ledger = nullptr;
    sqlite3_stmt* balances = nullptr;
    sqlite3_prepare_v2(db, kRawLedgerRead, -1, &ledger, nullptr);
    sqlite3_prepare_v2(db, kRawBalanceRead, -1, &balances, nullptr);
    std::int64_t rows = 0;
    double sum = 0;
    for (auto _ : state) {
        // Counted afresh in each pass, so the check at the end sees the last pass alone.
        rows = 0;
        for (sqlite3_stmt* stmt : {ledger, balances}) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++rows;
                int n = sqlite3_column_count(stmt);
                for (int i = 0; i < n; ++i) {
                    // Every column is fetched, so that the read costs what a real reader pays:
                    // text adds its length, anything else its value as a double, with null giving
                    // 0.
                    if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                        sum += sqlite3_column_bytes(stmt, i);
                    else
                        sum += sqlite3_column_double(stmt, i);
                }
            }
            // Puts the statement back to its start, so the next pass can run it without preparing
            // it again.
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(sum);
    }
    // Statements must be finalized before the close, since sqlite3_close refuses while one is
    // still open.
    sqlite3_finalize(ledger);
    sqlite3_finalize(balances);
    sqlite3_close(db);
    // 1 010 000 rows are expected. A statement that could not be prepared yields no rows and so
    // ends up here too.
    if (rows != kLedgerRows + kPairs) state.SkipWithError("rows missing");
}

void raw_read_server(benchmark::State& state) {
    Book& b = book(true);
    std::string target = b.uri;
    // The database name goes in front of any query part: "u?x=1" becomes "u/bench_replay_42?x=1".
    // The configured URI must therefore not name a database itself.
    if (auto query = target.find('?'); query != std::string::npos) target.insert(query, "/" + b.name);
    else target += "/" + b.name;
    PGconn* conn = PQconnectdb(target.c_str());
    // PQconnectdb returns an object even when connecting fails, so it is freed on this path as
    // well, after its message has been read.
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn));
        PQfinish(conn);
        return;
    }
    std::int64_t rows = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char* sql : {kRawLedgerRead, kRawBalanceRead}) {
            // PQexec collects the whole result in client memory before it returns, so the timing
            // covers the full transfer and the loop below only adds up lengths. A failed query has
            // no tuples and shows up in the row count.
            PGresult* result = PQexec(conn, sql);
            int n = PQntuples(result), fields = PQnfields(result);
            for (int r = 0; r < n; ++r)
                for (int f = 0; f < fields; ++f) bytes += static_cast<std::size_t>(PQgetlength(result, r, f));
            rows += n;
            PQclear(result);
        }
        benchmark::DoNotOptimize(bytes);
    }
    PQfinish(conn);
    if (rows != kLedgerRows + kPairs) state.SkipWithError("rows missing");
}

// A ledger row's number as the replay takes it, from the raw column: the
// decimal of `scale` places the double stands for, or the parsed text.
std::optional<Decimal> raw_decimal(sqlite3_stmt* stmt, int column, int scale) {
    // SQLite types each value, not the column, so one column can hold whole numbers as integers
    // beside fractions as floats. The scale matters for floats only.
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: return Decimal(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT: {
            // Rounding has to come before the cast: 0.29 times 100 is 28.999999999999996 as a
            // double, which the cast alone would turn into 28 units instead of 29.
            double units = std::nearbyint(sqlite3_column_double(stmt, column) * std::pow(10.0, scale));
            return Decimal::from_units(static_cast<std::int64_t>(units), scale);
        }
        default: return Decimal::parse(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
    }
}

// A null column becomes an empty string. Callers that must tell the two apart test the column type
// first, as the replay does for the entry's number.
std::string raw_text(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Replays the rows of one pair after another as they come, the pairs told
// apart by their names as read (the raw read's order keeps a pair's rows
// together).
class RawReplay {
public:
    template <typename Entry>
    void row(std::string_view goods, std::string_view warehouse, Entry&& entry) {
        // The names held so far are empty on the first call, so finish runs with no rows and
        // returns at once. The names are then copied, because the caller's views point into a row
        // buffer that the next step may overwrite.
        if (goods != goods_ || warehouse != warehouse_) {
            finish();
            goods_.assign(goods);
            warehouse_.assign(warehouse);
        }
        rows_.push_back(std::forward<Entry>(entry));
    }
    // Callers must call this once more after their last row; otherwise the final pair is never
    // replayed and pairs() stops at 9 999. A call with no rows waiting changes nothing.
    void finish() {
        if (rows_.empty()) return;
        // The list of changed rows is handed over as the replay asks and cleared unread, as
        // nothing is written back. Clearing keeps the memory of both vectors for the next pair.
        balance_ = inventory::replay_entries(rows_, &changed_);
        ++pairs_;
        rows_.clear();
        changed_.clear();
    }
    std::int64_t pairs() const { return pairs_; }
    // Gives the benchmarks a result to pass to DoNotOptimize, so the compiler cannot drop the
    // arithmetic.
    const stock::Balance& last_balance() const { return balance_; }

private:
    std::string goods_, warehouse_;
    std::vector<inventory::LedgerEntry> rows_;
    std::vector<inventory::RowRewrite> changed_;
    stock::Balance balance_;
    std::int64_t pairs_ = 0;
};

void raw_replay_embedded(benchmark::State& state) {
    Book& b = book(false);
    sqlite3* db = nullptr;
    sqlite3_open(b.file().c_str(), &db);
    sqlite3_create_collation_v2(db, "CI", SQLITE_UTF8, nullptr, compare_ci, nullptr);
    sqlite3_stmt* ledger = nullptr;
    sqlite3_stmt* balances = nullptr;
    sqlite3_prepare_v2(db, kRawLedgerRead, -1, &ledger, nullptr);
    sqlite3_prepare_v2(db, kRawBalanceRead, -1, &balances, nullptr);
    std::int64_t rows = 0, pairs = 0;
    double sum = 0;
    for (auto _ : state) {
        rows = 0;
        // A new object for each pass, so its pair count starts at 0.
        RawReplay replay;
        while (sqlite3_step(ledger) == SQLITE_ROW) {
            ++rows;
            inventory::LedgerEntry entry;
            entry.id = sqlite3_column_int64(ledger, 0);
            entry.kind = raw_text(ledger, 1);
            // A null dh leaves the entry's number unset instead of making it an empty text.
            if (sqlite3_column_type(ledger, 2) != SQLITE_NULL) entry.number = raw_text(ledger, 2);
            // Quantities and amounts are read with 2 places, the unit costs in columns 5 and 8
            // with 6.
            entry.quantity = raw_decimal(ledger, 3, 2);
            entry.amount = raw_decimal(ledger, 4, 2);
            entry.cost = raw_decimal(ledger, 5, 6);
            // A null frz reads as 0 and so counts as no reversal.
            entry.reversal = sqlite3_column_int64(ledger, 6) == 1;
            entry.jcsl = raw_decimal(ledger, 7, 2);
            entry.jcdj = raw_decimal(ledger, 8, 6);
            entry.jcje = raw_decimal(ledger, 9, 2);
            // The views point into SQLite's own buffer and hold only until the next step, which is
            // enough because row copies the names when they change.
            auto text_of = [&](int column) {
                return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(ledger, column)),
                                        static_cast<std::size_t>(sqlite3_column_bytes(ledger, column)));
            };
            replay.row(text_of(10), text_of(11), std::move(entry));
        }
        sqlite3_reset(ledger);
        replay.finish();
        pairs = replay.pairs();
        // The balance rows are read too, to match the row total of the plain read; columns 3 to 5
        // are xysl, xyje and xydj.
        while (sqlite3_step(balances) == SQLITE_ROW) {
            ++rows;
            for (int i = 3; i < 6; ++i) sum += sqlite3_column_double(balances, i);
        }
        sqlite3_reset(balances);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(replay.last_balance());
    }
    sqlite3_finalize(ledger);
    sqlite3_finalize(balances);
    sqlite3_close(db);
    // The pair count also guards the order: if a pair's rows did not come together, it would be
    // replayed in pieces and the count would pass 10 000.
    if (rows != kLedgerRows + kPairs || pairs != kPairs) state.SkipWithError("rows missing");
}

void raw_replay_server(benchmark::State& state) {
    Book& b = book(true);
    std::string target = b.uri;
    if (auto query = target.find('?'); query != std::string::npos) target.insert(query, "/" + b.name);
    else target += "/" + b.name;
    PGconn* conn = PQconnectdb(target.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn));
        PQfinish(conn);
        return;
    }
    std::int64_t rows = 0, pairs = 0;
    for (auto _ : state) {
        rows = 0;
        RawReplay replay;
        PGresult* result = PQexec(conn, kRawLedgerRead);
        const int n = PQntuples(result);
        // libpq hands over a null as an empty string, so null is tested before the text is parsed.
        auto number = [&](int r, int f) -> std::optional<Decimal> {
            if (PQgetisnull(result, r, f)) return std::nullopt;
            return Decimal::parse(PQgetvalue(result, r, f));
        };
        for (int r = 0; r < n; ++r) {
            inventory::LedgerEntry entry;
            entry.id = std::strtoll(PQgetvalue(result, r, 0), nullptr, 10);
            entry.kind = PQgetvalue(result, r, 1);
            if (!PQgetisnull(result, r, 2)) entry.number = PQgetvalue(result, r, 2);
            entry.quantity = number(r, 3);
            entry.amount = number(r, 4);
            entry.cost = number(r, 5);
            entry.reversal = std::strtoll(PQgetvalue(result, r, 6), nullptr, 10) == 1;
            entry.jcsl = number(r, 7);
            entry.jcdj = number(r, 8);
            entry.jcje = number(r, 9);
            // These views point into the result, so all rows must be passed on before PQclear
            // frees it.
            replay.row(std::string_view(PQgetvalue(result, r, 10), PQgetlength(result, r, 10)),
                       std::string_view(PQgetvalue(result, r, 11), PQgetlength(result, r, 11)), std::move(entry));
        }
        rows += n;
        // The ledger result is freed before the balance query runs, so the two are not in memory
        // together.
        PQclear(result);
        replay.finish();
        pairs = replay.pairs();
        result = PQexec(conn, kRawBalanceRead);
        // The balance rows are fetched and counted, but their values are not looked at.
        rows += PQntuples(result);
        PQclear(result);
        benchmark::DoNotOptimize(replay.last_balance());
    }
    PQfinish(conn);
    if (rows != kLedgerRows + kPairs || pairs != kPairs) state.SkipWithError("rows missing");
}

void BM_RawLedgerReplay(benchmark::State& state, bool server_engine) {
    if (server_engine)
        raw_replay_server(state);
    else
        raw_replay_embedded(state);
    // The library multiplies this by the iterations and divides by the time, so a pass of 2
    // seconds shows 500 000 rows per second. Balance rows are not counted in.
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RawLedgerRead(benchmark::State& state, bool server_engine) {
    if (server_engine)
        raw_read_server(state);
    else
        raw_read_embedded(state);
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayLedger(benchmark::State& state, bool server_engine) {
    Book& b = book(server_engine);
    // This untimed run makes the stored figures right, whether the book is fresh or was left by
    // another benchmark. The timed runs then find nothing to write.
    inventory::recalculate_stock_balances(*b.connection);
    inventory::RecalculationResult result;
    for (auto _ : state) result = inventory::recalculate_stock_balances(*b.connection);
    // Any changed ledger row would mean that writing was timed as well, so the result is then
    // rejected.
    if (result.ledger_rows != kLedgerRows || result.ledger_rows_changed != 0) state.SkipWithError("not a replay");
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RecalculateBook(benchmark::State& state, bool server_engine) {
    Book& b = book(server_engine);
    inventory::RecalculationResult result;
    for (auto _ : state) {
        // Each pass needs a spoilt book again, because the pass before has put the figures right.
        state.PauseTiming();
        b.scramble();
        state.ResumeTiming();
        result = inventory::recalculate_stock_balances(*b.connection);
    }
    // Every balance row must have changed. For the ledger at least 500 000 rows are asked for and
    // not the full million, since the opening rows were not spoilt.
    if (result.balance_rows != kPairs || result.balance_rows_changed != kPairs ||
        result.ledger_rows_changed < kLedgerRows / 2)
        state.SkipWithError("not a full recalculation");
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayOnePair(benchmark::State& state, bool server_engine) {
    Book& b = book(server_engine);
    int p = 0;
    for (auto _ : state) {
        auto result = inventory::replay_stock_ledger(*b.connection, warehouse_of(p), goods_of(p));
        if (result.rows != kRowsPerPair) state.SkipWithError("rows missing");
        // 7919 shares no factor with 10 000, so the walk 0, 7919, 5838, 3757 and so on visits
        // every pair before one repeats, and successive calls land far apart in the book.
        p = (p + 7919) % kPairs;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    // The embedded engine is always measured; the server engine joins only when a URI is set.
    std::vector<bool> engines{false};
    if (!server_uri().empty()) engines.push_back(true);
    for (bool server_engine : engines) {
        std::string engine = server_engine ? "_server" : "_embedded";
        const int repetitions = server_engine ? 3 : 5;
        auto each = [&](benchmark::internal::Benchmark* b) {
            // One iteration per repetition, as one pass already covers the whole book. Wall time
            // is used because the server works in another process, whose CPU time would not be
            // counted here.
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(repetitions);
            b->DisplayAggregatesOnly(true);
        };
        each(benchmark::RegisterBenchmark(("BM_RawLedgerRead" + engine).c_str(), BM_RawLedgerRead, server_engine));
        each(benchmark::RegisterBenchmark(("BM_RawLedgerReplay" + engine).c_str(), BM_RawLedgerReplay,
                                          server_engine));
        each(benchmark::RegisterBenchmark(("BM_ReplayLedger" + engine).c_str(), BM_ReplayLedger, server_engine));
        each(benchmark::RegisterBenchmark(("BM_RecalculateBook" + engine).c_str(), BM_RecalculateBook,
                                          server_engine));
        // One pair is quick, so the library picks the number of iterations itself. It has no raw
        // counterpart and takes no part in the ratios.
        benchmark::RegisterBenchmark(("BM_ReplayOnePair" + engine).c_str(), BM_ReplayOnePair, server_engine)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        // The measured benchmark comes first and its baseline second. The names must match the
        // registered ones exactly, engine suffix included.
        ratios.emplace_back("BM_ReplayLedger" + engine, "BM_RawLedgerRead" + engine);
        ratios.emplace_back("BM_RecalculateBook" + engine, "BM_RawLedgerRead" + engine);
        ratios.emplace_back("BM_ReplayLedger" + engine, "BM_RawLedgerReplay" + engine);
        ratios.emplace_back("BM_RecalculateBook" + engine, "BM_RawLedgerReplay" + engine);
    }
    return morvantis::bench::run_with_ratios(argc, argv, ratios, true);
}
