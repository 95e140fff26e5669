/*
 * Adds one factory per window name for backup, restore and data clearing. Registering builds no
 * window; each factory makes a new one with the login context of the catalogue it is called with.
 */
#include "admin/windows/backup_windows.h"

#include "admin/windows/backup_window.h"
#include "admin/windows/data_clearing_window.h"
#include "admin/windows/restore_window.h"
#include "session/window_catalog.h"

namespace morvantis::admin {

void register_backup_windows(session::WindowCatalog& catalog) {
    catalog.add(kBackupWindow, [](session::WindowCatalog& c) { return new BackupWindow(c.context()); });
    catalog.add(kRestoreWindow, [](session::WindowCatalog& c) { return new RestoreWindow(c.context()); });
    catalog.add(kDataClearingWindow, [](session::WindowCatalog& c) { return new DataClearingWindow(c.context()); });
}

}  // namespace morvantis::admin
