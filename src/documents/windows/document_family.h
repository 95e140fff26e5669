#pragma once
// The steps in which a family of document kinds (trade, internal, ...)
// differs inside the one business document window. The window runs the
// buttons every kind shares and calls its family for the rest; a family is
// one object, registered with the window catalogue for the kinds whose
// window facet names it, and reads its own constants per kind from its own
// folder's table.
#include <string>
#include <vector>

#include "documents/save_outcome.h"
#include "platform/db/connection.h"
namespace morvantis::kinds {
struct DocumentKind;
}
namespace morvantis::forms {
enum class CodeEntry;
}

namespace morvantis::documents {

class BusinessDocumentWindow;

class DocumentFamily {
public:
    virtual ~DocumentFamily() = default;

    // Adds the family's own controls to a window just built (the links over
    // the header, a hidden command); the window hides the links frame when
    // no `Label2` was added.
    virtual void add_controls(BusinessDocumentWindow& window) const {}
    // Fills the window's current line from the goods of a typed code, as
    // Enter asks for it or as the clerk left the cell (forms::CodeEntry);
    // true when goods were found.
    virtual bool fill_line_from_code(BusinessDocumentWindow& window, const std::string& code,
                                     forms::CodeEntry entry) const = 0;
    // The selects that fill_line_from_code will run for `code` typed with
    // Enter, as it will run them, asked for ahead with the code's write
    // (db::Connection::prefetch); none by default.
    virtual std::vector<db::Connection::BatchStatement> code_reads(BusinessDocumentWindow& window,
                                                                   const std::string& code) const {
        return {};
    }
    // The browse button of the key column: the family's goods picker.
    virtual void open_goods_picker(BusinessDocumentWindow& window) const = 0;
    // Before the new command asks for a new line or document.
    virtual void before_new_command(BusinessDocumentWindow& window) const {}
    // The lookup button of header slot `slot` when the family looks the field
    // up its own way; false leaves it to the field rules' pick list.
    virtual bool look_up_header_field(BusinessDocumentWindow& window, int slot) const { return false; }
    // The kind's save of the document on the window, with its messages.
    virtual SaveOutcome save(BusinessDocumentWindow& window) const = 0;
    // The selects that save reads first, as it will read them, for the post
    // button that asks for them ahead with its own checks; none by default.
    virtual std::vector<db::Connection::BatchStatement> save_reads(BusinessDocumentWindow& window) const {
        return {};
    }
    // Before the line delete asks its question; false, having said why, stops it.
    virtual bool ready_to_delete_line(BusinessDocumentWindow& window) const { return true; }
    // The line delete saves also when there was no line to delete.
    virtual bool saves_after_empty_delete(const kinds::DocumentKind& kind) const { return false; }
    // What the post checks before its save; false, having said why, stops it.
    virtual bool ready_to_post(BusinessDocumentWindow& window) const { return true; }
    // The tidy of the kind's documents and numbers, one transaction
    // (forms::tidy_documents unless the family keeps other documents).
    virtual void tidy_documents(db::Connection& connection, const kinds::DocumentKind& kind) const;
    // The unpost asks the access code first.
    virtual bool unpost_asks_access_code(const kinds::DocumentKind& kind) const = 0;
};

}  // namespace morvantis::documents
