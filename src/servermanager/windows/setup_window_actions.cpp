/*
 * Carries out the setup window's two operations on the login context and reports to the operator.
 * Both first store the typed server name in the context and the configuration file, then check the
 * server type, so a refusal at that check leaves the new name stored. After that, confirm_server
 * opens the main database itself, while recreate_main_database passes the work to
 * make_main_database and its report to tell_setup_report.
 */
#include "servermanager/windows/setup_window_actions.h"

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/ui/messages.h"
#include "platform/ui/progress_panel.h"
#include "session/ini_file.h"

namespace morvantis::servermanager {
namespace {

// Message boxes of this window carry no standard icon.
void plain(const std::string& text) { ui::messages().plain(text); }

// Blanks around the type are ignored but case counts: "sqlserver" is refused.
bool server_type_ok(const session::LoginContext& context) { return trim(context.server_type) == "SQLSERVER"; }

// Trims and stores the typed name and writes it into the configuration file.
// The name as the window shows it (a URI without its password) stands for
// the configured name, password and all.
bool take_server_name(session::LoginContext& context, const std::string& typed, const OperationProgress& progress) {
    std::string name = trim(typed);
    // Without this swap, pressing a button with the box untouched would write the shown URI,
    // stripped of its password, over the configured one.
    if (name == db::server_for_display(trim(context.server_name))) name = trim(context.server_name);
    // Tested before anything is stored, so an empty name changes neither the context nor the file.
    if (name.empty()) {
        ui::messages().info("请确认输入一个有效的服务器名称.");
        return false;
    }
    progress.say("系统正在修改设置.....");
    context.server_name = name;
    try {
        session::write_ini_value(session::ini_path(), session::kIniSection, "ServerName", name);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("配置文件写入错误: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace

OperationProgress progress_shown_in(ui::ProgressPanel& panel) {
    // The callbacks hold the panel by reference, so it must outlive the returned object.
    return {[&panel](const std::string& s) { panel.set_status(s); },
            [&panel](int done, int total) { panel.set_step(done, total); }, [&panel] { panel.stop(); }};
}

SetupOutcome tell_setup_report(const SetupReport& report, const OperationProgress& progress) {
    // On success the display stops before the message box opens; for other outcomes stopping is
    // left to the caller.
    if (report.outcome == SetupOutcome::Succeeded) progress.stop_display();
    if (!report.message.empty()) {
        if (report.plain) plain(report.message);
        else ui::messages().info(report.message);
    }
    return report.outcome;
}

SetupOutcome confirm_server(session::LoginContext& context, const std::string& typed_server_name,
                            const OperationProgress& progress) {
    if (!take_server_name(context, typed_server_name, progress)) return SetupOutcome::Refused;
    progress.say("系统正在测试数据库.....");
    if (!server_type_ok(context)) {
        plain("该版本为SQL SERVER 版本,请确认该版本的服务器类型为SQLSERVER.");
        return SetupOutcome::Refused;
    }
    // Must come after take_server_name, so that the context already holds the name just typed.
    context.main_connection_string = context.connection_string_for(context.database_name);
    try {
        context.main_connection = db::open_connection(context.main_connection_string);
    } catch (const std::exception&) {
        // A connection from an earlier success would otherwise remain in the context although this
        // test failed.
        context.main_connection.reset();
        ui::messages().info("数据库:" + context.database_name + "在:" + db::server_for_display(context.server_name) + "服务器中连接错误.");
        return SetupOutcome::Failed;
    }
    progress.say("系统软件主数据库成功.....");
    return SetupOutcome::Succeeded;
}

SetupOutcome recreate_main_database(session::LoginContext& context, const std::string& typed_server_name,
                                    RestoreMode mode, const OperationProgress& progress) {
    (void)mode;  // the template is one backup of our own: every mode restores it the same way
    if (!take_server_name(context, typed_server_name, progress)) return SetupOutcome::Refused;
    progress.say("系统正在连接数据库.....");
    if (!server_type_ok(context)) {
        plain(session::kWrongServerTypeMessage);
        return SetupOutcome::Refused;
    }
    const std::string name = trim(context.database_name);
    // The name is checked before the service is called, so a refused name never reaches the step
    // that drops a database.
    if (auto refusal = main_database_name_refusal(name)) {
        ui::messages().info(*refusal);
        return SetupOutcome::Refused;
    }
    // From here the context's string names master; a later confirm_server points it at the main
    // database again.
    context.main_connection_string = context.connection_string_for("master");
    auto drop_existing = [](const std::string& question) {
        return ui::messages().ask_yes_no(question, ui::kSoftwareTitle, ui::Icon::Information, ui::Answer::No);
    };
    return tell_setup_report(
        make_main_database(context.server_name, name, context.main_connection, drop_existing, progress), progress);
}

}  // namespace morvantis::servermanager
