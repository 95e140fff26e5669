#pragma once
// A family's table of its own constants per kind, keyed by the kind's form
// name in upper case, and its lookup for a kind of that family.
#include <map>
#include <string>

#include "common/text.h"
#include "kinds/document_kind.h"

namespace morvantis::documents {

template <class Steps>
using FamilySteps = std::map<std::string, Steps>;

// The row of `kind` in `table`; nullptr for a kind of another family or without a row.
template <class Steps>
const Steps* find_family_steps(const FamilySteps<Steps>& table, kinds::WindowFamily family,
                               const kinds::DocumentKind& kind) {
    if (kind.window.family != family) return nullptr;
    auto found = table.find(ascii_upper(kind.form));
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace morvantis::documents
