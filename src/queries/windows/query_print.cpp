/*
 * Prints a result grid through the given template, passing on its title and totals line. Without
 * an open account it tells the operator and returns false before touching the grid.
 */
#include "queries/windows/query_print.h"

#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "session/login_context.h"

namespace morvantis::queries {

bool print_query_result(session::LoginContext& context, const std::string& template_name, ui::Grid& grid,
                        const std::string& title, const std::string& totals_line) {
    if (!context.account_connection) {
        ui::messages().info("没有打开帐套,不能打印。");
        return false;
    }
    // Mode "3": the totals line goes after "合计" under the grid; no footer line.
    printing::ModelPrintableGrid printable(*grid.model());
    // The last two texts are the totals line and the footer, in that order; the footer is passed
    // empty.
    return printing::print_grid_to_excel(*context.account_connection, template_name, printable, title, "3",
                                         totals_line, "");
}

}  // namespace morvantis::queries
