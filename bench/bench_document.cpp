// The document framework on the embedded engine: saving a stock-in document
// of 20 lines (the header's defaults, the header record and the copy of the
// shared header fields into every line, in one transaction), and drawing
// 10 000 document numbers from the daily counters (each draw a transaction
// of its own, as every new document takes one).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "forms/records/document_header.h"
#include "kinds/document_kinds.h"
#include "forms/records/document_lines.h"
#include "forms/records/document_numbering.h"
#include "forms/rule_messages.h"
#include "metadata/gridoption.h"
#include "platform/db/backup_file.h"
#include "platform/db/server.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {

// Times two document operations on a throwaway database restored from the template. Each benchmark
// builds its own account set before its timing loop, so the restore and the document's preparation
// are not measured. The save benchmark fills a rule host that has no window from the table's
// layout and reads the header values from it. The folder is named after the process, so only one
// account set may be alive at a time.
struct AccountSet {
    AccountSet() {
        folder = (fs::temp_directory_path() / ("morvantis-bench-doc-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        server = db::open_server(folder);
        db::restore_database(*server, "acct", MORVANTIS_TEMPLATE_PATH, false);
        context.account_connection = server->connect("acct");
        context.work_date = CivilDate{2024, 3, 5};
        context.current_user = "张三";
    }
    ~AccountSet() {
        // Members are destroyed only after this body, so without the two resets the folder would
        // be deleted under an open database.
        context.account_connection.reset();
        server.reset();
        fs::remove_all(folder);
    }
    std::string folder;
    std::unique_ptr<db::Server> server;
    session::LoginContext context;
};

// The stock-in header's fields as a window holds them.
class HeaderFields final : public rules::RuleHost {
public:
    // A field's index is its position here; at() throws for an index outside the list.
    std::vector<std::pair<std::string, std::string>> fields;  // caption, text
    int field_count() const override { return static_cast<int>(fields.size()); }
    std::string field_text(int index) const override { return fields.at(index).second; }
    void set_field_text(int index, const std::string& text) override { fields.at(index).second = text; }
    std::string field_caption(int index) const override { return fields.at(index).first; }
    bool field_enabled(int index) const override { return true; }
    void set_field_enabled(int, bool) override {}
    bool field_visible(int) const override { return true; }
    void focus_field(int) override {}
    void show_pick_list(int, const std::string&, const std::string&, const db::Params&) override {}
};

void BM_SaveDocumentOf20Lines(benchmark::State& state) {
    AccountSet account;
    db::Connection& c = *account.context.account_connection;
    const kinds::DocumentKind& kind = *kinds::find_document_kind("进仓单");
    std::string number = forms::create_document(c, kind, account.context.work_date);
    // Adds 19 lines, A1 to A19, and counts on create_document for the first of the 20.
    for (int i = 1; i < 20; ++i) forms::insert_blank_line(c, kind, number, account.context.work_date, "A" + std::to_string(i));
    HeaderFields header;
    const metadata::Layout layout = metadata::Layout::load(c, "JCD1");
    for (auto& row : layout.rows()) {
        std::string text;
        // Tested before the field class, so the header keeps the drawn number whatever class its
        // column has.
        if (row.column() == "dh") text = number;
        else if (row.field_class() == metadata::FieldClass::Date) text = "2024-03-05";
        else if (row.field_class() == metadata::FieldClass::Number) text = "12.50";
        else text = row.caption() + "值";
        header.fields.emplace_back(row.gridcaption, text);
    }
    forms::HeaderValues values = forms::read_header_values(header);
    const rules::RuleContext context = forms::rule_context(account.context);
    // Every iteration saves the same values over the same document, so the table does not grow
    // between iterations.
    for (auto _ : state) forms::save_document(context, kind, values, number);
    state.SetItemsProcessed(state.iterations());
}

void BM_Draw10000Numbers(benchmark::State& state) {
    AccountSet account;
    db::Connection& c = *account.context.account_connection;
    const kinds::DocumentKind& kind = *kinds::find_document_kind("出仓单");
    int day = 1;
    for (auto _ : state) {
        // Gives each iteration a day of its own; stopping at 28 keeps the date valid in every
        // month. Day 1 is January 1, day 29 is February 1, and day 337 comes round to January 1
        // again.
        CivilDate date{2024, 1 + (day - 1) / 28 % 12, 1 + (day - 1) % 28};
        ++day;
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(forms::draw_document_number(c, kind, date));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

}  // namespace

BENCHMARK(BM_SaveDocumentOf20Lines)->Unit(benchmark::kMillisecond);
// Three iterations make 30000 draws, on January 1 to 3.
BENCHMARK(BM_Draw10000Numbers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
