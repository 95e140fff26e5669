/*
 * Carries out a list's modify and delete on the row selected in its grid. Both first move the
 * recordset to that row, since the code they hand over to works on the current record. Modify
 * tests for a record before it opens its window; delete hands straight on.
 */
#include "forms/list_record_actions.h"

#include "forms/add_modify.h"
#include "forms/add_modify_window.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

namespace morvantis::forms {

namespace {

// With a closed control or no current row (below 0) the recordset stays where it was.
void select_grid_row(ui::DataControl& data_control, const ui::Grid& grid) {
    int row = grid.current_row();
    if (data_control.is_open() && row >= 0) data_control.recordset().move_to(row);
}

}  // namespace

void modify_selected_record(session::LoginContext& context, ListCaller& list, ui::Grid& grid,
                            QWidget* caller_form, const std::string& table) {
    ui::DataControl& data_control = list.list_data_control();
    select_grid_row(data_control, grid);
    if (!data_control.is_open() || data_control.recordset().eof() || data_control.recordset().bof()) {
        ui::messages().info(kNothingToModifyMessage);
        return;
    }
    open_modify_window(context, list, caller_form, table);
}

DeleteOutcome delete_selected_record(ui::DataControl& data_control, ui::Grid& grid,
                                     const std::function<void()>& refresh_footer) {
    select_grid_row(data_control, grid);
    return delete_current_record(data_control, &grid, refresh_footer);
}

}  // namespace morvantis::forms
