#pragma once
// This client's own copy of each printout. Every client started from one
// program folder saves its printouts as report.xlsx there, and the next
// client's print overwrites it; so what a client makes its pages from,
// names in a message or opens in the spreadsheet program is a copy of its
// own, made in the program folder's turn as it saves the printout
// (save_report), one for each print, among the files it hands to the
// desktop's programs (own_handout_folder).
//
// A copy stays while anything may need it: the preview that shows it
// (holding it), or the latest print saved under its name (the print and
// the output that follows it). A copy the clerk was told of or had opened
// (keep_printout) stays until the client ends, and the program that
// opened it is never ended with the client; the others go once nothing
// holds them.
#include <memory>
#include <string>

namespace morvantis::printing {

class PrintoutCopy {
public:
    explicit PrintoutCopy(std::string path) : path_(std::move(path)) {}
    // Removes the copy unless it was kept.
    ~PrintoutCopy();
    PrintoutCopy(const PrintoutCopy&) = delete;
    PrintoutCopy& operator=(const PrintoutCopy&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Copies the printout this process has just saved at `saved_path`, in the
// program folder's turn; the copy replaces the one printout_copy gives for
// that path. Where no copy can be made, there is none.
void copy_saved_printout(const std::string& saved_path);

// This process's copy of the printout it last saved at `saved_path`;
// nullptr when it made none.
std::shared_ptr<const PrintoutCopy> printout_copy(const std::string& saved_path);

// The file at `path` was named to the clerk or handed to a program: where
// it is a copy, it stays until the client ends.
void keep_printout(const std::string& path);

}  // namespace morvantis::printing
