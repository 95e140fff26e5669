/*
 * Turns a column name into a form slot and gives that slot the keyboard, once any message has been
 * shown.
 */
#include "forms/refusal_at_field.h"

#include "forms/document_form.h"
#include "platform/ui/messages.h"

namespace morvantis::forms {

void focus_column_field(DocumentForm& form, std::string_view column) {
    if (column.empty()) return;
    const int slot = form.slot_of_column(std::string(column));
    // A negative slot means that no field shows the column.
    if (slot < 0 || !form.field_visible(slot) || !form.field_enabled(slot)) return;
    form.focus_field(slot);
}

void tell_refusal_at_field(DocumentForm& form, const std::string& message, std::string_view column) {
    ui::messages().info(message);
    focus_column_field(form, column);
}

}  // namespace morvantis::forms
