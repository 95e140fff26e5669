#pragma once
// The save button of the trade document windows around the service of
// trade_save.h: reads the header values by their columns, refuses a
// posted document and a sale without its department, runs the header field
// rules, shows the sale checks' messages, stores the document from the
// header's values, shows the header as stored (its totals) and tells
// "保存成功!". A refused save changes nothing; a total that cannot be
// computed is told as such.
#include "documents/trade/trade_save.h"

namespace morvantis::forms {
class DocumentForm;
}

namespace morvantis::documents {

// The header values of the document on the window: each the field that
// shows its column, empty when no field shows it; the selling department is
// empty when its field is not shown (the sale is then refused with
// "请选择部门").
TradeHeaderValues trade_header_values(const forms::DocumentForm& form);

// Runs the kind's save on the window's document: Saved, SavedShort (stored,
// with stock problems told, not fit for posting) or Refused.
SaveOutcome save_trade_document(forms::DocumentForm& form);

}  // namespace morvantis::documents
