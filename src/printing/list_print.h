#pragma once
// The print of a list window's rows through its workbook template, with the
// total row under them: every column of the model, numbers as numbers.
#include <string>

class QAbstractItemModel;

namespace morvantis::db {
class Connection;
}

namespace morvantis::printing {

// As print_grid_to_excel in mode "3" over the whole model; false when
// nothing was printed (the print says why).
bool print_list_to_excel(db::Connection& account_connection, QAbstractItemModel& rows,
                         const std::string& template_name, const std::string& title);

}  // namespace morvantis::printing
