// A clerk on an archive of a business close, in the windows: every command
// that would change the books shows the one refusal at once, with no
// question, no access code and no other message before it, and nothing the
// window says was saved is lost; the archive shows what the close saved.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "admin/windows/company_window.h"
#include "admin/windows/data_clearing_window.h"
#include "admin/windows/metadata_editor_window.h"
#include "admin/windows/rights_window.h"
#include "admin/windows/usage_log_window.h"
#include "basedata/windows/basedata_list_window.h"
#include "basedata/windows/basedata_lists.h"
#include "basedata/windows/system_start_actions.h"
#include "documents/internal/windows/cost_adjustment_window.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/trade_window_test_support.h"
#include "finance/registers/windows/payment_register_window.h"
#include "finance/registers/windows/payment_registers.h"
#include "finance/registers/windows/salary_register_window.h"
#include "inventory/windows/inventory_ledger_window.h"
#include "inventory/windows/stock_count_window.h"
#include "kinds/document_kinds.h"
#include "ledger/accounts/windows/account_tree_widget.h"
#include "ledger/accounts/windows/chart_window.h"
#include "ledger/accounts/windows/opening_balances_window.h"
#include "ledger/close/windows/close_window.h"
#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "ledger/vouchers/windows/voucher_posting_window.h"
#include "orvexa/program_windows.h"
#include "periodclose/archive_history.h"
#include "periodclose/windows/archive_login.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/window_action.h"
#include "session/access_code.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {
namespace {

using documents::BusinessDocumentWindow;
using ui::Answer;

// Each test first builds a small month in the live account set, backs it up and opens the backup
// as an archive; from then on the fixture's connection reads the archive. The windows under test
// work on that connection, and books() serves as the before and after picture that shows whether a
// command wrote anything.
class ArchiveDocumentWindowTest : public TradeWindowFixture {
protected:
    // The order matters: the windows go first because they work on the catalog and the context,
    // then the connection is released, and only then are the archive databases dropped, which a
    // live session would still be using. The cast gives null on an engine other than PostgreSQL,
    // and the dropping is skipped there.
    void TearDown() override {
        windows.clear();
        if (catalog) catalog->registry().close_all();
        const std::string account = account_database;
        context.account_connection.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&test_server->server()))
            for (const std::string& left : periodclose::archive_databases(*pg, account)) pg->drop_forcefully(left);
        TradeWindowFixture::TearDown();
    }
    std::unique_ptr<BusinessDocumentWindow> open_stock_in() {
        auto window = std::make_unique<BusinessDocumentWindow>(*catalog, *kinds::find_document_kind("进仓单"),
                                                               documents::trade_family());
        window->open_without_document();
        return window;
    }
    // Fills in a one-line stock-in and returns its number without storing it; the caller decides
    // whether to post or save. The number is read from the window right after the add, so tests
    // never assume a fixed one.
    std::string new_stock_in(BusinessDocumentWindow& w, const char* quantity) {
        messages->answers.push_back(Answer::No);
        w.add_document_or_line();
        const std::string dh = w.text_of_caption("单号");
        w.set_field_text(w.slot_of_caption("供应商编码"), "G01");
        w.set_field_text(w.slot_of_caption("仓库"), "一号库");
        auto* grid = controls_of(w).vsgrid1;
        auto* model = grid->model();
        // Columns are found by caption, so the helper does not depend on their order in the grid.
        // It types into the first row only, a caption that matches no column types nothing, and a
        // failed assertion leaves just this lambda, not the test.
        auto type = [&](const char* caption, const char* value) {
            for (int c = 0; c < grid->column_count(); ++c)
                if (grid->caption(c).toStdString() == caption) {
                    grid->set_current(0, c);
                    ASSERT_TRUE(model->setData(model->index(0, c), QString::fromUtf8(value), Qt::EditRole));
                }
        };
        type("型号", "A100");
        w.enter_in_cell(0, 0);
        type("数量", quantity);
        type("单价", "5");
        return dh;
    }
    // The month as the close saves it (one stock-in posted, one stored),
    // opened as an archive.
    void open_archive_of_the_month() {
        {
            // The inner block destroys the window before the context is switched from the account
            // set to the archive, so no window of the live data is left over.
            auto w = open_stock_in();
            posted = new_stock_in(*w, "4");
            // Assigning the list, rather than adding to it, drops an answer the previous step left
            // unused, so the posting gets this Yes first.
            messages->answers = {Answer::Yes};
            w->post();
            stored = new_stock_in(*w, "6");
            ASSERT_EQ(w->save(), documents::SaveOutcome::Saved);
        }
        const std::string file = folder.path() + "/march.bak";
        db::write_backup(c(), file);
        // Taken before open_archive, because afterwards c() leads to the archive and would give
        // that database's name. TearDown needs the account set's own name to find the archives
        // made from it.
        account_database = c().database();
        context.server_name = test_server->data_source();
        context.database_name = account_database;
        periodclose::open_archive(context, file);
        ASSERT_TRUE(context.archive_open);
    }
    // The archive's books as the windows' commands could change them.
    std::vector<std::string> books() {
        // Builds a comparable picture of the books. Stock-ins are listed in full and ordered by
        // number, so the posted one, made first, comes before the stored one.
        std::vector<std::string> rows;
        for (auto& row : c().query("select dh, rzzt, zje from JCD1 order by dh").rows)
            rows.push_back(row[0].text() + " " + row[1].text() + " " + row[2].decimal_or_zero().fixed(2));
        // For these tables only the number of rows is compared, which shows rows added or removed
        // but not a value edited in place.
        for (const char* table : {"JCD2", "spdamx", "sptz", "maxdh", "jzpz1", "jzpz2", "ckda", "km_code1", "qxszmx",
                                  "record", "cbtz", "pdb", "company"})
            rows.push_back(table + std::string(" ") +
                           std::to_string(*c().scalar(std::string("select count(*) from ") + table).integer()));
        // Clearing opening balances can leave the rows of the accounts in place, so the sum is
        // compared as well as the count. A sum over nothing is null and reads as zero.
        rows.push_back("balances " + c().scalar("select sum(x1) from km_code1").decimal_or_zero().fixed(2));
        return rows;
    }
    // Runs `command` with every question answered Yes and the access code at
    // hand: all it may show is the refusal, once, and the books stay.
    void expect_refused_at_once(const std::string& what, const std::function<void()>& command) {
        SCOPED_TRACE(what);
        const std::vector<std::string> before = books();
        messages->clear();
        messages->answers.clear();
        // The code is worked out from the same work date the windows use, so a command that asked
        // for it would get a valid one and go on, and the extra prompt could not pass as a
        // refusal.
        messages->inputs = {session::access_code(context.work_date)};
        // Some commands, such as the system start, are given only a connection and have no window
        // of their own to show a message; this wrapper is what turns their refusal into one.
        ui::run_window_action(command);
        // The whole list is compared, so silence, a second message or a question before the
        // refusal each fail the test.
        EXPECT_EQ(messages->texts(), std::vector<std::string>{db::kReadOnlyMessage});
        EXPECT_EQ(books(), before);
    }

    // A window of the test's own, kept until the test ends (a close does not
    // delete it).
    template <typename W, typename... Args>
    W& window(Args&&... args) {
        auto made = std::make_unique<W>(std::forward<Args>(args)...);
        // The unique_ptr in windows owns the widget. If closing deleted it too, that pointer would
        // dangle and TearDown would delete it a second time.
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        // The reference stays good while the vector grows, because only the pointers move and the
        // widget stays where it is.
        W& kept = *made;
        windows.push_back(std::move(made));
        return kept;
    }

    TempFolder folder;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::string account_database;
    std::string posted, stored;
};

TEST_P(ArchiveDocumentWindowTest, EveryChangeOfADocumentIsRefusedAtOnceAndNothingIsLost) {
    open_archive_of_the_month();
    const std::vector<std::string> before = books();
    // Quantity 4 at price 5 gives 20.00 for the posted document; below, 6 at 5 gives 30.00 for the
    // stored one. This proves the archive holds both states before any command is tried.
    ASSERT_EQ(before[0], posted + " 已入帐 20.00");
    ASSERT_EQ(before[1], stored + " 未入帐 30.00");

    auto w = open_stock_in();
    struct Command {
        const char* what;
        // A reference, not a copy: it points at the fixture's posted or stored, which outlive the
        // table.
        const std::string& document;
        std::function<void()> run;
    };
    const std::vector<Command> commands{
        {"新增 (a new document or line)", stored, [&] { w->add_document_or_line(); }},
        {"存盘 of a changed header", stored,
         [&] {
             // The warehouse is changed first so that there is an unsaved edit to store. The save
             // must then report Refused, not merely show the message.
             w->set_field_text(w->slot_of_caption("仓库"), "二号库");
             EXPECT_EQ(w->save(), documents::SaveOutcome::Refused);
         }},
        {"入帐", stored, [&] { w->post(); }},
        {"删除 of a line", stored, [&] { w->delete_line(); }},
        {"数据整理", stored, [&] { w->tidy(); }},
        {"反入帐 of the posted one", posted, [&] { w->unpost(); }},
        {"存盘 of the posted one", posted, [&] { w->save(); }},
        {"删除 of a line of the posted one", posted, [&] { w->delete_line(); }},
    };
    for (const Command& command : commands) {
        // Loading again before each command discards what the last one left in the window, such as
        // the edited warehouse, so no case depends on the one before it.
        w->load_document(command.document);
        ASSERT_EQ(w->text_of_caption("单号"), command.document);
        expect_refused_at_once(command.what, command.run);
    }
    EXPECT_EQ(books(), before);
}

TEST_P(ArchiveDocumentWindowTest, EveryOtherCommandThatWritesIsRefusedAtOnce) {
    orvexa::register_program_windows(*catalog);
    open_archive_of_the_month();

    // Each window as its menu entry shows it, on what the command acts on.
    auto& posting = window<ledger::VoucherPostingWindow>(context);
    posting.load();
    auto& entry = window<ledger::VoucherEntryWindow>(*catalog);
    auto& warehouses = window<basedata::BaseDataListWindow>(*catalog, *basedata::find_basedata_list("frmckda"));
    warehouses.load();
    ASSERT_GT(warehouses.vsgrid1->row_count(), 0);
    // The deletion acts on the current row, so one is chosen; without it the command might stop
    // for want of a record and never reach the refusal.
    warehouses.vsgrid1->set_current(0, 0);
    auto& chart = window<ledger::ChartOfAccountsWindow>(*catalog);
    chart.load();
    ASSERT_GT(chart.TreeView1->topLevelItemCount(), 0);
    QTreeWidgetItem* account = chart.TreeView1->topLevelItem(0);
    chart.TreeView1->setCurrentItem(account);
    account->setSelected(true);
    auto& balances = window<ledger::OpeningBalancesWindow>(context);
    balances.load();
    auto& rights = window<admin::RightsWindow>(context);
    rights.load();
    ASSERT_GT(rights.ListView1[0]->count(), 0);
    ASSERT_GT(rights.ListView2[0]->count(), 0);
    // A row is chosen in both lists of the first page, so that granting and revoking each have
    // something to act on.
    rights.ListView1[0]->setCurrentRow(0);
    rights.ListView2[0]->setCurrentRow(0);
    auto& usage_log = window<admin::UsageLogWindow>(context);
    usage_log.load();
    auto& month_close = window<ledger::CloseWindow>(ledger::month_close_window(), context);
    auto& cost_adjustment = window<documents::CostAdjustmentWindow>(*catalog);
    cost_adjustment.load();
    auto& stock_count = window<inventory::StockCountWindow>(*catalog);
    stock_count.load();
    auto& payments = window<finance::PaymentRegisterWindow>(*catalog, finance::payment_register());
    payments.load();
    auto& salaries = window<finance::SalaryRegisterWindow>(*catalog);
    salaries.load();
    auto& clearing = window<admin::DataClearingWindow>(context);
    auto& company = window<admin::CompanyWindow>(context);
    company.load();
    auto& developer = window<admin::MetadataEditorWindow>(*catalog);
    developer.load();
    auto run_in_box = [&](const char* text) {
        developer.Text1->setPlainText(QString::fromUtf8(text));
        developer.run_command();
    };

    struct Command {
        const char* what;
        std::function<void()> run;
    };
    // The last two rows first try to make their own transaction writable, through set_config or
    // set transaction, and then update. They must meet the same refusal as the plain update, so
    // the protection cannot rest on the transaction's read-only setting alone.
    const std::vector<Command> commands{
        {"登帐", [&] { posting.post(); }},
        {"反登帐", [&] { posting.unpost(); }},
        {"凭证录入 保存", [&] { entry.save(); }},
        {"凭证录入 删除", [&] { entry.delete_voucher(); }},
        {"仓库档案 删除", [&] { warehouses.delete_record(); }},
        {"会计科目 删除", [&] { chart.delete_selected(); }},
        {"期初余额 清除", [&] { balances.clear_balances(); }},
        {"权限 删除", [&] { rights.revoke_selected(0); }},
        {"权限 增加", [&] { rights.grant_selected(0); }},
        {"系统启用", [&] { basedata::start_system(c()); }},
        {"系统反启用", [&] { basedata::unstart_system(c()); }},
        {"清除使用日志", [&] { usage_log.clear_log(); }},
        {"月末结转", [&] { month_close.run_close(); }},
        {"成本调整 反入帐", [&] { cost_adjustment.unpost_all(); }},
        {"成本调整 产生凭证", [&] { cost_adjustment.make_voucher(); }},
        {"盘点表 入帐", [&] { stock_count.post_count(); }},
        {"盘点表 产生凭证", [&] { stock_count.make_voucher(); }},
        {"付款登记 产生凭证", [&] { payments.make_voucher(); }},
        {"员工工资 统计", [&] { salaries.compute_net_pay(); }},
        {"员工工资 产生凭证", [&] { salaries.make_voucher(); }},
        {"数据清除", [&] { clearing.clear_data(); }},
        {"公司设置 删除", [&] { company.blank(); }},
        {"公司设置 存盘", [&] { company.save(); }},
        {"开发工具 执行", [&] { run_in_box("update spdamx set bz = 'x'"); }},
        {"开发工具 执行 of a transaction turned read-write",
         [&] { run_in_box("select set_config('transaction_read_only','off',true); update spdamx set bz='x'"); }},
        {"开发工具 执行 of a transaction set read-write",
         [&] { run_in_box("set transaction read write; update spdamx set bz='x'"); }},
    };
    for (const Command& command : commands) expect_refused_at_once(command.what, command.run);
}

// The counterpart of the refusals: a command that needs no write must succeed in an archive and
// stay silent, so the read-only message may not appear merely because a window was opened or left.
TEST_P(ArchiveDocumentWindowTest, WhatOnlyReadsSaysNothingAndWritesNothing) {
    open_archive_of_the_month();
    const std::vector<std::string> before = books();
    // The opening balances' exit, whose tidying of empty balances an
    // archive has no need of.
    auto& balances = window<ledger::OpeningBalancesWindow>(context);
    balances.load();
    messages->clear();
    EXPECT_TRUE(balances.exit());
    EXPECT_EQ(messages->texts(), std::vector<std::string>{});
    // The stock ledger of a goods model, its running balances as kept.
    auto& stock_ledger = window<inventory::StockLedgerWindow>(context);
    messages->clear();
    // The warehouse and model are those of the stock-in posted before the backup, so the ledger is
    // asked about goods that have a movement.
    EXPECT_TRUE(stock_ledger.show_ledger("一号库", "A100"));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{});
    EXPECT_EQ(books(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveDocumentWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
