// The demonstration account set as the first run of `make run` makes it and
// as the server manager makes it on a server: the same rows, a login into it
// as 系统管理员 with an empty password, a company name, a first balance
// sheet that balances with its 存货 equal to the stock list's value before
// and after the system start, and 合理库存 listing the main warehouse.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "basedata/system_start.h"
#include "common/program_folder.h"
#include "inventory/windows/reasonable_stock_window.h"
#include "ledger/statements/balance_statements.h"
#include "orvexa/program_windows.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/result_table_model.h"
#include "servermanager/windows/account_list_window.h"
#include "servermanager/windows/demo_account_set_actions.h"
#include "session/ini_file.h"
#include "session/window_catalog.h"
#include "shell/login.h"
#include "support/test_databases.h"

namespace fs = std::filesystem;

namespace morvantis::testing {
namespace {

using servermanager::SetupOutcome;

// A program folder holding the template, as the build lays it out.
class ProgramFolder {
public:
    ProgramFolder() {
        set_program_folder(folder.path());
        fs::create_directories(folder.path() + "/maindata");
        fs::copy_file(template_path(), folder.path() + "/maindata/morvantisbak");
    }
    ~ProgramFolder() { set_program_folder(""); }
    const std::string& path() const { return folder.path(); }

private:
    TempFolder folder;
};

Decimal amount(db::Connection& connection, const std::string& sql) {
    return connection.scalar(sql).decimal_or_zero();
}

// One line of the balance sheet by its asset or its liability text.
Decimal sheet_cell(db::Connection& connection, const std::string& column, const std::string& line_column,
                   const std::string& line) {
    return amount(connection, "select " + column + " from 负债表 where " + line_column + " = '" + line + "'");
}

// Logs in to 演示帐套 as the client does, then checks what a clerk meets on
// the first day: the figures and the reasonable-stock window.
void expect_a_working_demo_set(const std::string& server_name, const std::string& main_database) {
    ui::ScopedScriptedMessages messages;
    shell::LoginSession login;
    login.load_from("SQLSERVER", main_database, server_name);
    ASSERT_EQ(login.chosen_account_set(), "演示帐套");
    auto pending = login.check({"演示帐套", "系统管理员", "", {2024, 3, 5}});
    ASSERT_TRUE(pending.has_value()) << (messages->shown.empty() ? "" : messages->shown.back().text);
    session::LoginContext context;
    shell::commit_login(context, std::move(*pending));
    db::Connection& c = *context.account_connection;
    EXPECT_EQ(context.company_name, "杭州明居建材贸易有限公司");

    // The ledger opens balanced, with what the business rows hold.
    const Decimal stock = amount(c, "select sum(qcje) from spdamx");
    EXPECT_EQ(stock, Decimal::from("109874.00"));
    EXPECT_EQ(amount(c, "select sum(x1) from km_code1"), amount(c, "select sum(x2) from km_code1"));
    EXPECT_EQ(amount(c, "select x1 from km_code1 where ccode='113'"), amount(c, "select sum(je) from qcys"));
    EXPECT_EQ(amount(c, "select x2 from km_code1 where ccode='202'"), amount(c, "select sum(je) from qcyf"));

    // The first balance sheet, before and after the system start.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "after the start" : "before the start");
        if (started) {
            ASSERT_EQ(basedata::open_opening_stock(c), basedata::StartOutcome::Done);
            EXPECT_EQ(amount(c, "select sum(xyje) from spdamx"), stock);  // the stock list's value
        }
        ASSERT_TRUE(ledger::statements::refresh_balance_sheet(c, {}).refreshed);
        for (const char* column : {"年初数1", "期末数1"}) EXPECT_EQ(sheet_cell(c, column, "资产", "存货"), stock);
        EXPECT_EQ(sheet_cell(c, "年初数1", "资产", "资产总计"), Decimal::from("353600.00"));
        EXPECT_EQ(sheet_cell(c, "年初数2", "负债及损益", "负债及所有者权益总计"), Decimal::from("353600.00"));
        EXPECT_EQ(sheet_cell(c, "期末数1", "资产", "资产总计"),
                  sheet_cell(c, "期末数2", "负债及损益", "负债及所有者权益总计"));
        EXPECT_EQ(sheet_cell(c, "期末数1", "资产", "应收帐款"), Decimal::from("98500.00"));
        EXPECT_EQ(sheet_cell(c, "期末数2", "负债及损益", "应付帐款"), Decimal::from("53600.00"));
    }

    // 合理库存 opens on the main warehouse, one goods item in each band.
    session::WindowCatalog catalog(context);
    orvexa::register_program_windows(catalog);
    messages->clear();
    ASSERT_TRUE(catalog.run_function("合理库存", "frmhlkc"));
    auto* window = dynamic_cast<inventory::ReasonableStockWindow*>(catalog.registry().find("frmhlkc"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(messages->shown.empty()) << messages->shown.front().text;
    EXPECT_EQ(window->lbtitle->text().toStdString(), "杭州明居建材贸易有限公司合理库存");
    EXPECT_EQ(window->grid(inventory::StockBand::Shortage).row_count(), 1);      // HY6001, 8 below 10
    EXPECT_EQ(window->grid(inventory::StockBand::WithinLimits).row_count(), 2);  // HY8001, YS2101
    EXPECT_EQ(window->grid(inventory::StockBand::Surplus).row_count(), 1);       // HY8002, 520 above 500
    catalog.registry().close_all();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DemoAccountSetTest : public EngineTest {};

// 新建(B), 确定(Y), then 演示帐套(&S) in the account-set list.
TEST_P(DemoAccountSetTest, TheServerManagerMakesTheDemoSetOnItsServer) {
    ProgramFolder program;
    ui::ScopedScriptedMessages messages;
    session::LoginContext context;
    context.server_type = "SQLSERVER";
    context.database_name = test_server->unique_name("main");
    context.server_name = test_server->data_source();
    {
        std::ofstream ini(program.path() + "/morvantis.ini", std::ios::binary);
        ini << "[DataBase]\r\nServerType=SQLSERVER\r\nDataBaseName=" << context.database_name
            << "\r\nServerName=" << context.server_name << "\r\n";
    }
    ASSERT_EQ(servermanager::recreate_main_database(context, context.server_name, servermanager::RestoreMode::Three),
              SetupOutcome::Succeeded);
    ASSERT_EQ(servermanager::confirm_server(context, context.server_name), SetupOutcome::Succeeded);
    const std::string database = test_server->unique_name("zt");
    ASSERT_EQ(servermanager::make_demo_account_set(context, test_server->server(), database),
              SetupOutcome::Succeeded);
    EXPECT_EQ(messages->texts().back(), "新建帐套完成!");
    auto row = context.main_connection->query("select mc, datamc, flag from ztgl").rows;
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][0].text(), "演示帐套");
    EXPECT_EQ(row[0][1].text(), database);
    EXPECT_EQ(row[0][2].text(), "1");
    context.main_connection.reset();
    expect_a_working_demo_set(test_server->data_source(), context.database_name);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoAccountSetTest, EngineValues(), EngineName);

// What `make run` does beside the programs: the configuration file, the main
// database and the demonstration set on the embedded engine; a second run
// leaves them as they are.
TEST(DemoAccountSetFirstRun, MakeRunPreparesTheDemoSetOnce) {
    ProgramFolder program;
    ui::ScopedScriptedMessages messages;
    ASSERT_TRUE(servermanager::prepare_first_run());
    const std::string ini = session::ini_path();
    EXPECT_EQ(session::read_ini_value(ini, session::kIniSection, "ServerType"), "SQLSERVER");
    EXPECT_EQ(session::read_ini_value(ini, session::kIniSection, "ServerName"), "(local)");
    expect_a_working_demo_set("(local)", "morvantis");

    auto server = db::open_server("(local)");
    server->connect("zt001")->execute("update company set dz='改过'");
    messages->clear();
    ASSERT_TRUE(servermanager::prepare_first_run());
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(server->connect("zt001")->scalar("select dz from company").text(), "改过");
}

// The account-set list's button 演示帐套(S) on the embedded engine (its
// own folder, so the set's fixed database name is free).
TEST(DemoAccountSetButton, MakesTheDemoSetIntoTheList) {
    ProgramFolder program;
    ui::ScopedScriptedMessages messages;
    TempFolder data;
    session::LoginContext context;
    context.server_type = "SQLSERVER";
    context.database_name = "morvantis";
    context.server_name = data.path();
    {
        std::ofstream ini(program.path() + "/morvantis.ini", std::ios::binary);
        ini << "[DataBase]\r\nServerType=SQLSERVER\r\nDataBaseName=morvantis\r\nServerName=" << data.path()
            << "\r\n";
    }
    ASSERT_EQ(servermanager::recreate_main_database(context, context.server_name, servermanager::RestoreMode::Three),
              SetupOutcome::Succeeded);
    ASSERT_EQ(servermanager::confirm_server(context, context.server_name), SetupOutcome::Succeeded);
    {
        servermanager::AccountListWindow window(context);
        EXPECT_EQ(window.model->rowCount(), 0);
        EXPECT_EQ(window.Command5->text().toStdString(), "演示帐套(&S)");
        window.Command5->click();
        ASSERT_EQ(window.model->rowCount(), 1);
        EXPECT_EQ(window.model->value(0, "帐套名称").text(), "演示帐套");
        EXPECT_EQ(window.model->value(0, "数据库名称").text(), "zt001");
        EXPECT_EQ(messages->texts().back(), "新建帐套完成!");
    }
    context.main_connection.reset();
    expect_a_working_demo_set(data.path(), "morvantis");
}

}  // namespace
}  // namespace morvantis::testing
