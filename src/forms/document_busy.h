#pragma once
// The document form's busy flag for the length of one operation on it: set
// when the guard is made, cleared when it goes, whichever way the operation
// ends (errors included), so the window's grid handlers never stay silenced.
#include "forms/document_form.h"

namespace morvantis::forms {

class DocumentBusy {
public:
    explicit DocumentBusy(DocumentForm& form) : form_(form) { form_.set_busy(true); }
    ~DocumentBusy() { form_.set_busy(false); }
    DocumentBusy(const DocumentBusy&) = delete;
    DocumentBusy& operator=(const DocumentBusy&) = delete;

private:
    DocumentForm& form_;
};

}  // namespace morvantis::forms
