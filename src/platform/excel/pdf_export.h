#pragma once
// Turns a saved workbook into PDF with the office suite in headless mode.
#include <stdexcept>
#include <string>

namespace morvantis::excel {

class PdfExportError : public std::runtime_error {
public:
    enum class Kind { OfficeMissing, Failed, TimedOut };
    PdfExportError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// "soffice" or "libreoffice" found on the search path; empty when neither is.
std::string find_office_program();

struct PdfExporter {
    // The office program; empty: find_office_program().
    std::string program;
    int timeout_seconds = 180;

    // Writes <output folder>/<workbook name>.pdf and returns its path. Each
    // run has a profile folder of its own, so conversions of several
    // processes at once do not wait for one another. Throws PdfExportError.
    std::string convert(const std::string& workbook_path, const std::string& output_folder) const;
};

}  // namespace morvantis::excel
