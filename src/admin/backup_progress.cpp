/*
 * Turns a step count into status text: with two groups, 0 gives the metadata, 1 and 2 the groups,
 * 3 the file.
 */
#include "admin/backup_progress.h"

namespace morvantis::admin {

std::string partial_backup_status(int done, const std::vector<std::string>& groups, const std::string& file) {
    if (done <= 0) return "系统正在备份数据库基本表信息......";
    if (done <= static_cast<int>(groups.size())) return "系统正在备份数据库中表【" + groups[done - 1] + "】......";
    return "系统正在备份数据库到【" + file + "】......";
}

}  // namespace morvantis::admin
