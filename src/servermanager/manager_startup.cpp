/*
 * Fills the login context's server type, database name and server name from the ini file, then
 * checks them in that order. The first blank one, or an exception, is told in a message box and
 * makes the result false.
 */
#include "servermanager/manager_startup.h"

#include "common/text.h"
#include "platform/ui/messages.h"
#include "shell/ini_file.h"

namespace morvantis::servermanager {

bool read_manager_settings(shell::LoginContext& context) {
    try {
        // Cleared before anything that can throw, so a failed read leaves the fields it did not
        // reach blank instead of holding earlier values.
        context.server_type.clear();
        context.database_name.clear();
        context.server_name.clear();
        const std::string path = shell::ini_path();
        context.server_type = shell::read_ini_value(path, shell::kIniSection, "ServerType");
        context.database_name = shell::read_ini_value(path, shell::kIniSection, "DataBaseName");
        context.server_name = shell::read_ini_value(path, shell::kIniSection, "ServerName");
        // A value of spaces alone counts as missing.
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
