/*
 * Loads the three connection settings from the ini file into the session's login context and
 * decides whether startup may go on. Every way to a false result shows one message first, so the
 * caller need not report anything itself.
 */
#include "servermanager/windows/manager_startup.h"

#include "common/text.h"
#include "platform/ui/messages.h"
#include "session/ini_file.h"

namespace morvantis::servermanager {

bool read_manager_settings(session::LoginContext& context) {
    try {
        // Values from an earlier read must not survive a failure below and pass for current ones.
        context.server_type.clear();
        context.database_name.clear();
        context.server_name.clear();
        const std::string path = session::ini_path();
        context.server_type = session::read_ini_value(path, session::kIniSection, "ServerType");
        context.database_name = session::read_ini_value(path, session::kIniSection, "DataBaseName");
        context.server_name = session::read_ini_value(path, session::kIniSection, "ServerName");
        // The checks stop at the first blank key: with ServerType and ServerName both blank, only
        // ServerType is reported, and ServerName on the next try.
        if (trim(context.server_type).empty()) {
            ui::messages().info("初始化Morvantis.ini文件错误(未指定ServerType参数).");
            return false;
        }
        if (trim(context.database_name).empty()) {
            ui::messages().info("初始化Morvantis.ini文件错误(未指定DataBaseName参数).");
            return false;
        }
        if (trim(context.server_name).empty()) {
            ui::messages().info("初始化Morvantis.ini文件错误(未指定ServerName参数).");
            return false;
        }
        return true;
    } catch (...) {
        ui::messages().info("初始化Morvantis.ini文件错误.");
        return false;
    }
}

}  // namespace morvantis::servermanager
