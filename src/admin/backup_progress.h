#pragma once
// The status texts of a partial backup's steps (write_partial_backup's
// progress), as the backup window and the business period close show them.
#include <string>
#include <vector>

namespace morvantis::admin {

// Shown before the temporary database is made.
inline constexpr const char* kBackupStartStatus = "系统正在测试MORVANTISTEMP是否存在......";

// The text for `done` steps of the backup of `groups` into `file`: the
// metadata, then each group, then the file.
std::string partial_backup_status(int done, const std::vector<std::string>& groups, const std::string& file);

}  // namespace morvantis::admin
