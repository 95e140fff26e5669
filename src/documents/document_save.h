#pragma once
// The save of a stored document in the order every family and every caller
// runs its steps, without a window: whether the stored document may change
// (the family's guard: its posting state, its voucher), whether it is still
// stored (a tidy may have removed it), the caller's preparation and its
// checks of the header (a window's field rules), the family's checks of the
// stored lines, then the store, the family's service in one transaction,
// which takes the guard again under its lock. Nothing is written before the
// store; each check before it refuses, and the caller tells why.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

// The steps of one save, as its caller and its family take them.
class DocumentSaveSteps {
public:
    virtual ~DocumentSaveSteps() = default;
    // The selects the steps will run that can be asked for ahead, to go
    // with the first of them (db::Connection::prefetch).
    virtual std::vector<db::Connection::BatchStatement> reads_ahead(db::Connection& connection) { return {}; }
    // Whether the stored document may change; false refuses, having told why.
    virtual bool may_change(db::Connection& connection, const std::string& number) = 0;
    // Tells `refusal` when the document is no longer stored.
    virtual void tell_not_stored(const std::string& refusal) = 0;
    // The family's preparation (the lines read again, its checks of the
    // header); false refuses, having told why.
    virtual bool prepare() = 0;
    // The checks of the header's fields; false refuses, having told why.
    virtual bool check_header() = 0;
    // The family's checks of the stored lines; false refuses, having told why.
    virtual bool check_lines(db::Connection& connection) = 0;
    // Stores the document.
    virtual void store(const std::string& number) = 0;
};

// Runs `steps` on document `number` of `kind` in the order above. True when
// the document was stored. Whatever a step throws is the caller's to tell.
bool save_stored_document(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                          DocumentSaveSteps& steps);

// The refusal of a save for a posted document ("该单据已入帐,不能修改！"),
// asked first; nullopt when the stored document is not posted.
std::optional<std::string> posted_save_refusal(db::Connection& connection, const kinds::DocumentKind& kind,
                                               const std::string& number);

}  // namespace morvantis::documents
