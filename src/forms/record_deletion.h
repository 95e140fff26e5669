#pragma once
// Deleting the record on which a list's data control stands: ask, delete,
// read the list again, refresh its grid and recompute its footer.
#include <functional>

namespace morvantis::ui {
class DataControl;
class Grid;
}  // namespace morvantis::ui

namespace morvantis::forms {

enum class DeleteOutcome {
    NoRecord,       // the list is empty or not on a record: nothing asked
    Declined,       // the operator answered No
    Deleted,        // deleted and the list refreshed
    DeleteFailed,   // the delete itself failed: "删除失败!" (or the refusal of
                    // the table's write guard, db::WriteRefused), nothing changed
    RefreshFailed,  // deleted, but reading the list again or the totals failed
};

// On a database kept read-only, shows the refusal alone (DeleteFailed).
// Else asks "确认要删除<first column>:<its trimmed value>吗?" and on Yes deletes
// the current record, re-queries the recordset, re-binds `grid` (when given)
// and calls `refresh_footer` (when given; the list window recomputes its
// footer totals there). "删除失败!" is shown only when the delete itself
// failed; a failure after it says that the record is gone but the list could
// not be refreshed.
DeleteOutcome delete_current_record(ui::DataControl& data_control, ui::Grid* grid,
                                    const std::function<void()>& refresh_footer = {});

}  // namespace morvantis::forms
