#pragma once
// What a value box does when the clerk leaves it after typing in it: Tab,
// Shift+Tab or a click elsewhere in its window runs `leave` (a header
// field's or an add window's field's exact lookup, so that a code typed and
// left fills its name as Enter would have). Leaving by switching windows
// (another window activated, a pop-up such as Enter's own pick list) is no
// leaving: the field is left when the focus goes elsewhere in its own
// window. Enter in the box runs the box's own lookup, and the box counts as
// untyped again after it, as after every text its window writes into it.
#include <functional>

class QLineEdit;

namespace morvantis::forms {

void on_leaving_typed_field(QLineEdit& field, std::function<void()> leave);

}  // namespace morvantis::forms
