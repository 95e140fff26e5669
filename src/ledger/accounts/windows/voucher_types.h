#pragma once
// The voucher types list 凭证类别 (frmpzlb): the table `pzlb` in a list
// window of the base-data kind, its columns from the table's field rows;
// add, modify, delete and print, and a search button that does nothing.
// The voucher windows offer its names and store the chosen one in the
// voucher header.
#include "forms/list_definition.h"

class QWidget;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ledger {

inline constexpr const char* kVoucherTypesWindow = "frmpzlb";

// The list as the base-data list window shows it.
const forms::ListDefinition& voucher_types_list();

// The loaded window.
QWidget* make_voucher_types_window(session::WindowCatalog& catalog);

}  // namespace morvantis::ledger
