#pragma once
// The item roles of this program's own, beside Qt's.
#include <Qt>

namespace morvantis::ui {

// A role the grid models answer for a cell with a value: true when the
// value is a number, false for text and dates; no answer for an empty
// cell. The printing prints the numbers of a column as numbers by it.
inline constexpr int kCellIsNumberRole = Qt::UserRole + 1;

}  // namespace morvantis::ui
