#include "printing/list_print.h"

#include "printing/grid_print.h"
#include "printing/printable_grid.h"

namespace morvantis::printing {

bool print_list_to_excel(db::Connection& account_connection, QAbstractItemModel& rows,
                         const std::string& template_name, const std::string& title) {
    ModelPrintableGrid grid(rows);
    return print_grid_to_excel(account_connection, template_name, grid, title, "3", "", "");
}

}  // namespace morvantis::printing
