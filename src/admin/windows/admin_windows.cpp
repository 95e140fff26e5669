/*
 * Hands one catalogue to the rights, backup and developer registrations in turn, so that a single
 * call adds all three groups.
 */
#include "admin/windows/admin_windows.h"

#include "admin/windows/backup_windows.h"
#include "admin/windows/developer_windows.h"
#include "admin/windows/rights_windows.h"

namespace morvantis::admin {

void register_admin_windows(session::WindowCatalog& catalog) {
    register_rights_windows(catalog);
    register_backup_windows(catalog);
    register_developer_windows(catalog);
}

}  // namespace morvantis::admin
