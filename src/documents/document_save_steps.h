#pragma once
// The steps the save buttons of every document window share: a header
// value by its column, whether the window shows lines, and the save's
// field rules over the header.
#include <string>
#include <string_view>

namespace morvantis::forms {
class DocumentForm;
}

namespace morvantis::documents {

// The value of the header field that shows header table column `column`,
// trimmed; empty when no field shows it.
std::string header_text(const forms::DocumentForm& form, std::string_view column);

// Whether the header row of document `number` on the window is still stored
// (a tidy may have removed it); when it is not, the operator is told
// (forms::kDocumentGoneNoSaveMessage) and the save is to stop.
bool document_still_stored(forms::DocumentForm& form, const std::string& number);

// Whether the window's lines grid shows any line (the header totals of a
// window without lines read "0.00").
bool lines_shown(forms::DocumentForm& form);

// The save's field rules (required, type, unique within the document
// table) over every shown header field of the kind's header table;
// every failing field says why. True when all passed.
bool validate_document_header(forms::DocumentForm& form);

}  // namespace morvantis::documents
