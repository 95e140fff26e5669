#pragma once
// Turns a saved workbook into PDF with the office suite in headless mode:
// handed to the office kept running for this process where the program is
// a LibreOffice installation's (office_instance.h), else by a run of the
// program of its own for each conversion.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/excel/process_wait.h"

namespace morvantis::excel {

class PdfExportError : public std::runtime_error {
public:
    enum class Kind { OfficeMissing, Failed, TimedOut, Cancelled };
    PdfExportError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The failure of a conversion whose wait ended without the office's
// answer: TimedOut ("LibreOffice 转换超时") or Cancelled.
[[noreturn]] void throw_wait_end(WaitEnd end);

// "soffice" or "libreoffice" found on the search path; empty when neither is.
std::string find_office_program();

// The kept office grows with its conversions: from some 140 MB after the
// first, by 0.1 to 1 MB a print as their content goes (245 MB after a
// hundred lists was measured), more after a very large one. Past this size
// it is ended and started anew before the next conversion, which then
// takes a first print's few seconds. At 2.5 times a fresh office it is met
// after some 250 prints at the fastest growth seen, over a thousand at the
// common one: seldom in a day's work, and a restart then costs one slow
// print; while no kept office holds more than this of a clerk's machine,
// nor of one that many clients share, for longer than until its next print.
inline constexpr std::int64_t kOfficeMemoryBoundMegabytes = 384;

struct PdfExporter {
    // The office program; empty: find_office_program().
    std::string program;
    int timeout_seconds = 180;
    // The resident size past which the kept office is started anew before
    // a conversion.
    std::int64_t office_memory_bound_megabytes = kOfficeMemoryBoundMegabytes;

    // Writes <output folder>/<workbook name>.pdf and returns its path,
    // within timeout_seconds. Every process converts in an office and a
    // profile of its own, so conversions of several processes at once do
    // not wait for one another. Where `cancel` is given, the operator may
    // end the wait (process_wait.h): the office is ended as at the time-out
    // and PdfExportError Cancelled thrown. Throws PdfExportError.
    std::string convert(const std::string& workbook_path, const std::string& output_folder,
                        WaitCancel* cancel = nullptr) const;
};

}  // namespace morvantis::excel
