#pragma once
// Turns a saved workbook into PDF with the office suite in headless mode:
// handed to the office kept running for this process where the program is
// a LibreOffice installation's (office_instance.h), else by a run of the
// program of its own for each conversion.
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

    // Writes <output folder>/<workbook name>.pdf and returns its path,
    // within timeout_seconds. Every process converts in an office and a
    // profile of its own, so conversions of several processes at once do
    // not wait for one another. Throws PdfExportError.
    std::string convert(const std::string& workbook_path, const std::string& output_folder) const;
};

}  // namespace morvantis::excel
