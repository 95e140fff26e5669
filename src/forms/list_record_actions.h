#pragma once
// The modify and delete buttons of a list window, for any list that hands
// itself over as a ListCaller: both act on the record of the grid's
// selected row (after a heading sort too: the recordset's rows are ordered
// as shown).
#include <functional>
#include <string>

#include "forms/record_deletion.h"

class QWidget;
namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
}  // namespace morvantis::ui

namespace morvantis::forms {

class ListCaller;

inline constexpr const char* kNothingToModifyMessage = "无数据可修改！";

// "无数据可修改！" on an empty list (nothing opens); else the modify window
// over `table` on the selected record, modal, parented on `caller_form`.
void modify_selected_record(session::LoginContext& context, ListCaller& list, ui::Grid& grid,
                            QWidget* caller_form, const std::string& table);

// delete_current_record on the selected record of `grid`'s list.
DeleteOutcome delete_selected_record(ui::DataControl& data_control, ui::Grid& grid,
                                     const std::function<void()>& refresh_footer = {});

}  // namespace morvantis::forms
