/*
 * Stores a changed header text in its slot, then runs that slot's header rules and collects what
 * they report.
 */
#include "forms/records/header_values_host.h"

#include "rules/field_rules.h"

namespace morvantis::forms {

void HeaderValuesHost::set_field_text(int index, const std::string& text) {
    HeaderSlot& slot = values_.at(index);
    if (slot.text == text) return;
    // Stored before the rules run, because they are handed this host and may read the slot;
    // setting an equal text again ends above.
    slot.text = text;
    if (!slot.visible || !context_.connection) return;
    outcome_.append(rules::apply_field_rules(context_, *this, nullptr, index + 1, header_table_, slot.caption,
                                             rules::masks::kHeaderChange));
}

}  // namespace morvantis::forms
