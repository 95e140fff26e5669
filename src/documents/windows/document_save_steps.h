#pragma once
// The steps the save buttons of every document window share: a header
// value by its column, whether the window shows lines, the save's field
// rules over the header, and the save itself around a family's store
// (save_document_with), in the order the engine gives a save's steps
// (documents/document_save.h).
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/records/header_values.h"
#include "platform/db/connection.h"
#include "rules/rule_outcome.h"
namespace morvantis::kinds {
struct DocumentKind;
}
namespace morvantis::forms {
class DocumentForm;
}
namespace morvantis::rules {
struct RuleContext;
}

namespace morvantis::documents {

// The value of the header field that shows header table column `column`,
// trimmed; empty when no field shows it.
std::string header_text(const forms::DocumentForm& form, std::string_view column);

// Whether the window's lines grid shows any line (the header totals of a
// window without lines read "0.00").
bool lines_shown(forms::DocumentForm& form);

// The save's field rules (required, type, unique within the document
// table) over every shown header field of the kind's header table;
// every failing field says why. True when all passed.
bool validate_document_header(forms::DocumentForm& form);

// What a family's save does at the steps of save_document_with.
class FamilySave {
public:
    virtual ~FamilySave() = default;
    // The number of the document on the window, trimmed, with whatever else
    // the family reads from the header; nullopt refuses the save (having told
    // why, if anything is told).
    virtual std::optional<std::string> read_header(forms::DocumentForm& form) = 0;
    // The selects of the family's steps that can be asked for ahead
    // (DocumentSaveSteps::reads_ahead).
    virtual std::vector<db::Connection::BatchStatement> reads_ahead(db::Connection&) { return {}; }
    // Whether the stored document may change (the posting state, a voucher);
    // false refuses, having told why.
    virtual bool may_change(db::Connection& connection, const std::string& number) = 0;
    // Before the window turns busy: the lines read again, the checks of the
    // header the family makes; false refuses, having told why.
    virtual bool prepare(forms::DocumentForm& form) = 0;
    // Whether the window stays busy to the end (past the lines shown again
    // and the saved message), not only while the document is stored.
    virtual bool busy_to_the_end() const { return false; }
    // Once the header's field rules passed: the family's checks of the
    // stored lines; false refuses, having told why.
    virtual bool check_lines(db::Connection&) { return true; }
    // Stores the document from the header values; what the header formulas
    // reported on the way.
    virtual rules::RuleOutcome store(forms::DocumentForm& form, const rules::RuleContext& context,
                                     forms::HeaderValues& header, bool lines_shown, const std::string& number) = 0;
    // Told after the document is shown as stored, before "保存成功!".
    virtual void tell_after_store() {}
    // The family's own refusal from its store: told, and true (the focus
    // then goes to the field it names, if any); false for any other error.
    virtual bool tell_refusal(const std::exception&) { return false; }
    // Whether a write the database refused is told as such (the lines
    // shown again), not as a failed save.
    virtual bool tells_write_refusal() const { return true; }
};

// The steps the trade and internal families share: whether a document is on
// the window (else "没有可保存的单据,请先新增单据!" is told), and whether the
// stored document may change (a posted one may not: "该单据已入帐,不能修改！").
bool tell_if_no_document(forms::DocumentForm& form);
bool may_change_unless_posted(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);

// The save of the window's document: its number read, then the steps in the
// engine's order (documents/document_save.h): whether it may change, whether
// it is still stored, the family's preparation, then busy the header's field
// rules, the family's line checks, the store from the header values, the
// outcome and the header as stored shown, the lines shown again and
// "保存成功!" (unless the form tells it not, forms::TellsSaved). Under
// forms::StoresOnlyChanges a document stored unchanged since the window's
// last save is not stored again: the checks and the message go as they
// would. A header total that cannot be computed is told, a
// refused write too, any other error as a failed save (the lines shown
// again). True when the document was stored (or was so already).
bool save_document_with(forms::DocumentForm& form, FamilySave& family);

}  // namespace morvantis::documents
