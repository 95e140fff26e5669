#pragma once
// The table of the document kinds: the one place where each kind is
// described. A new kind is a row here, with the facets it needs, plus its
// own rules in its own folder (see docs/architecture.md).
#include <string_view>
#include <vector>

#include "kinds/document_kind.h"

namespace morvantis::kinds {

const std::vector<DocumentKind>& document_kinds();

// The kind by its kind name, window name or header table (letter case of
// the names does not matter); nullptr when none.
const DocumentKind* find_document_kind(std::string_view name);
// The kind whose header table is `table` (letter case ignored); nullptr when none.
const DocumentKind* find_kind_by_header_table(std::string_view table);
// The kind whose lines table is `table` (letter case ignored); nullptr when none.
const DocumentKind* find_kind_by_lines_table(std::string_view table);
// The kind whose line procedure (its lines grid's layout) is `procedure`,
// compared exactly, letter case included; nullptr when none.
const DocumentKind* find_kind_by_line_procedure(std::string_view procedure);
// The kind whose settings row is `settings_name` (blanks around ignored); nullptr when none.
const DocumentKind* find_kind_by_settings_name(std::string_view settings_name);

}  // namespace morvantis::kinds
