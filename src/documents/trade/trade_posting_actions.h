#pragma once
// The posting buttons of the trade document windows around the services of
// trade_posting.h: the guards and questions first, then the service, then
// the messages it handed back and the reload.
namespace morvantis::forms {
class DocumentForm;
class DocumentWindow;
}  // namespace morvantis::forms

namespace morvantis::documents {

// The post button after a successful save: the stored state's guard, the
// question, then the posting with its vouchers; sets `save_succeeded`.
void post_trade_document(forms::DocumentForm& form);
// The unpost button (asks the access code first where the kind says so).
void unpost_trade_document(forms::DocumentForm& form);
// The batch re-post behind its access code: every posted document of the
// window's kind that its stock covers is posted once more.
void repost_posted_documents(forms::DocumentWindow& window);

}  // namespace morvantis::documents
