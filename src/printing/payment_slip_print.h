#pragma once
// The slip of one payment or receipt: the list's captions down column A
// from row 5, the values of one list row beside them in column B, the title
// in A1, the copy note and the signature line under the fields and a frame
// around the captions and values. Printed through the frame of the grid
// printouts (printing/grid_print.h).
#include <string>

namespace morvantis::printing {

class PrintableGrid;

// `row` counts the grid's data rows from 0. Texts are written as the grid
// shows them (a date is not reformatted); the title is trimmed. A row that
// is no row of the grid, a missing or broken template or a printout that
// cannot be saved shows the print error message and returns false.
bool print_payment_slip_to_excel(const std::string& template_name, const PrintableGrid& grid, int row,
                                 const std::string& copy_note, const std::string& signature_line,
                                 const std::string& title);

}  // namespace morvantis::printing
