#pragma once
// The desktop's print output: the saved workbook becomes PDF through the
// office suite, which the preview window shows and the printer receives.
// Where the office suite is missing or fails, or the operator cancels its
// wait, a message says so and where the printout is. What the output
// converts, names and opens is this client's own copy of the printout
// (printout_copy.h), never the program folder's report.xlsx, which another
// client's print may have overwritten meanwhile.
#include <memory>
#include <string>

#include "platform/excel/pdf_export.h"
#include "printing/print_output.h"

class QTemporaryDir;

namespace morvantis::printing {

class DesktopPrintOutput final : public PrintOutput {
public:
    explicit DesktopPrintOutput(excel::PdfExporter exporter = {});
    ~DesktopPrintOutput() override;

    void preview(const std::string& workbook_path, const std::string& caption,
                 const std::string& report_name) override;
    void print(const std::string& workbook_path) override;
    void open_for_editing(const std::string& workbook_path) override;

private:
    // The PDF in a temporary folder of its own; nullptr after a message.
    std::unique_ptr<QTemporaryDir> convert(const std::string& workbook_path, const std::string& action,
                                           std::string& pdf_path) const;

    excel::PdfExporter exporter_;
};

// The message when a printout cannot be shown or printed; the file it
// names stays until the client ends.
void report_output_failure(const std::string& reason, const std::string& action,
                           const std::string& workbook_path);

}  // namespace morvantis::printing
