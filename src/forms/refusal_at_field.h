#pragma once
// A refusal that names a header field the operator is to fill or correct
// ("请选择部门", a warehouse left empty): told as every refusal is, then the
// keyboard on that field, as a failed field check leaves it, not on the
// button that was pressed. The field goes by the header table column it
// shows (kinds/field_refusal.h), never by its caption. The focus is given
// to the field once the box has closed; the window's own activation then
// comes back to it (a child window's frame and ui::ActivationReturn give
// the focus back to the control that had it last).
#include <string>
#include <string_view>

namespace morvantis::forms {

class DocumentForm;

// The focus on the field that shows header table column `column`, when one
// is shown and may be typed in; nothing for an empty column or a field
// that isn't.
void focus_column_field(DocumentForm& form, std::string_view column);

// Tells `message` (an information box), then focus_column_field.
void tell_refusal_at_field(DocumentForm& form, const std::string& message, std::string_view column);

}  // namespace morvantis::forms
