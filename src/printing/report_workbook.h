#pragma once
// What every printout shares: its template in the program folder, the
// output workbook report.xlsx beside it, and the message of a failed print.
#include <optional>
#include <string>

namespace morvantis::excel {
class Application;
class Sheet;
class Workbook;
}

namespace morvantis::printing {

inline constexpr const char* kPrintErrorText = "打印时打开Miscrsot Excel错误。";
inline constexpr const char* kPreviewCaption = "打印预览窗口";
inline constexpr const char* kReportName = "report.xlsx";

// The template file for a name as the print code gives it ("ckda.xls",
// "\\ckda.xls" or a full path): the .xlsx of that name in the program folder
// (or in the given folder), whatever the letter case. nullopt when none.
std::optional<std::string> find_template(const std::string& name);

// The template's workbook opened in the application, its sheet "sheet1"
// made the active one. Throws WorkbookError when the template is missing or
// broken or has no such sheet.
struct TemplateSheet {
    excel::Workbook& workbook;
    excel::Sheet& sheet;
};
TemplateSheet open_template_sheet(excel::Application& application, const std::string& template_name);

// Saves the workbook as report.xlsx in the program folder and returns the
// path written. When report.xlsx is in use (opened in a spreadsheet
// program, write-protected, or the workbook's own file), the next free name
// report1.xlsx, report2.xlsx, ... is taken and the operator is told where the
// printout went. Throws WorkbookError when no name can be written.
// Every client started from one program folder saves the same report.xlsx:
// each takes its turn (a lock on the program folder) to save it and to make
// a copy of its own (printout_copy.h), which its pages are made from and
// its messages and its spreadsheet program name, so two clients printing
// at once never get one another's printout.
std::string save_report(excel::Workbook& workbook);

// The OK box without icon that ends a failed print.
void show_print_error();

}  // namespace morvantis::printing
