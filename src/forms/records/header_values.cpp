/*
 * Copies a rule host's header fields into plain slots and writes the texts back by index, so both
 * calls need the same field order.
 */
#include "forms/records/header_values.h"

#include <algorithm>

#include "rules/rule_host.h"

namespace morvantis::forms {

HeaderValues read_header_values(const rules::RuleHost& form) {
    HeaderValues values;
    for (int i = 0; i < form.field_count(); ++i)
        values.push_back({form.field_caption(i), form.field_text(i), form.field_visible(i), form.field_enabled(i)});
    return values;
}

void show_header_values(rules::RuleHost& form, const HeaderValues& values) {
    // When the counts differ, the surplus slots or fields are left alone.
    const int count = std::min(form.field_count(), static_cast<int>(values.size()));
    for (int i = 0; i < count; ++i)
        if (form.field_text(i) != values[i].text) form.set_field_text(i, values[i].text);
}

}  // namespace morvantis::forms
