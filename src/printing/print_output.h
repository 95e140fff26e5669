#pragma once
// What becomes of a saved printout: shown in the preview window, sent to
// the default printer, or opened in the desktop's spreadsheet program. The
// desktop does each through the office suite and Qt; tests install a
// recording output so that nothing is shown or printed.
#include <string>
#include <vector>

namespace morvantis::printing {

class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // Shows the workbook's pages in a preview window titled `caption`;
    // `report_name` names the file that printing to a file proposes.
    virtual void preview(const std::string& workbook_path, const std::string& caption,
                         const std::string& report_name) = 0;
    // Prints the workbook on the default printer.
    virtual void print(const std::string& workbook_path) = 0;
    // Opens the workbook in the desktop's spreadsheet program for editing.
    virtual void open_for_editing(const std::string& workbook_path) = 0;
};

// The process-wide output: the desktop one unless a test installed another.
PrintOutput& print_output();
// Installs an output (not owned); nullptr restores the desktop one.
void install_print_output(PrintOutput* output);

class RecordingPrintOutput final : public PrintOutput {
public:
    struct Request {
        std::string kind;  // "preview", "print" or "edit"
        std::string path;
        std::string caption;
        bool operator==(const Request&) const = default;
    };
    void preview(const std::string& path, const std::string& caption, const std::string&) override {
        requests.push_back({"preview", path, caption});
    }
    void print(const std::string& path) override { requests.push_back({"print", path, {}}); }
    void open_for_editing(const std::string& path) override { requests.push_back({"edit", path, {}}); }

    std::vector<Request> requests;
};

// Installs a recording output for the life of the object.
class ScopedRecordingPrintOutput {
public:
    ScopedRecordingPrintOutput() { install_print_output(&output); }
    ~ScopedRecordingPrintOutput() { install_print_output(nullptr); }
    RecordingPrintOutput output;
    RecordingPrintOutput* operator->() { return &output; }
};

}  // namespace morvantis::printing
