// Posting 10 000 stock-in documents of 20 lines each on the embedded
// engine, against the raw writes of the same rows: per line one balance
// update (or insert, the first time a goods model comes in) and one ledger
// row, through prepared sqlite3 statements, one transaction per document
// on both sides. The ratio is what reading the documents and balances,
// the movement rules, the state updates and the database layer cost on top
// of the bare writes.
//
// Both databases here get the indexes posting looks rows up by, as the
// template has them (balance by goods model and warehouse, lines and
// headers by number), without which every lookup scans its table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "kinds/document_kinds.h"
#include "platform/db/server.h"
#include "platform/db/sql_script.h"
#include "documents/document_posting.h"
#include "documents/document_posting_stock.h"
#include "bench_common.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::db;

namespace {

constexpr int kDocuments = 10000;
constexpr int kLinesPerDocument = 20;
constexpr int kGoods = 2000;

// With the stock tables of bench_common.h.
const char* kDocumentTables = R"sql(
create table spda (xh varchar(30), pp varchar(30), gg varchar(40), jb varchar(10), sh varchar(20),
  dw varchar(10), lb varchar(30), gys varchar(60), kcxx numeric(20,2), kcsx numeric(20,2), sj numeric(20,2),
  sj1 numeric(20,2), sj2 numeric(20,2), sj3 numeric(20,2), sj4 numeric(20,2), bz varchar(100), ID identity);
create table JCD1 (dh varchar(20), rq date, djlx varchar(10), jhxs varchar(20), gysbm varchar(20),
  gysmc varchar(60), dq1 varchar(30), ck varchar(40), ywy varchar(20), zsl numeric(20,2), zje numeric(20,2),
  fkje numeric(20,2), jsfs varchar(20), ccode varchar(20), kmmc varchar(60), CGDH varchar(20),
  ydh varchar(20), rzzt varchar(10), zdr varchar(20), djbz varchar(100), ID identity);
create table JCD2 (xh varchar(30), pp varchar(30), gg varchar(40), sh varchar(20), jb varchar(10),
  dw varchar(10), sl numeric(20,2), dj numeric(20,6), je numeric(20,2), bz varchar(100), dh varchar(20),
  rq date, djlx varchar(10), jhxs varchar(20), gysbm varchar(20), gysmc varchar(60), dq1 varchar(30),
  ck varchar(40), ydh varchar(20), rzzt varchar(10), ID identity);
create index spdamx_goods on spdamx (xh, ck);
create index jcd1_number on JCD1 (dh);
create index jcd2_number on JCD2 (dh);
)sql";

struct Folder {
    Folder() {
        path = (fs::temp_directory_path() / ("morvantis-bench-posting-" + std::to_string(::getpid()))).string();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string path;
};

std::string document_number(int d) {
    char text[16];
    std::snprintf(text, sizeof text, "J%06d", d);
    return text;
}

// Line i of document d: a goods model that no other line of the document has.
std::string goods_of(int d, int i) {
    return "SP" + std::to_string((d * kLinesPerDocument + i * 7) % kGoods);
}
int quantity_of(int d, int i) {
    return 1 + (d + i) % 9;
}
Decimal price_of(int d, int i) {
    return Decimal::from_units(500 + (d * 3 + i) % 700, 2);
}

void store_documents(Connection& connection) {
    Transaction transaction(connection);
    for (int g = 0; g < kGoods; g += 2)
        connection.execute("insert into spda (xh, kcxx, kcsx, gys, bz) values (?, 1, 100, '恒远', '')",
                           {"SP" + std::to_string(g)});
    for (int d = 0; d < kDocuments; ++d) {
        std::string dh = document_number(d);
        connection.execute(
            "insert into JCD1 (dh, rq, djlx, ck, rzzt) values (?, '2024-03-01', '入库单', '总仓', '未入帐')", {dh});
        for (int i = 0; i < kLinesPerDocument; ++i) {
            Decimal q(quantity_of(d, i));
            Decimal p = price_of(d, i);
            connection.execute(
                "insert into JCD2 (xh, pp, gg, sh, jb, dw, sl, dj, je, dh, ck, ydh, rzzt) "
                "values (?, '恒远', '60x60', 'S1', '优', '片', ?, ?, ?, ?, '总仓', '', '未入帐')",
                {goods_of(d, i), q, p, (q * p).rounded(2), dh});
        }
    }
    transaction.commit();
}

void BM_PostStockInDocuments(benchmark::State& state) {
    Folder folder;
    auto server = open_server(folder.path);
    server->create_empty("posting");
    auto connection = server->connect("posting");
    run_script(*connection, bench::kStockTables);
    run_script(*connection, kDocumentTables);
    store_documents(*connection);
    const kinds::DocumentKind& stock_in = *kinds::find_document_kind("进仓单");
    // The stock step alone: the bench's book has no voucher tables.
    documents::PostingSteps steps;
    steps.push_back(documents::stock_posting_step());
    for (auto _ : state) {
        for (int d = 0; d < kDocuments; ++d)
            documents::run_posting(*connection, stock_in, document_number(d), documents::PostingAction::Post, "", {},
                                   steps);
    }
    auto rows = connection->scalar("select count(*) from sptz").text();
    if (rows != std::to_string(kDocuments * kLinesPerDocument)) state.SkipWithError("ledger rows missing");
    state.SetItemsProcessed(state.iterations() * kDocuments * kLinesPerDocument);
}

// The same balance and ledger writes with moving averages kept in memory.
void BM_RawBalanceAndLedgerWrites(benchmark::State& state) {
    Folder folder;
    std::string file = folder.path + "/raw.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "pragma journal_mode=WAL; pragma synchronous=FULL;"
                 "create table spdamx (ck text, xh text, pp text, GG text, SH text, JB text, DW text, QCSL real,"
                 " QCDJ real, qcje real, xysl real, xydj real, xyje real, KCXX real, KCSX real, GYS text, BZ text,"
                 " sl1 real, je1 real, sl2 real, je2 real, rq text, flag text, id integer primary key autoincrement);"
                 "create table sptz (ck text, zy text, dh text, ydh text, xh text, sl real, dj real, je real,"
                 " jcsl real, JCDj real, jcje real, xh_id integer, cbdj real, frz integer,"
                 " id integer primary key autoincrement);"
                 "create index spdamx_goods on spdamx (xh, ck);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert_balance = nullptr;
    sqlite3_stmt* update_balance = nullptr;
    sqlite3_stmt* insert_ledger = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into spdamx (ck, xh, pp, GG, SH, JB, DW, KCXX, KCSX, GYS, BZ, QCSL, QCDJ, qcje, xysl,"
                       " xydj, xyje, sl1, je1, sl2, je2, rq) values ('总仓', ?, '恒远', '60x60', 'S1', '优', '片', 1,"
                       " 100, '恒远', '', 0, 0, 0, ?, ?, ?, ?, ?, 0, 0, '2024-03-01')",
                       -1, &insert_balance, nullptr);
    sqlite3_prepare_v2(db,
                       "update spdamx set xysl=?, xydj=?, xyje=?, sl1=?, je1=?, sl2=0, je2=0, rq='2024-03-01'"
                       " where id=?",
                       -1, &update_balance, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into sptz (ck, zy, dh, ydh, xh, sl, dj, je, jcsl, JCDj, jcje, xh_id, cbdj, frz)"
                       " values ('总仓', '入库蓝单', ?, '', ?, ?, ?, ?, 0, 0, 0, ?, null, 0)",
                       -1, &insert_ledger, nullptr);
    struct Balance {
        sqlite3_int64 id;
        double quantity, amount;
    };
    std::unordered_map<std::string, Balance> balances;
    int failures = 0;
    auto step = [&](sqlite3_stmt* stmt) {
        if (sqlite3_step(stmt) != SQLITE_DONE) ++failures;
        sqlite3_reset(stmt);
    };
    for (auto _ : state) {
        sqlite3_int64 line_id = 0;
        for (int d = 0; d < kDocuments; ++d) {
            std::string dh = document_number(d);
            sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
            for (int i = 0; i < kLinesPerDocument; ++i) {
                std::string goods = goods_of(d, i);
                double q = quantity_of(d, i);
                double p = price_of(d, i).to_double();
                double a = q * p;
                auto found = balances.find(goods);
                if (found == balances.end()) {
                    sqlite3_bind_text(insert_balance, 1, goods.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_bind_double(insert_balance, 2, q);
                    sqlite3_bind_double(insert_balance, 3, p);
                    sqlite3_bind_double(insert_balance, 4, a);
                    sqlite3_bind_double(insert_balance, 5, q);
                    sqlite3_bind_double(insert_balance, 6, a);
                    step(insert_balance);
                    balances[goods] = {sqlite3_last_insert_rowid(db), q, a};
                } else {
                    Balance& b = found->second;
                    b.quantity += q;
                    b.amount += a;
                    sqlite3_bind_double(update_balance, 1, b.quantity);
                    sqlite3_bind_double(update_balance, 2, b.amount / b.quantity);
                    sqlite3_bind_double(update_balance, 3, b.amount);
                    sqlite3_bind_double(update_balance, 4, b.quantity);
                    sqlite3_bind_double(update_balance, 5, b.amount);
                    sqlite3_bind_int64(update_balance, 6, b.id);
                    step(update_balance);
                }
                sqlite3_bind_text(insert_ledger, 1, dh.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(insert_ledger, 2, goods.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_double(insert_ledger, 3, q);
                sqlite3_bind_double(insert_ledger, 4, p);
                sqlite3_bind_double(insert_ledger, 5, a);
                sqlite3_bind_int64(insert_ledger, 6, ++line_id);
                step(insert_ledger);
            }
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(insert_balance);
    sqlite3_finalize(update_balance);
    sqlite3_finalize(insert_ledger);
    sqlite3_close(db);
    if (failures) state.SkipWithError("raw writes failed");
    state.SetItemsProcessed(state.iterations() * kDocuments * kLinesPerDocument);
}

}  // namespace

BENCHMARK(BM_PostStockInDocuments)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawBalanceAndLedgerWrites)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    return morvantis::bench::run_with_ratios(argc, argv, {{"BM_PostStockInDocuments", "BM_RawBalanceAndLedgerWrites"}});
}
