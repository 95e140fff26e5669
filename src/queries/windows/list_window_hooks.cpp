/*
 * Gives list windows their standard print and search actions as a pair of hooks. Both work from
 * the list's definition and from the title the window shows, so a printout or query carries the
 * same heading as the list.
 */
#include "queries/windows/list_window_hooks.h"

#include <QLabel>

#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"
#include "queries/windows/query_window.h"
#include "session/login_context.h"
#include "session/rights.h"
#include "session/window_catalog.h"

namespace morvantis::queries {

forms::ListHooks list_window_hooks() { return {print_list, search_list}; }

void search_list(forms::ListWindow& window) {
    open_query_window(window.catalog(), &window, window.list().table, "0", window.lbtitle->text().toStdString());
}

void print_list(forms::ListWindow& window) {
    const forms::ListDefinition& list = window.list();
    session::LoginContext& context = window.catalog().context();
    // A list that names no print right prints without a check; a refused right or a closed account
    // ends the print here.
    if (!list.print_right.empty() && !session::check_right(context, list.print_right)) return;
    if (!context.account_connection) return;
    printing::ModelPrintableGrid grid(*window.vsgrid1->model());
    printing::print_grid_to_excel(*context.account_connection, list.print_template, grid,
                                  window.lbtitle->text().toStdString(), "1", "", list.footer_text);
}

}  // namespace morvantis::queries
