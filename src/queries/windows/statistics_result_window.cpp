/*
 * Loads a grouped statement into the window's own data control, binds the grid to it, formats and
 * totals the sum columns, and raises the window. The title and grid are touched only once all rows
 * are in, so a failed statement leaves by an earlier path that puts the old record source back.
 * The plain print takes the grid model and title as the last successful run left them.
 */
#include "queries/windows/statistics_result_window.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include "common/text.h"
#include "forms/footer_window.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_action.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "queries/windows/query_windows.h"
#include "session/login_context.h"

namespace morvantis::queries {
namespace {

ResultWindowLook statistics_result_look() {
    ResultWindowLook look;
    look.name = kStatisticsResultWindowName;
    look.caption = "返利统计结果";
    look.title = "统计结果";
    return look;
}

}  // namespace

StatisticsResultWindow::StatisticsResultWindow(session::LoginContext& context, QWidget* parent)
    : QueryResultWindow(context, statistics_result_look(), parent) {
    // frame1 and its layout come from the base constructor. The last item of that layout is taken
    // as the button row; were it not a box layout, the button would get no place in it.
    uc_grap1 = new ui::PictureButton(ui::ButtonFace::Print, frame1);
    uc_grap1->setObjectName("uc_grap1");
    uc_grap1->setToolTip(QStringLiteral("打印(不含合计)"));
    // Beside the print with totals, in the row of buttons under the footer.
    if (auto* buttons = qobject_cast<QBoxLayout*>(frame1->layout()->itemAt(frame1->layout()->count() - 1)->layout()))
        buttons->insertWidget(1, uc_grap1);
    connect(uc_grap1, &ui::PictureButton::pressed, this, ui::window_action([this] { print_plain(); }));
}

bool StatisticsResultWindow::show_statistics(const std::string& title, const std::string& sql,
                                             const db::Params& params, int group_columns,
                                             const std::vector<int>& sum_places) {
    session::LoginContext& context = login_context();
    if (!context.account_connection) return false;
    // Copied before set_record_source replaces them, since the catch block needs both to go back.
    std::string old_source = Adodc1->record_source();
    db::Params old_params = Adodc1->record_source_params();
    try {
        Adodc1->set_connection(*context.account_connection);
        Adodc1->set_record_source(sql, params);
        Adodc1->refresh();
        // A grouped result has no key to page by; every row is read now, so
        // the footer below covers them all.
        Adodc1->recordset().load_all();
    } catch (const std::exception& e) {
        ui::messages().info(std::string("统计失败：") + e.what());
        try {
            Adodc1->set_record_source(old_source, old_params);
            // An empty old source means no earlier result to reload. A failure here is swallowed,
            // as the operator has already been told of the first one.
            if (!old_source.empty()) Adodc1->refresh();
        } catch (const std::exception&) {
        }
        return false;
    }
    lbtitle->setText(QString::fromStdString(title));
    vsgrid1->bind(Adodc1);
    for (int c = 0; c < vsgrid1->column_count(); ++c) {
        std::string format;
        // For a group column the subtraction wraps to a huge number, so c >= group_columns is
        // tested before sum is used. With group_columns 2 and sum_places {2, 0}, column 2 gets
        // "0.00", column 3 gets "0", and columns 0 and 1 get an empty format.
        std::size_t sum = static_cast<std::size_t>(c - group_columns);
        if (c >= group_columns && sum < sum_places.size())
            format = sum_places[sum] > 0 ? "0." + std::string(static_cast<std::size_t>(sum_places[sum]), '0') : "0";
        vsgrid1->set_column_format(c, format);
    }
    hide_footer();
    forms::show_grid_column_totals(*this, *vsgrid1, group_columns);
    bring_window_to_front(this);
    return true;
}

bool StatisticsResultWindow::print_plain() {
    session::LoginContext& context = login_context();
    if (!context.account_connection) return false;
    printing::ModelPrintableGrid printable(*vsgrid1->model());
    return printing::print_grid_to_excel(*context.account_connection, "tj.xls", printable,
                                         lbtitle->text().toStdString(), "1", "", "");
}

}  // namespace morvantis::queries
