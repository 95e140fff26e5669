#pragma once
// The posting buttons of the document windows around the services of
// document_posting.h: the guards and questions first (all of them before
// the posting's transaction begins), then the service, then the messages it
// handed back and the reload. A refusal over a header field (a payment
// without its account, a warehouse left empty) leaves the focus on that
// field (forms/refusal_at_field.h).
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::forms {
class DocumentForm;
class DocumentWindow;
}  // namespace morvantis::forms

namespace morvantis::documents {

// What the post button's checks before its question read (the posting
// state, the header's presence, `reads` of the window's family, the
// vouchers' reads), asked for ahead and sent now: on the server one round
// trip answers them all. Nothing is told: a failure leaves the checks to
// read the usual way.
void ask_ahead_before_posting(forms::DocumentForm& form, std::vector<db::Connection::BatchStatement> reads);

// Before the post button does anything (saves or asks): a document the
// window shows as not posted but that another client has posted since the
// window read it is told as posted ("该单据已入帐！") and shown again as it
// is stored. True then: the post ends there.
bool tell_posted_since_read(forms::DocumentForm& form);
// The post button after a successful save: the stored state's guard, the
// question, the issue costs and voucher replacements asked, then the
// posting through the driver. True when the document was posted.
bool post_from_window(forms::DocumentForm& form);
// The unpost button: on an archive the refusal alone; else the access code
// first when `ask_access_code`, the
// stored state's guard, the question, then the unposting with the removal
// of the document's vouchers. True when the document was unposted.
bool unpost_from_window(forms::DocumentForm& form, bool ask_access_code);
// The batch re-post behind its access code (on an archive the refusal
// alone, before it): every posted document of the
// window's kind that its stock covers is posted once more.
void repost_posted_documents(forms::DocumentWindow& window);

}  // namespace morvantis::documents
