#pragma once
// A field of a document header or of an add or modify window whose column
// holds numbers takes a number only. When the operator leaves it (Tab, a
// click elsewhere in the window) with another text in it, the rules' own
// message "<caption>为数值型字段,请确认输入数字!" is shown and the field has
// the focus again with its text selected, to be typed over. An empty field
// passes: whether it may stay empty is the save's to say, and the save checks
// every number field again. Leaving by switching windows (another window
// activated, a pop-up) is no leaving: the field is checked when the focus
// goes elsewhere in its own window. Left for a button whose work has shown
// a box by the time the check runs (the save's own check of the same field),
// the field says nothing more: one message is enough.
#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace morvantis::forms {

// `number_caption` gives the field's caption while it shows a number column,
// nullopt while it shows another (a window lays its fields out again for
// each table or kind).
void guard_number_field(QLineEdit& field, std::function<std::optional<std::string>()> number_caption);

}  // namespace morvantis::forms
