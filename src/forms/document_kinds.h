#pragma once
// The twelve document kinds of the system and the names that go with each:
// the kind name (the key of the daily numbering and of the entry settings),
// the window, the header table, the lines table and the line procedure that
// returns a document's lines, the number of header slots of the window, the
// settings name that the settings window and the document print use, the
// print right and the print template.
#include <string>
#include <string_view>
#include <vector>

namespace morvantis::forms {

struct DocumentKind {
    std::string kind;            // "出仓单": maxdh.lb, setting.djmc of the new-line copy
    std::string form;            // "frmccd"
    std::string header_table;    // "CCD1"
    std::string lines_table;     // "CCD2"
    std::string line_procedure;  // "addCCD2", also the gridoption name of the grid's columns
    int header_slots = 22;       // header slots of the window: 22 or 24
    std::string settings_name;   // setting.djmc of the settings window and the print
    std::string print_right;     // "出仓单打印"
    std::string print_template;  // "CCD.xls", in the program folder
};

const std::vector<DocumentKind>& document_kinds();

// The kind by its kind name, window name or header table (letter case of
// the names does not matter); nullptr when none.
const DocumentKind* find_document_kind(std::string_view name);

}  // namespace morvantis::forms
