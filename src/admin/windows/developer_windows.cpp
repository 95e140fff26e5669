/*
 * Registers the developer windows by name. The metadata editor and the account-set list are loaded
 * before they are returned, because their constructors only build the controls and leave the grid
 * without rows. The transfer windows are returned as constructed; both names lead to the same
 * class and differ only in the TransferSource given to it.
 */
#include "admin/windows/developer_windows.h"

#include "admin/windows/account_set_list_window.h"
#include "admin/windows/metadata_editor_window.h"
#include "admin/windows/table_transfer_window.h"
#include "session/window_catalog.h"

namespace morvantis::admin {

void register_developer_windows(session::WindowCatalog& catalog) {
    catalog.add(kMetadataEditorWindow, [](session::WindowCatalog& c) {
        auto* window = new MetadataEditorWindow(c);
        window->load();
        return window;
    });
    catalog.add(kAccountSetListWindow, [](session::WindowCatalog& c) {
        auto* window = new AccountSetListWindow(c);
        window->load();
        return window;
    });
    // The transfer tools are opened by no entry: a developer opens them by name.
    catalog.add(kServerTransferWindow,
                [](session::WindowCatalog& c) { return new TableTransferWindow(c, TransferSource::ServerDatabase); });
    catalog.add(kFileTransferWindow,
                [](session::WindowCatalog& c) { return new TableTransferWindow(c, TransferSource::EmbeddedFile); });
}

}  // namespace morvantis::admin
