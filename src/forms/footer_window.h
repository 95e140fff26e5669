#pragma once
// The footer pairs of a list window (`Label1(k)` caption, `Text1(k)` total)
// filled from the footer totals.
#include <string>

#include "forms/form_roles.h"
#include "metadata/grid_select.h"

namespace morvantis::ui {
class DataControl;
class Grid;
}  // namespace morvantis::ui

namespace morvantis::forms {

// Shows the totals of the list's table in the form's footer pairs: each pair
// captioned and made visible, pairs after the last total untouched. More
// totals than pairs: the pairs are filled and a message says how many totals
// were left out. A refused sum or broken metadata: a message, false.
// `from`: what the list reads in place of the table (metadata::gridoption_totals).
bool show_gridoption_totals(FieldArrays& form, ui::DataControl& data_control, ui::Grid& grid, bool visible_only,
                            const std::string& table, const metadata::SqlCondition& condition = {}, std::string_view from = {});

// The statistics footer: the sums of the grid's columns after the key columns.
bool show_grid_column_totals(FieldArrays& form, ui::Grid& grid, int key_columns);

}  // namespace morvantis::forms
