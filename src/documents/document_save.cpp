#include "documents/document_save.h"

#include "forms/records/document_header.h"
#include "kinds/posting_state.h"

namespace morvantis::documents {

bool save_stored_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                          DocumentSaveSteps& steps) {
    db::require_writable(connection);
    // Whether the document is still stored, and what the steps read ahead,
    // go with the first read (on the server one round trip for them all).
    connection.prefetch(forms::document_header_exists_select(connection, kind, number));
    for (db::Connection::BatchStatement& read : steps.reads_ahead(connection)) connection.prefetch(std::move(read));
    if (!steps.may_change(connection, number)) return false;
    if (!forms::document_header_exists(connection, kind, number)) {
        steps.tell_not_stored(forms::kDocumentGoneNoSaveMessage);
        return false;
    }
    if (!steps.prepare()) return false;
    if (!steps.check_header()) return false;
    if (!steps.check_lines(connection)) return false;
    steps.store(number);
    return true;
}

std::optional<std::string> posted_save_refusal(db::Connection& connection, const kinds::DocumentKind& kind,
                                               const std::string& number) {
    if (kinds::document_is_posted(connection, kind, number)) return kinds::kPostedNoSaveMessage;
    return std::nullopt;
}

}  // namespace morvantis::documents
