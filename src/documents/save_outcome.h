#pragma once
// What a document window's save came to.
namespace morvantis::documents {

enum class SaveOutcome {
    Refused,     // nothing was written (a message said why)
    Saved,       // stored
    SavedShort,  // stored, with missing or insufficient stock reported
};

}  // namespace morvantis::documents
