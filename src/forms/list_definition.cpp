/*
 * Works out the text a list window reads its rows from and the title above them.
 */
#include "forms/list_definition.h"

#include "common/text.h"
#include "forms/list_source.h"

namespace morvantis::forms {

std::string list_record_source(session::LoginContext& context, const ListDefinition& list) {
    if (!list.fixed_select.empty()) return list.fixed_select;
    // Nothing is put between the two parts, so `order` must bring its own leading space.
    return build_grid_select(context, list.table, "1") + list.order;
}

std::string list_title(const std::string& company_name, const std::string& title) {
    return trim(company_name) + title;
}

}  // namespace morvantis::forms
