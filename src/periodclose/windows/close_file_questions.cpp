/*
 * Holds the checks that come before a close, where the first No or refusal returns false. The
 * close itself is confirmed first, then the file is checked, and overwriting is asked about last.
 */
#include "periodclose/windows/close_file_questions.h"

#include "admin/partial_backup.h"
#include "common/text.h"
#include "periodclose/business_close.h"
#include "platform/ui/messages.h"
#include "session/account_windows.h"

namespace morvantis::periodclose {

bool close_confirmed_with_file(db::Connection& account, const std::string& file) {
    if (!ui::messages().ask_yes_no(kPeriodCloseQuestion)) return false;
    const std::string trimmed = trim(file);
    const admin::BackupFileCheck check = admin::check_backup_file(account, trimmed);
    if (check.refusal) {
        ui::messages().info(*check.refusal);
        return false;
    }
    // No is the default answer, so overwriting an existing file takes a deliberate Yes.
    if (check.overwrites_existing &&
        !ui::messages().ask_yes_no("文件【" + trimmed + "】已经存在，是否覆盖？", ui::kSoftwareTitle,
                                   ui::Icon::Question, ui::Answer::No))
        return false;
    return true;
}

bool close_other_windows_first(ui::WindowRegistry* open_windows, const char* close_window) {
    // A null registry counts as success, so a window opened on its own can still run its close.
    if (!open_windows) return true;
    return session::close_account_windows(
        *open_windows, {ui::kSoftwareTitle, kCloseClosesWindowsNotice, kCloseWindowsRefused, close_window});
}

}  // namespace morvantis::periodclose
