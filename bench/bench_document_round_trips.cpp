// A clerk's stock-out (出仓单) in the real window, offscreen, as the keyboard
// takes it: the login on a new account set, the window opened from its menu
// entry, 新增, the header typed (客户编码 with Enter, 仓库, 部门, 业务员), five
// lines typed cell by cell with Enter (the last cell's Enter asks for the
// next line: 是), 存盘, 入帐 (its save, its question 是, the posting), then a
// second document the same way in the same session, ← and → between the
// two, and the window closed and opened again; then in the same session a
// 2-line 进仓单, 调拨单 and 破损单 each from its window's opening to its
// 入帐; 查询 of the stock-out's lines and its run; a 付款单 added through the
// register's add window. Printed per step, on the server and on the
// embedded engine:
//   round trips   the answers the window's connection waited for on the
//                 server (PgConnection::round_trips)
//   time          the step's time as measured here, server on this machine
//   waiting       the round trips times 20 ms: what a branch office's link
//                 to the server adds
//   at 20 ms      the step's time with every round trip held 20 ms longer,
//                 as that link would (the connection's round-trip watch
//                 sleeps), in a run of its own
// and in all: the first and the second 5-line document from 新增 to 入帐.
// Each run is on a new account set made from the template. The server is
// MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI; without one its figures
// are left out. Every step's messages are checked against what a clerk sees
// (the run stops on a failure message).
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_common.h"
#include "documents/posting/posted_tables.h"
#include "finance/registers/windows/payment_register_window.h"
#include "forms/add_modify_window.h"
#include "kinds/document_kinds.h"
#include "metadata/template_upgrade.h"
#include "orvexa/program_windows.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/server.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/messages.h"
#include "queries/windows/query_window.h"
#include "session/login_context.h"
#include "session/users/account_users.h"
#include "session/window_catalog.h"
#include "support/windows/demo_login.h"
#include "support/windows/document_walk.h"
#include "support/windows/menu_entries.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {

constexpr int kDelayMs = 20;
constexpr int kLines = 5;

struct Step {
    std::string name;
    int document = 0;  // of the first or second document's path from 新增 to 入帐; 0 for none
    std::int64_t trips = 0;
    double ms = 0;
};

// The account set of one run: made from the template, the base data a
// stock-out needs (a customer, a warehouse, a department, a salesman, five
// goods with stock).
class AccountSet {
public:
    AccountSet(db::Engine engine, const std::string& uri) {
        static int made = 0;
        name_ = "bench_rt_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        if (engine == db::Engine::PostgreSql) {
            server_ = db::open_server(uri);
        } else {
            folder_ = (fs::temp_directory_path() / ("morvantis-bench-rt-" + std::to_string(::getpid()))).string();
            fs::create_directories(folder_);
            server_ = db::open_server(folder_);
        }
        db::restore_database(*server_, name_, MORVANTIS_TEMPLATE_PATH, true);
        auto c = server_->connect(name_);
        c->execute("insert into ckda (ckbm, CKMC) values ('01', '一号库')");
        c->execute("insert into ckda (ckbm, CKMC) values ('02', '二号库')");
        c->execute("insert into gysda (gysbm, gysmc, dq) values ('G01', '华南陶瓷', '广州')");
        c->execute("insert into bmda (bmbm, BMMC) values ('01', '零售部')");
        c->execute("insert into khda (lb, khbm, khmc, dq) values ('门市', 'K01', '东方建材', '深圳')");
        c->execute("insert into ygda (yggh, ygxm) values ('001', '张三')");
        for (int i = 0; i < kLines; ++i) {
            const std::string model = "A10" + std::to_string(i);
            c->execute("insert into spda (xh, pp, gg, jb, sh, dw, sj, sj1) values (?, '东鹏', '600x600', 'A', '米白', "
                       "'片', 12, 10)",
                       {model});
            c->execute("insert into spdamx (ck, xh, pp, xysl, xydj, xyje, sl1, je1, sl2, je2) values "
                       "('一号库', ?, '东鹏', 1000, 8, 8000, 0, 0, 0, 0)",
                       {model});
        }
    }
    ~AccountSet() {
        try {
            server_->drop(name_);
        } catch (...) {
        }
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    std::unique_ptr<db::Connection> connect() { return server_->connect(name_); }

private:
    std::string name_;
    std::string folder_;
    std::unique_ptr<db::Server> server_;
};

// One run of the walk on a new account set; the steps it measured. False
// with `failure` when a step showed a failure.
bool walk(db::Engine engine, const std::string& uri, int delay_ms, std::vector<Step>& steps, std::string& failure) {
    AccountSet account(engine, uri);
    session::LoginContext context;
    context.account_connection = account.connect();
    testing::log_in_as_demo_administrator(context);
    auto* server = dynamic_cast<db::PgConnection*>(context.account_connection.get());
    if (server && delay_ms > 0)
        server->watch_round_trips(
            [delay_ms](std::string_view) { std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms)); });
    if (server && std::getenv("MORVANTIS_BENCH_TRACE"))
        server->watch_round_trips([delay_ms](std::string_view sql) {
            std::printf("    | %.*s\n", static_cast<int>(std::min<std::size_t>(sql.size(), 160)), sql.data());
            if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        });
    ui::ScopedScriptedMessages messages;
    session::WindowCatalog catalog(context);
    orvexa::register_program_windows(catalog);
    testing::DocumentWalk clerk(catalog, messages.service);

    int document = 0;
    auto step = [&](const std::string& name, const std::function<void()>& action) {
        if (!failure.empty()) return;
        if (std::getenv("MORVANTIS_BENCH_TRACE")) std::printf("  %s\n", name.c_str());
        messages->clear();
        const std::int64_t before = server ? server->round_trips() : 0;
        const auto start = std::chrono::steady_clock::now();
        action();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        steps.push_back({name, document, server ? server->round_trips() - before : 0, ms});
        for (const std::string& text : messages->texts())
            if (text.find("失败") != std::string::npos || text.find("不能") != std::string::npos ||
                text.find("错误") != std::string::npos)
                failure = name + ": " + text;
    };

    db::Connection& c = *context.account_connection;
    step("login (the account set's first)", [&] {
        session::copy_login_rights(c, context.current_user, "");
        metadata::add_tables_added_to_template(c, MORVANTIS_TEMPLATE_PATH);
        metadata::add_columns_added_to_template(c);
        metadata::mend_lookups_corrected_in_template(c, MORVANTIS_TEMPLATE_PATH);
        documents::keep_room_in_posted_tables(c);
        c.query("select gsmc from company order by ID");
    });
    const kinds::DocumentKind& kind = *kinds::find_document_kind("出仓单");
    step("open 出仓单", [&] {
        if (!clerk.open(kind)) failure = "the window did not open";
    });
    if (!failure.empty()) return false;

    for (document = 1; document <= 2; ++document) {
        const std::string of = document == 1 ? "" : " (2nd)";
        step("新增 → 否" + of, [&] { clerk.new_document(); });
        step("客户编码 K01, Enter" + of,
             [&] { clerk.type_header_field("客户编码", "K01", testing::DocumentWalk::Ending::Enter); });
        step("仓库 一号库" + of,
             [&] { clerk.type_header_field("仓库", "一号库", testing::DocumentWalk::Ending::None); });
        step("部门 零售部" + of,
             [&] { clerk.type_header_field("部门", "零售部", testing::DocumentWalk::Ending::None); });
        step("业务员 张三" + of,
             [&] { clerk.type_header_field("业务员", "张三", testing::DocumentWalk::Ending::None); });
        for (int line = 0; line < kLines; ++line) {
            const std::string code = "a10" + std::to_string(line);
            const bool last = line + 1 == kLines;
            const std::string name = "line " + std::to_string(line + 1);
            if (document == 1 && line == 1) {
                // One line cell by cell.
                step(name + ": 型号, Enter", [&] { clerk.type_code(line, code); });
                step(name + ": 数量 13", [&] { clerk.type_cell("13", testing::DocumentWalk::CellEnding::Enter); });
                step(name + ": 单价 12.5", [&] { clerk.type_cell("12.5", testing::DocumentWalk::CellEnding::Enter); });
                step(name + ": 金额", [&] { clerk.type_cell("162.5", testing::DocumentWalk::CellEnding::Enter); });
                step(name + ": 计价方式", [&] { clerk.type_cell("0", testing::DocumentWalk::CellEnding::Enter); });
                step(name + ": 备注, Enter → 是",
                     [&] { clerk.type_cell("ok", testing::DocumentWalk::CellEnding::EnterNewLine); });
                continue;
            }
            step(name + of, [&] { clerk.type_line(line, code, {"13", "12.5", "162.5", "0", "ok"}, last); });
        }
        step("存盘" + of, [&] { clerk.save(); });
        step("入帐 → 是" + of, [&] { clerk.post(); });
    }
    document = 0;
    step("← (to the 1st)", [&] { clerk.previous(); });
    step("→ (to the 2nd)", [&] { clerk.next(); });
    clerk.close();
    step("open 出仓单 again (closed)", [&] {
        if (!clerk.open(kind)) failure = "the window did not open again";
    });
    clerk.close();

    // The other windows of the framework in the same session: a 2-line
    // document each, its header typed, each line's code, 数量 and 单价,
    // the next line by 新增 → 是; 存盘, 入帐, ←.
    struct Other {
        const char* kind;
        std::vector<std::pair<const char*, const char*>> header;
    };
    const Other others[] = {{"进仓单", {{"供应商编码", "G01"}, {"仓库", "一号库"}}},
                            {"调拨单", {{"调出库", "一号库"}, {"调入库", "二号库"}}},
                            {"破损单", {{"仓库", "一号库"}}}};
    for (const Other& other : others) {
        const kinds::DocumentKind& other_kind = *kinds::find_document_kind(other.kind);
        const std::string name = other.kind;
        step("open " + name, [&] {
            if (!clerk.open(other_kind)) failure = "the window did not open";
        });
        if (!failure.empty()) return false;
        step(name + ": 新增 → 否", [&] { clerk.new_document(); });
        step(name + ": header", [&] {
            for (auto& [caption, text] : other.header)
                clerk.type_header_field(caption, text, testing::DocumentWalk::Ending::None);
        });
        for (int line = 0; line < 2; ++line) {
            if (line > 0) step(name + ": 新增 → 是", [&] { clerk.new_line(); });
            step(name + ": line " + std::to_string(line + 1), [&] {
                clerk.type_code(line, "a10" + std::to_string(line));
                clerk.type_cell("2", testing::DocumentWalk::CellEnding::Enter);
                clerk.type_cell("3", testing::DocumentWalk::CellEnding::Tab);
            });
        }
        step(name + ": 存盘", [&] { clerk.save(); });
        step(name + ": 入帐 → 是", [&] { clerk.post(); });
        step(name + ": ←", [&] { clerk.previous(); });
        clerk.close();
    }

    // 查询 of the stock-out's lines from its window, and its run.
    if (!clerk.open(kind)) failure = "the window did not open";
    queries::QueryWindow* query = nullptr;
    step("查询 出仓单: open", [&] {
        query = queries::open_query_window(catalog, &clerk.window(), "CCD2", "1", clerk.window().document_title());
        if (!query) failure = "查询 did not open";
    });
    step("查询 出仓单: run", [&] {
        if (query && !query->run_query()) failure = "查询 did not run";
    });
    if (query) query->close();
    clerk.close();

    // A 付款单 added through its add window from the register's list.
    finance::PaymentRegisterWindow* payments = nullptr;
    step("付款单: open the register", [&] {
        const shell::MenuEntry* entry = testing::find_menu_entry("FKD");
        if (entry && catalog.run_function(entry->right, entry->window, entry->modal))
            payments = dynamic_cast<finance::PaymentRegisterWindow*>(catalog.registry().find(entry->window));
        if (!payments) failure = "the register did not open";
    });
    if (payments) {
        auto add = std::make_unique<forms::AddModifyWindow>(context, forms::AddModifyMode::Add, *payments, "fkd");
        step("付款单: open the add window", [&] {
            if (!add->load()) failure = "the add window did not open";
        });
        step("付款单: save", [&] {
            add->Text1()[0]->setText("D001");
            add->Text1()[2]->setText("G01");
            add->Text1()[4]->setText("1000");
            if (!add->save()) failure = "the payment was not saved";
        });
        add.reset();
        payments->close();
    }
    // Nothing of this run stays open over the next one's windows.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->close();
    QApplication::processEvents();
    return failure.empty();
}

// The steps of document `document` from its 新增 to its 入帐, in all.
Step document_total(const std::vector<Step>& steps, int document, const std::string& name) {
    Step total{name, document};
    for (const Step& s : steps)
        if (s.document == document) {
            total.trips += s.trips;
            total.ms += s.ms;
        }
    return total;
}

void report(const char* engine, const std::string& uri, db::Engine kind) {
    std::vector<Step> plain, delayed;
    std::string failure;
    if (!walk(kind, uri, 0, plain, failure) ||
        (kind == db::Engine::PostgreSql && !walk(kind, uri, kDelayMs, delayed, failure))) {
        std::printf("== %s: the walk failed: %s\n", engine, failure.c_str());
        std::exit(1);
    }
    const bool server = kind == db::Engine::PostgreSql;
    std::printf("\n== 出仓单 of %d lines, %s\n", kLines, engine);
    if (server)
        std::printf("%-34s %12s %12s %12s %14s\n", "step", "round trips", "time", "waiting", "at 20 ms/trip");
    else
        std::printf("%-34s %12s\n", "step", "time");
    auto line = [&](const Step& p, const Step* d) {
        if (server)
            std::printf("%-34s %12lld %9.1f ms %9.2f s %11.2f s%s\n", p.name.c_str(), static_cast<long long>(p.trips),
                        p.ms, static_cast<double>(p.trips) * kDelayMs / 1000.0, d ? d->ms / 1000.0 : 0.0,
                        d && d->trips != p.trips ? " (round trips differ)" : "");
        else
            std::printf("%-34s %9.1f ms\n", p.name.c_str(), p.ms);
    };
    for (std::size_t i = 0; i < plain.size(); ++i) line(plain[i], i < delayed.size() ? &delayed[i] : nullptr);
    for (int document : {1, 2}) {
        const std::string name = document == 1 ? "新增 → 入帐, 1st document" : "新增 → 入帐, 2nd document";
        Step p = document_total(plain, document, name);
        Step d = server ? document_total(delayed, document, name) : Step{};
        line(p, server ? &d : nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ui::KeyboardRules keyboard;
    report("embedded engine (SQLite)", "", db::Engine::Embedded);
    if (const std::string uri = bench::server_uri(); !uri.empty())
        report("server (PostgreSQL)", uri, db::Engine::PostgreSql);
    else
        std::printf("\n(no PostgreSQL server: MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI; its figures are left out)\n");
    return 0;
}
