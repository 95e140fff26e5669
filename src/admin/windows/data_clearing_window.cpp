/*
 * Adds a red warning to the catalogue window and clears the marked table groups once the operator
 * agrees. clear_data names the marked functions in its question, and only after a Yes does it read
 * the groups and open the server. The work runs inside with_progress, so the grid is read again
 * when it ends.
 */
#include "admin/windows/data_clearing_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "admin/data_clearing.h"
#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "platform/db/server.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::admin {

DataClearingWindow::DataClearingWindow(session::LoginContext& context, QWidget* parent)
    : BackupCatalogWindow(context, kDataClearingWindow, "数据清除", true, parent) {
    Label2 = new QLabel(QString::fromUtf8(kDataClearingWarning), frame1);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setStyleSheet("color: #c00000;");
    options_area()->addWidget(Label2);
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { clear_data(); }));
    bind_catalog();
}

bool DataClearingWindow::clear_data() {
    auto& account = *context_.account_connection;
    // Tested before the question, so that nobody is asked to confirm a clearing that is then
    // refused.
    if (ui::tell_if_read_only(account)) return false;
    std::string question = kDataClearingQuestion;
    const auto functions = marked_backup_functions(account);
    if (!functions.empty()) {
        question += "\n将清除：";
        // The separator goes before each name but the first: A, B and C give "A、B、C". With nothing
        // marked the question is asked without a list.
        for (std::size_t i = 0; i < functions.size(); ++i) question += (i ? "、" : "") + functions[i];
    }
    if (!ui::messages().ask_yes_no(question, ui::kSoftwareTitle, ui::Icon::Question, ui::Answer::No)) return false;
    const auto groups = marked_backup_groups(account);
    auto server = open_server();
    try {
        with_progress([&] {
            Frame3->set_status("系统正在数据清除......");
            clear_table_groups(*server, account, groups, [&](int done, int total) {
                // `done` may equal the number of groups, and groups[done] would then lie past the
                // end. With 3 groups, 0 to 2 name a group and 3 only moves the step.
                if (done < static_cast<int>(groups.size()))
                    Frame3->set_status("系统正在数据清除【" + groups[done] + "】.....");
                Frame3->set_step(done, total);
            });
        });
    } catch (const ServerOperationBusy& busy) {
        ui::messages().info(busy.what());
        return false;
    }
    ui::messages().info(kDataClearingDoneMessage);
    return true;
}

}  // namespace morvantis::admin
