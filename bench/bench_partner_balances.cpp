// The partner balances over books of documents, on each engine:
//   rebuild/<engine>/<n>       finance::arap::rebuild_partner_balances over a
//                              book of n documents (stock-in and stock-out
//                              headers, payments, receipts, current-account
//                              expenses of 500 suppliers and 2 000
//                              customers, with their opening rows): both
//                              statistics dropped, made and filled, one
//                              transaction
//   sum/<engine>/<n>           the one query that sums the same documents
//                              into each partner's balance
//   detail/<engine>/<n>        finance::arap::build_partner_detail of the
//                              supplier G0000, whose 31 rows are the same in
//                              every book
//   partner_sum/<engine>/<n>   the one query that sums G0000's documents
//                              into its balance
// The rebuild runs over 10 000 and 100 000 documents, the detail in books of
// 10 000 and 1 000 000. Each side must end on the same total as its query.
// The closing ratios: rebuild / sum and detail / partner_sum for each engine
// and size, and the detail in the large book over the detail in the small
// one (flat: it reads one partner's rows by their index). The server is
// MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI; without one its runs are
// left out.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "finance/arap/partner_balances.h"
#include "finance/arap/partner_detail.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kRepetitions = 5;
constexpr int kSuppliers = 500;
constexpr int kCustomers = 2000;
const std::string kDetailPartner = "G0000";

// Writes rows in chunks of multi-row inserts; flush() writes the last chunk.
class ChunkedWriter {
public:
    ChunkedWriter(db::Connection& c, std::string table, std::vector<std::string> columns)
        : c_(c), table_(std::move(table)), columns_(std::move(columns)) {}
    void add(db::Row row) {
        rows_.push_back(std::move(row));
        if (rows_.size() == 1000) flush();
    }
    void flush() {
        if (!rows_.empty()) c_.insert_rows(table_, columns_, std::move(rows_));
        rows_.clear();
    }

private:
    db::Connection& c_;
    std::string table_;
    std::vector<std::string> columns_;
    std::vector<db::Row> rows_;
};

std::string code(const char* prefix, int n) {
    std::string digits = std::to_string(10000 + n);
    return prefix + digits.substr(1);
}

// n documents in ten shares: three stock-in (one in ten of them a return, one
// in seven unposted), three stock-out (likewise), a payment, a receipt and a
// current-account expense of each side; every amount whole, so that every
// total is exact on both engines. Plus the detail partner's own 30.
void write_book(db::Connection& c, int documents) {
    db::Transaction transaction(c);
    {
        ChunkedWriter qcyf(c, "qcyf", {"gysbm", "gysmc", "je"});
        for (int i = 1; i <= kSuppliers; ++i) qcyf.add({code("G", i), "供应商" + std::to_string(i), Decimal(i % 97)});
        qcyf.add({kDetailPartner, "对账供应商", Decimal(100)});
        ChunkedWriter qcys(c, "qcys", {"khbm", "khmc", "je"});
        for (int i = 1; i <= kCustomers; ++i) qcys.add({code("K", i), "客户" + std::to_string(i), Decimal(i % 89)});
        qcyf.flush();
        qcys.flush();
    }
    const std::vector<std::string> stock{"dh", "gysbm", "gysmc", "djlx", "jhxs", "rzzt", "zje", "fkje"};
    const std::vector<std::string> stock_out{"dh", "khbm", "khmc", "djlx", "jhxs", "rzzt", "zje", "fkje"};
    const std::vector<std::string> payment{"dh", "gysbm", "gysmc", "jsfs", "je"};
    const std::vector<std::string> receipt{"dh", "khbm", "khmc", "jsfs", "je"};
    const std::vector<std::string> expense{"dh", "gysbm", "gysmc", "zje"};
    const std::vector<std::string> customer_expense{"dh", "khbm", "khmc", "zje"};
    const char* kPaymentKinds[] = {"现金", "银行存款", "现金冲欠款", "返利冲欠款", "冲返利"};
    const char* kReceiptKinds[] = {"现金", "冲应收款", "现金冲返利", "现金冲欠款", "银行冲返利"};
    {
        ChunkedWriter jcd1(c, "JCD1", stock), ccd1(c, "CCD1", stock_out), fkd(c, "fkd", payment),
            skd(c, "skd", receipt), wlfy1(c, "WLFY1", expense), wlfykh1(c, "WLFYkh1", customer_expense);
        for (int i = 0; i < documents; ++i) {
            const std::string dh = "D" + std::to_string(100000000 + i);
            const int share = i % 10;
            const std::string supplier = code("G", 1 + i % kSuppliers), customer = code("K", 1 + i % kCustomers);
            const bool is_return = i % 100 < 10;
            const std::string state = i % 7 == 0 ? "未入帐" : "已入帐";
            const Decimal amount(100 + i % 900);
            if (share < 3)
                jcd1.add({dh, supplier, "供应商", is_return ? "退货单" : "入库单", "正常入库", state,
                          is_return ? -amount : amount, Decimal(i % 50)});
            else if (share < 6)
                ccd1.add({dh, customer, "客户", is_return ? "退货单" : "出仓单", "正常出库", state,
                          is_return ? -amount : amount, Decimal(i % 50)});
            else if (share == 6)
                fkd.add({dh, supplier, "供应商", std::string(kPaymentKinds[i % 5]), amount});
            else if (share == 7)
                skd.add({dh, customer, "客户", std::string(kReceiptKinds[i % 5]), amount});
            else if (share == 8)
                wlfy1.add({dh, supplier, "供应商", amount});
            else
                wlfykh1.add({dh, customer, "客户", amount});
        }
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            jcd1.add({"Z0" + n, kDetailPartner, "对账供应商", "入库单", "正常入库", "已入帐", Decimal(50 + i),
                      Decimal(i)});
            fkd.add({"Z1" + n, kDetailPartner, "对账供应商", "现金", Decimal(5)});
            wlfy1.add({"Z2" + n, kDetailPartner, "对账供应商", Decimal(3)});
        }
        for (auto* writer : {&jcd1, &ccd1, &fkd, &skd, &wlfy1, &wlfykh1}) writer->flush();
    }
    transaction.commit();
}

using BookKey = std::pair<BookEngine, int>;

CopiedBook* book_of(BookEngine engine, int documents, std::string& why) {
    return made_once<CopiedBook>(
        BookKey{engine, documents},
        [&] {
            auto book = std::make_unique<CopiedBook>(engine, "partners" + std::to_string(documents),
                                                     [documents](db::Connection& c) { write_book(c, documents); });
            book->make_copy();
            return book;
        },
        why);
}

// One side's balance of every counted document, as the statistics count them.
std::string side_terms(const char* opening, const char* stock, const char* form, const char* delivery,
                       const char* money, const char* settling, const char* offsetting, const char* expense,
                       const char* code) {
    const std::string c(code);
    return "select " + c + " as code, je as x from " + opening + " union all select " + c +
           ", coalesce(zje,0)-coalesce(fkje,0) from " + stock + " where jhxs='" + form +
           "' and rzzt='已入帐' and djlx in ('" + delivery + "','退货单') union all select " + c + ", -je from " +
           money + " where jsfs in (" + settling + "," + offsetting + ") union all select " + c + ", zje from " +
           expense;
}

const std::string kSupplierTerms = side_terms("qcyf", "JCD1", "正常入库", "入库单", "fkd",
                                              "'现金','银行存款','坏帐','冲应付款'",
                                              "'现金冲欠款','银行冲返利','返利冲欠款'", "WLFY1", "gysbm");
const std::string kCustomerTerms = side_terms("qcys", "CCD1", "正常出库", "出仓单", "skd",
                                              "'现金','银行存款','坏帐','冲应收款'",
                                              "'现金冲返利','银行冲返利','返利冲欠款'", "WLFYkh1", "khbm");

// Every partner's balance in one grouped query.
const std::string kSumQuery = "select side, code, sum(x) from (select 1 as side, t.* from (" + kSupplierTerms +
                              ") t union all select 2, u.* from (" + kCustomerTerms +
                              ") u) b group by side, code";

// The detail partner's balance in one query.
const std::string kPartnerSumQuery =
    "select sum(x) from (select je as x from qcyf where gysbm=? union all select coalesce(zje,0)-coalesce(fkje,0) "
    "from JCD1 where gysbm=? and jhxs='正常入库' and rzzt='已入帐' and djlx in ('入库单','退货单') union all "
    "select -je from fkd where gysbm=? and jsfs in ('现金','银行存款','坏帐','冲应付款','现金冲欠款','银行冲返利',"
    "'返利冲欠款') union all select zje from WLFY1 where gysbm=?) t";

// Fails the run when the other side ended on another total for this book.
void check_total(benchmark::State& state, const std::string& side, const std::string& what, const BookKey& key,
                 const std::string& total) {
    static std::map<std::pair<std::string, BookKey>, std::map<std::string, std::string>> by_book;
    auto& totals = by_book[{what, key}];
    totals[side] = total;
    for (auto& [other_side, other] : totals)
        if (other != total) {
            state.SkipWithError(("the total differs from " + other_side + "'s: " + total + " / " + other).c_str());
            return;
        }
}

enum class Case { Rebuild, Sum, Detail, PartnerSum };

const char* case_word(Case c) {
    switch (c) {
    case Case::Rebuild: return "rebuild";
    case Case::Sum: return "sum";
    case Case::Detail: return "detail";
    case Case::PartnerSum: return "partner_sum";
    }
    return "";
}

std::string run_once(db::Connection& c, Case what) {
    Decimal total;
    switch (what) {
    case Case::Rebuild:
        finance::arap::rebuild_partner_balances(c);
        break;
    case Case::Sum:
        for (const db::Row& row : c.query(kSumQuery).rows) total += row[2].decimal_or_zero();
        return total.fixed(2);
    case Case::Detail:
        finance::arap::build_partner_detail(c, finance::arap::PartnerSide::Supplier, kDetailPartner);
        break;
    case Case::PartnerSum:
        return c.scalar(kPartnerSumQuery, {kDetailPartner, kDetailPartner, kDetailPartner, kDetailPartner})
            .decimal_or_zero()
            .fixed(2);
    }
    return {};
}

// What the service left, outside the clock: the statistics' balances, or
// the detail's last.
std::string service_total(db::Connection& c, Case what) {
    if (what == Case::Detail)
        return c.scalar("select ye from yfkmx order by ID desc limit 1").decimal_or_zero().fixed(2);
    return (c.scalar("select sum(ye) from yfktj").decimal_or_zero() +
            c.scalar("select sum(ye) from ysktj").decimal_or_zero())
        .fixed(2);
}

void run_side(benchmark::State& state, BookEngine engine, int documents, Case what) {
    std::string why;
    CopiedBook* book = book_of(engine, documents, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::string total;
    try {
        auto connection = book->connect();
        for (auto _ : state) {
            total = run_once(*connection, what);
            if (what == Case::Rebuild || what == Case::Detail) {
                state.PauseTiming();
                total = service_total(*connection, what);
                state.ResumeTiming();
            }
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const bool whole = what == Case::Rebuild || what == Case::Sum;
    check_total(state, case_word(what), whole ? "whole" : "partner", {engine, documents}, total);
    state.SetItemsProcessed(state.iterations() * (whole ? documents : 31));
}

std::string case_name(Case what, BookEngine engine, int documents) {
    return std::string(case_word(what)) + "/" + engine_name(engine) + "/" + std::to_string(documents);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    auto add = [](Case what, BookEngine engine, int documents) {
        benchmark::RegisterBenchmark(case_name(what, engine, documents).c_str(), run_side, engine, documents, what)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(kRepetitions)
            ->DisplayAggregatesOnly(true);
    };
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (int documents : {10000, 100000}) {
            add(Case::Rebuild, engine, documents);
            add(Case::Sum, engine, documents);
            ratios.emplace_back(case_name(Case::Rebuild, engine, documents), case_name(Case::Sum, engine, documents));
        }
        for (int documents : {10000, 1000000}) {
            add(Case::Detail, engine, documents);
            add(Case::PartnerSum, engine, documents);
            ratios.emplace_back(case_name(Case::Detail, engine, documents),
                                case_name(Case::PartnerSum, engine, documents));
        }
        ratios.emplace_back(case_name(Case::Detail, engine, 1000000), case_name(Case::Detail, engine, 10000));
    }
    return run_with_ratios(argc, argv, ratios, true);
}
