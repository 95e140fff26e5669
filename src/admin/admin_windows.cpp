/*
 * Fills the caller's catalog by passing it to the rights, backup and developer registrations in
 * turn.
 */
#include "admin/admin_windows.h"

#include "admin/backup_windows.h"
#include "admin/developer_windows.h"
#include "admin/rights_windows.h"

namespace morvantis::admin {

void register_admin_windows(session::WindowCatalog& catalog) {
    register_rights_windows(catalog);
    register_backup_windows(catalog);
    register_developer_windows(catalog);
}

}  // namespace morvantis::admin
