/*
 * Carries a printout from its template to the saved file, turning a standard exception at any step
 * into one message and an empty result.
 */
#include "printing/print_frame.h"

#include <exception>

#include "platform/excel/workbook.h"
#include "printing/report_workbook.h"

namespace morvantis::printing {

std::optional<SavedPrintout> save_through_template(const std::string& template_name,
                                                   const std::function<void(excel::Sheet&)>& write) {
    SavedPrintout saved;
    try {
        saved.application = excel::start_application();
        TemplateSheet opened = open_template_sheet(*saved.application, template_name);
        write(opened.sheet);
        saved.application->set_caption(kPreviewCaption);
        saved.path = save_report(opened.workbook);
    } catch (const std::exception&) {
        // There is no application to clean up when start_application itself threw.
        if (saved.application) saved.application->close_all_workbooks();
        show_print_error();
        return std::nullopt;
    }
    return saved;
}

}  // namespace morvantis::printing
