#pragma once
// The frame every template printout shares, up to the save: a new
// application, the template's sheet "sheet1" (`template_name` as the print
// code names it), `write` fills the sheet, the preview caption, report.xlsx
// saved. Any failure up to the save (including one `write` throws) closes
// the workbooks, shows the print error message and returns nullopt; the
// template is never written. What is done with the saved printout (a
// preview, a print, the workbooks closed) is the caller's:
// print_through_template (grid_print.h) previews it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace morvantis::excel {
class Application;
class Sheet;
}

namespace morvantis::printing {

// The saved printout: its application, whose workbooks are still open, and
// the file written.
struct SavedPrintout {
    std::shared_ptr<excel::Application> application;
    std::string path;
};

std::optional<SavedPrintout> save_through_template(const std::string& template_name,
                                                   const std::function<void(excel::Sheet&)>& write);

}  // namespace morvantis::printing
