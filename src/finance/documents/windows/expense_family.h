#pragma once
// The expense family of the business document window: the expense claim
// (frmbxd), the other income (frmqtsr) and the current-account expenses of
// a supplier (frmWLFY) or a customer (frmWLFYkh), with the constants of each
// kind (expense_kinds.h). It adds to the one window lines that name an
// account of the chart (the typed code and the expense-account picker), the
// kind's save, the refusal of a line delete on a document whose voucher is
// in the books, the tidy that keeps documents turned into vouchers, and the
// voucher button.
namespace morvantis::documents {
class DocumentFamily;
}

namespace morvantis::finance {

const documents::DocumentFamily& expense_family();

}  // namespace morvantis::finance
