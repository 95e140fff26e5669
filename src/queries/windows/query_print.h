#pragma once
// The print of a query result: the grid with its title and the line of
// totals through the queried table's template, with the total row.
#include <string>

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class Grid;
}

namespace morvantis::queries {

// False when the print failed; the reason has been shown to the operator.
bool print_query_result(session::LoginContext& context, const std::string& template_name, ui::Grid& grid,
                        const std::string& title, const std::string& totals_line);

}  // namespace morvantis::queries
