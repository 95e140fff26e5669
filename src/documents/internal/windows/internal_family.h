#pragma once
// The internal family of the business document window: the damage
// (frmpsd), the assembly (frmzzd), the split (frmcfd) and the transfer
// (frmdbd), with the constants of each kind (internal_kinds.h). It adds to
// the one window the goods of the lines taken from the stock of the
// document's warehouse (the typed code and the stock picker), the kind's
// save, the warehouses the post needs, the unpost behind the access code,
// and on the split the lookup of the product among the warehouse's stock.
#include <string>

namespace morvantis::documents {

class BusinessDocumentWindow;
class DocumentFamily;

inline constexpr const char* kChooseWarehouseFirstMessage = "请先选择仓库！";

const DocumentFamily& internal_family();

// The warehouse whose stock the lines' goods come from, trimmed.
std::string stock_warehouse(const BusinessDocumentWindow& window);

}  // namespace morvantis::documents
