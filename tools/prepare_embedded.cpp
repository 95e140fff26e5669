// Prepares the embedded default beside the programs on first run, exactly as
// the server manager would: the configuration file, the main database made
// from the template and one account set.
//   prepare_embedded <program folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "basedata/demo_data.h"
#include "common/program_folder.h"
#include "platform/db/server.h"
#include "platform/ui/messages.h"
#include "servermanager/account_sets.h"
#include "servermanager/setup_actions.h"
#include "session/ini_file.h"
#include "session/login_context.h"

namespace fs = std::filesystem;
using namespace morvantis;

namespace {
// Messages go to the terminal; questions are answered Yes.
class ConsoleMessages final : public ui::Messages {
public:
    ui::Answer show(const ui::Message& m) override {
        std::cout << m.text << "\n";
        return m.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::Yes;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string& d) override {
        return d;
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: prepare_embedded <program folder>\n";
        return 2;
    }
    set_program_folder(fs::absolute(argv[1]).string());
    ConsoleMessages console;
    ui::install_messages(&console);
    const std::string ini = session::ini_path();
    if (!fs::exists(ini)) {
        std::ofstream out(ini, std::ios::binary);
        out << "[DataBase]\r\nServerType=SQLSERVER\r\nDataBaseName=morvantis\r\nServerName=(local)\r\n";
    }
    session::LoginContext context;
    context.server_type = session::read_ini_value(ini, session::kIniSection, "ServerType");
    context.database_name = session::read_ini_value(ini, session::kIniSection, "DataBaseName");
    context.server_name = session::read_ini_value(ini, session::kIniSection, "ServerName");
    try {
        auto server = db::open_server(context.server_name);
        if (!server->exists(context.database_name)) {
            std::cout << "首次运行: 建立主数据库和演示帐套\n";
            if (servermanager::recreate_main_database(context, context.server_name, servermanager::RestoreMode::Three) !=
                servermanager::SetupOutcome::Succeeded)
                return 1;
        }
        context.main_connection = server->connect(context.database_name);
        if (context.main_connection->query("select ID from ztgl").rows.empty()) {
            servermanager::NewAccountSet entries{"演示帐套", program_folder() + "/data", "1", "zt001"};
            if (servermanager::create_account_set(context, *server, entries) != servermanager::SetupOutcome::Succeeded)
                return 1;
            // The demonstration set starts with some base data; other new sets start empty.
            basedata::load_demo_data(*server->connect(entries.database_name));
        }
    } catch (const std::exception& e) {
        std::cerr << "prepare_embedded: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
