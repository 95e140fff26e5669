// The lookups that run while an operator types, in the small and the large
// book (see book_builder.h), on the embedded engine and on the server:
//   history_*            the cost and trade-history links of the purchase
//                        order, stock-in and stock-out windows, for LK01 (30
//                        lines in each lines table in both books) and its
//                        supplier G0001 or customer K0001
//   stock_out_price      the sale price a stock-out line starts with when its
//                        goods code is typed: the customer's latest sale of it
//   goods_by_code        the goods record a typed goods code fills the line from
//   customer_by_code, supplier_by_code  a typed partner code completed
//   customer_by_partial_code  the same when the typed text is only part of a code
//   customer_pick_list, supplier_pick_list  the partner pick lists opened
//   goods_pick_list      the goods pick list of the opening stock opened
//   document_by_number   a stock-out loaded: its header and its lines
//   previous_document, next_document  the arrows of the document windows
// Each lookup returns the same rows in both books. The closing ratios are
// large book / small book for each lookup and engine; a lookup that reads
// through an index costs about the same in both. At the end the engines'
// plans of the large book are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "book_builder.h"
#include "documents/trade/sale_price.h"
#include "documents/trade/windows/trade_history.h"
#include "forms/records/document_navigation.h"
#include "forms/goods_fill.h"
#include "metadata/line_procedure.h"
#include "metadata/gridoption.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

// --- The system's calls, in one place ---

const std::string kDocument = bench_document_number(kBenchDocuments / 2);

struct Statement {
    std::string sql;
    db::Params params;
};

Statement history(db::Connection&, documents::TradeHistory which, const char* partner) {
    auto query = documents::trade_history_query(which, std::string(kLookupGoods),
                                                partner ? std::optional<std::string>(partner) : std::nullopt);
    return {query->sql, query->params};
}

// The completion of a typed partner code: the field's lookup select with "=?".
Statement partner_by_code(db::Connection& c, const char* header_table, const char* column, const char* typed) {
    const metadata::GridOptionRow* row = nullptr;
    metadata::Layout layout = metadata::Layout::load(c, header_table);
    row = layout.find_by_column(column);
    return {row->xzfieldname1 + "=?", {std::string(typed)}};
}
Statement partner_by_partial_code(db::Connection& c, const char* header_table, const char* column, const char* typed) {
    Statement exact = partner_by_code(c, header_table, column, typed);
    return {exact.sql.substr(0, exact.sql.size() - 2) + " LIKE ?", {"%" + std::string(typed) + "%"}};
}
Statement pick_list(db::Connection& c, const char* header_table, const char* column) {
    metadata::Layout layout = metadata::Layout::load(c, header_table);
    return {layout.find_by_column(column)->xzfieldname, {}};
}

using Lookup = std::function<void(db::Connection&)>;

void run_statement(db::Connection& c, const Statement& s) { benchmark::DoNotOptimize(c.query(s.sql, s.params)); }
// A list opened as the windows' data controls open it: a select from one
// table gets its hidden key, so it reads its first page only.
void run_first_page(db::Connection& c, const Statement& s) {
    ui::DataControl rows;
    rows.set_connection(c);
    rows.set_record_source(s.sql, s.params);
    rows.refresh();
    benchmark::DoNotOptimize(rows.recordset().fetched_count());
}

struct LookupCase {
    const char* name;
    Lookup run;
    // The statement whose plan is printed; empty when the call builds its own.
    std::function<Statement(db::Connection&)> statement;
};

std::vector<LookupCase> lookup_cases() {
    using documents::TradeHistory;
    std::vector<LookupCase> cases;
    auto add_history = [&](const char* name, TradeHistory which, const char* partner) {
        auto statement = [which, partner](db::Connection& c) { return history(c, which, partner); };
        cases.push_back({name, [statement](db::Connection& c) { run_statement(c, statement(c)); }, statement});
    };
    add_history("history_cost", TradeHistory::Cost, nullptr);
    add_history("history_goods_purchases", TradeHistory::GoodsPurchases, nullptr);
    add_history("history_supplier_purchases", TradeHistory::SupplierPurchases, kLookupSupplier);
    add_history("history_goods_receipts", TradeHistory::GoodsReceipts, nullptr);
    add_history("history_supplier_receipts", TradeHistory::SupplierReceipts, kLookupSupplier);
    add_history("history_goods_issues", TradeHistory::GoodsIssues, nullptr);
    add_history("history_customer_issues", TradeHistory::CustomerIssues, kLookupCustomer);

    cases.push_back({"stock_out_price",
                     [](db::Connection& c) {
                         benchmark::DoNotOptimize(documents::default_stockout_price(c, "出仓单", kLookupCustomer, "正常出库",
                                                                                kWarehouse, kLookupGoods));
                     },
                     [](db::Connection&) {
                         return Statement{documents::latest_sale_select("select * from CCD2"),
                                          {kLookupCustomer, kLookupGoods}};
                     }});
    auto goods = [](db::Connection& c) {
        auto query = forms::goods_query(c, "addCCD2", "型号", {{"xh", forms::typed_code("lk01")}});
        return Statement{query->sql, query->params};
    };
    cases.push_back({"goods_by_code", [goods](db::Connection& c) { run_statement(c, goods(c)); }, goods});

    auto customer = [](db::Connection& c) { return partner_by_code(c, "CCD1", "khbm", kLookupCustomer); };
    auto supplier = [](db::Connection& c) { return partner_by_code(c, "JCD1", "gysbm", kLookupSupplier); };
    auto partial = [](db::Connection& c) { return partner_by_partial_code(c, "CCD1", "khbm", "0001"); };
    cases.push_back({"customer_by_code", [customer](db::Connection& c) { run_statement(c, customer(c)); }, customer});
    cases.push_back({"supplier_by_code", [supplier](db::Connection& c) { run_statement(c, supplier(c)); }, supplier});
    cases.push_back({"customer_by_partial_code",
                     [partial](db::Connection& c) {
                         // The exact completion misses first, then the rows containing the text are offered.
                         run_statement(c, partner_by_code(c, "CCD1", "khbm", "0001"));
                         run_statement(c, partial(c));
                     },
                     partial});
    auto customers = [](db::Connection& c) { return pick_list(c, "CCD1", "khbm"); };
    auto suppliers = [](db::Connection& c) { return pick_list(c, "JCD1", "gysbm"); };
    cases.push_back({"customer_pick_list", [customers](db::Connection& c) { run_first_page(c, customers(c)); }, customers});
    cases.push_back({"supplier_pick_list", [suppliers](db::Connection& c) { run_first_page(c, suppliers(c)); }, suppliers});
    auto goods_list = [](db::Connection& c) { return pick_list(c, "spdamx", "xh"); };
    cases.push_back({"goods_pick_list", [goods_list](db::Connection& c) { run_first_page(c, goods_list(c)); }, goods_list});

    auto header = [](db::Connection&) { return Statement{"select * from CCD1 where dh = ?", {kDocument}}; };
    auto lines = [](db::Connection& c) {
        auto procedure = metadata::generate_line_procedure(c, "addCCD2");
        return Statement{procedure->sql, {kDocument}};
    };
    cases.push_back({"document_by_number",
                     [header, lines](db::Connection& c) {
                         run_first_page(c, lines(c));
                         run_first_page(c, header(c));
                     },
                     lines});
    auto previous = [](db::Connection& c) {
        auto query = forms::neighbour_document_query(c, "CCD1", kDocument, true);
        return Statement{query.sql, query.params};
    };
    auto next = [](db::Connection& c) {
        auto query = forms::neighbour_document_query(c, "CCD1", kDocument, false);
        return Statement{query.sql, query.params};
    };
    cases.push_back({"previous_document", [previous](db::Connection& c) { run_statement(c, previous(c)); }, previous});
    cases.push_back({"next_document", [next](db::Connection& c) { run_statement(c, next(c)); }, next});
    return cases;
}

// --- The benchmarks ---

void run_lookup(benchmark::State& state, Lookup lookup, BookEngine engine, BookSize size) {
    Book* book = book_or_skip(state, engine, size);
    if (!book) return;
    db::Connection& c = book->connection();
    for (auto _ : state) {
        try {
            lookup(c);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

std::string plan_of(db::Connection& c, const Statement& s) {
    const bool server = c.engine() == db::Engine::PostgreSql;
    std::string text;
    for (auto& row : c.query((server ? "explain " : "explain query plan ") + s.sql, s.params).rows) {
        if (!text.empty()) text += " | ";
        text += row.back().text();
    }
    return text;
}

void print_plans(const std::vector<LookupCase>& cases) {
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        std::string why;
        Book* book = engine == BookEngine::Server && server_uri().empty() ? nullptr : Books::get(engine, BookSize::Large, why);
        if (!book) continue;
        for (auto& lookup : cases) {
            try {
                std::printf("plan %s/%s: %s\n", lookup.name, engine_name(engine),
                            plan_of(book->connection(), lookup.statement(book->connection())).c_str());
            } catch (const std::exception& e) {
                std::printf("plan %s/%s: %s\n", lookup.name, engine_name(engine), e.what());
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto cases = lookup_cases();
    std::vector<std::pair<std::string, std::string>> ratios;
    const BookEngine engines[] = {BookEngine::Embedded, BookEngine::Server};
    for (BookEngine engine : engines)
        for (BookSize size : {BookSize::Small, BookSize::Large})
            for (auto& lookup : cases)
                benchmark::RegisterBenchmark(book_case_name(lookup.name, engine, size).c_str(), run_lookup, lookup.run,
                                             engine, size)
                    ->Unit(benchmark::kMicrosecond);
    for (BookEngine engine : engines)
        for (auto& lookup : cases)
            ratios.emplace_back(book_case_name(lookup.name, engine, BookSize::Large),
                                book_case_name(lookup.name, engine, BookSize::Small));
    bool plans = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--plans") plans = true;
    int result = run_with_ratios(argc, argv, ratios);
    if (plans) print_plans(cases);
    print_engine_notes();
    Books::close();
    return result;
}
