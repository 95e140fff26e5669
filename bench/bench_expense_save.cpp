// Saving an expense claim as its window does: a claim of 10 lines, two of
// them on 差旅费 (551002, monthly limit 500, so the limit cuts), saved through
// finance::store_expense_document (the header into the lines, the monthly
// limit of each line's account, the totals, the voucher drop, the header
// record and the copy into the lines, one transaction), on each engine:
//   small_book/<engine>  the template with the claim alone
//   large_book/<engine>  the same beside five years of earlier claims:
//                        50 000 claims of 20 lines, 1 000 000 lines over the
//                        expense accounts
// A book is built once per engine and size and copied for each run before
// the clock starts. The month's total of an account is read by a range of
// dates over the index on (km_code, rq), so the earlier years stay unread:
// the closing ratios large / small on each engine should stay near 1. Both
// books must end on the same figures. The server is MORVANTIS_BENCH_PG_URI
// or MORVANTIS_TEST_PG_URI; without one its runs are left out.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "book_builder.h"
#include "finance/documents/expense_save.h"
#include "forms/records/header_values.h"
#include "kinds/document_kinds.h"
#include "metadata/gridoption.h"
#include "ratio_reporter.h"
#include "rules/rule_outcome.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kEarlierClaims = 50000;
constexpr int kLinesPerEarlierClaim = 20;
constexpr int kClaimLines = 10;
constexpr int kRepetitions = 7;
constexpr const char* kClaim = "20240315001";
const char* const kAccounts[] = {"551001", "551002", "551003", "551004", "551005", "551006", "551007", "551009"};

// The claim the benchmark saves, with a March line of 300 on 551002 before it.
void write_claim(db::Connection& c) {
    c.execute("update km_code1 set kmsx = 500 where CCODE = '551002'");
    c.insert_rows("BXD1", {"dh", "rq", "ZZCODE", "ZZNAME", "zje", "PZZT"},
                  {{std::string("20240302001"), "2024-03-02", "101", "现金", Decimal(300), "未转入"},
                   {std::string(kClaim), "2024-03-15", "101", "现金", Decimal(0), "未转入"}});
    std::vector<db::Row> lines{{"551002", "差旅费", Decimal(300), "20240302001", "2024-03-02", "未转入"}};
    for (int l = 0; l < kClaimLines; ++l) {
        const char* account = l < 2 ? "551002" : kAccounts[l % 8];
        lines.push_back({account, "", Decimal::from_units(12000 + l * 100, 2), kClaim, db::Value(), db::Value()});
    }
    c.insert_rows("BXD2", {"km_code", "km_name", "je", "dh", "rq", "PZZT"}, std::move(lines));
}

// Five years of claims before the claim's year, each of 20 lines.
void write_earlier_claims(db::Connection& c) {
    std::vector<db::Row> headers, lines;
    auto flush = [&] {
        if (!lines.empty()) c.insert_rows("BXD2", {"km_code", "km_name", "je", "dh", "rq", "PZZT"}, std::move(lines));
        if (!headers.empty()) c.insert_rows("BXD1", {"dh", "rq", "ZZCODE", "ZZNAME", "zje", "PZZT"}, std::move(headers));
        lines.clear();
        headers.clear();
    };
    for (int d = 0; d < kEarlierClaims; ++d) {
        const int year = 2019 + d % 5, month = 1 + (d / 5) % 12, day = 1 + (d / 60) % 28;
        char date[11], number[20];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
        std::snprintf(number, sizeof number, "%04d%02d%02d%05d", year, month, day, d);
        Decimal total;
        for (int l = 0; l < kLinesPerEarlierClaim; ++l) {
            const Decimal amount = Decimal::from_units(1000 + (d + l) % 5000, 2);
            total += amount;
            lines.push_back({kAccounts[(d + l) % 8], "", amount, std::string(number), std::string(date), "未转入"});
        }
        headers.push_back({std::string(number), std::string(date), "101", "现金", total, "未转入"});
        if (headers.size() == 500) flush();
    }
    flush();
}

void fill(db::Connection& c, BookSize size) {
    db::Transaction transaction(c);
    if (size == BookSize::Large) write_earlier_claims(c);
    write_claim(c);
    transaction.commit();
}

CopiedBook* book_of(BookEngine engine, BookSize size, std::string& why) {
    return made_once<CopiedBook>(
        std::make_pair(engine, size),
        [&] {
            return std::make_unique<CopiedBook>(engine, std::string("expense_") + size_name(size),
                                                [size](db::Connection& c) { fill(c, size); });
        },
        why);
}

// The claim's header as its window shows it.
forms::HeaderValues claim_header(db::Connection& c) {
    const std::map<std::string, std::string> texts{{"dh", kClaim},   {"rq", "2024-03-15"}, {"ZZCODE", "101"},
                                                   {"ZZNAME", "现金"}, {"zje", "0.00"},     {"PZZT", "未转入"}};
    metadata::Layout layout = metadata::Layout::load(c, "BXD1");
    forms::HeaderValues header;
    for (const metadata::GridOptionRow* row : layout.shown()) {
        auto text = texts.find(row->fieldname);
        header.push_back({row->gridcaption, text == texts.end() ? "" : text->second, true, !row->appreadonly});
    }
    return header;
}

// What a run ends on: the claim's lines and total.
std::string figures_of(db::Connection& c) {
    std::string figures;
    for (const db::Row& row : c.query("select km_code, je, rq from BXD2 where dh = ? order by ID", {kClaim}).rows)
        figures += row[0].text() + " " + row[1].decimal_or_zero().fixed(2) + " " + row[2].text().substr(0, 10) + " | ";
    return figures + c.scalar("select zje from BXD1 where dh = ?", {kClaim}).decimal_or_zero().fixed(2);
}

void check_figures(benchmark::State& state, BookEngine engine, BookSize size, const std::string& figures) {
    static std::map<std::pair<BookEngine, BookSize>, std::string> by_book;
    by_book[{engine, size}] = figures;
    for (auto& [key, other] : by_book)
        if (key.first == engine && other != figures) {
            state.SkipWithError(("the books end on other figures: " + figures + " / " + other).c_str());
            return;
        }
}

void save_claim(benchmark::State& state, BookEngine engine, BookSize size) {
    std::string why;
    CopiedBook* book = book_of(engine, size, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    const kinds::DocumentKind& kind = *kinds::find_document_kind("报销单");
    std::string figures;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            book->make_copy();
            if (engine == BookEngine::Server) book->connect()->execute("vacuum analyze");
            auto connection = book->connect();
            forms::HeaderValues header = claim_header(*connection);
            rules::RuleContext context{connection.get(), CivilDate{2024, 3, 15}, "张三"};
            state.ResumeTiming();
            auto result = finance::store_expense_document(context, kind, header, true, kClaim, CivilDate{2024, 3, 15});
            state.PauseTiming();
            if (result.limit_notices.size() != 1) throw std::runtime_error("the limit did not cut once");
            figures = figures_of(*connection);
            connection.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    check_figures(state, engine, size, figures);
}

std::string case_name(BookEngine engine, BookSize size) { return book_case_name("save_claim", engine, size); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (BookSize size : {BookSize::Small, BookSize::Large})
            benchmark::RegisterBenchmark(case_name(engine, size).c_str(), save_claim, engine, size)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(kRepetitions)
                ->DisplayAggregatesOnly(true);
        ratios.emplace_back(case_name(engine, BookSize::Large), case_name(engine, BookSize::Small));
    }
    return run_with_ratios(argc, argv, ratios, true);
}
