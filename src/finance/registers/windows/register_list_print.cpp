/*
 * Prints a register's list window as it stands: rows from the grid's model, title from the label,
 * total text from the footer. Both the payment and salary windows come through here, after
 * checking their own print right; only the salary window passes a signature.
 */
#include "finance/registers/windows/register_list_print.h"

#include <QLabel>

#include "forms/list_window.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "printing/footer_total_text.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"

namespace morvantis::finance {

bool print_register_list(db::Connection& connection, forms::ListWindow& window,
                         const std::string& template_name, const std::string& signature) {
    printing::ModelPrintableGrid grid(*window.vsgrid1->model());
    return printing::print_grid_to_excel(connection, template_name, grid, window.lbtitle->text().toStdString(), "3",
                                         printing::footer_total_text(window.footer()), signature);
}

}  // namespace morvantis::finance
