#pragma once
// `document_busy` for the length of one operation on a document window: set
// when the guard is made, cleared when it goes, whichever way the operation
// ends (errors included), so the window's grid handlers never stay silenced.
#include "session/login_context.h"

namespace morvantis::forms {

class DocumentBusy {
public:
    explicit DocumentBusy(session::LoginContext& context) : context_(context) { context_.document_busy = true; }
    ~DocumentBusy() { context_.document_busy = false; }
    DocumentBusy(const DocumentBusy&) = delete;
    DocumentBusy& operator=(const DocumentBusy&) = delete;

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::forms
