/*
 * Deletes the current record of a data control after a question and then brings the list up to
 * date. The checks run from cheap to final: a record must be there, the database must be writable,
 * the operator must agree. Deleting and refreshing are caught separately, so the outcome tells
 * whether the record is gone.
 */
#include "forms/record_deletion.h"

#include "common/text.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"

namespace morvantis::forms {

DeleteOutcome delete_current_record(ui::DataControl& data_control, ui::Grid* grid,
                                    const std::function<void()>& refresh_footer) {
    if (!data_control.is_open()) return DeleteOutcome::NoRecord;
    auto& recordset = data_control.recordset();
    std::string question;
    try {
        if (recordset.eof() || recordset.bof()) return DeleteOutcome::NoRecord;
        auto shown = data_control.shown_fields();
        if (shown.empty()) return DeleteOutcome::NoRecord;
        question = "确认要删除" + recordset.field_name(shown.front()) + ":" +
                   trim(recordset.value(shown.front()).text()) + "吗?";
    } catch (const std::exception&) {
        return DeleteOutcome::NoRecord;
    }
    // Asked before the question, so the operator does not confirm a deletion that cannot happen.
    if (db::Connection* connection = data_control.connection();
        connection && ui::tell_if_read_only(*connection))
        return DeleteOutcome::DeleteFailed;
    if (!ui::messages().ask_yes_no(question)) return DeleteOutcome::Declined;
    try {
        recordset.delete_current();
    } catch (const db::WriteRefused& refusal) {
        ui::messages().info(refusal.what());
        return DeleteOutcome::DeleteFailed;
    } catch (const std::exception&) {
        ui::messages().info("删除失败!");
        return DeleteOutcome::DeleteFailed;
    }
    // From here on the record is deleted; an exception must not be reported as a failed delete.
    try {
        recordset.requery();
        if (grid) grid->rebind();
        if (refresh_footer) refresh_footer();
    } catch (const std::exception& e) {
        // The grid is bound again even after a failed requery or footer, so it follows the
        // recordset's present state.
        if (grid) grid->rebind();
        ui::messages().info(std::string("记录已删除,但刷新列表失败: ") + e.what());
        return DeleteOutcome::RefreshFailed;
    }
    return DeleteOutcome::Deleted;
}

}  // namespace morvantis::forms
