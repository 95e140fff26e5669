#pragma once
// The save button of the internal stock document windows around the
// service of internal_save.h: refuses a posted document, shows the stored
// lines again, runs the header field rules, stores the document from the
// header's values, shows the header as stored (its totals) and tells
// "保存成功!". A refused save changes nothing; a total that cannot be
// computed is told as such.
namespace morvantis::forms {
class DocumentForm;
}

namespace morvantis::documents {

// Runs the kind's save on the window's document; true when it was stored.
bool save_internal_document(forms::DocumentForm& form);

}  // namespace morvantis::documents
