#pragma once
// What the tests of the office suite's conversions look at from outside:
// the processes running (found by what their command line names, or as
// descendants of this process), the sockets they listen on, and a small
// workbook to convert.
#include <string>
#include <vector>

namespace morvantis::testing {

// LibreOffice is installed and its Python binding can be run, so an office
// can be kept; the reason why not otherwise.
bool kept_office_usable(std::string& why_not);

// The processes (this one aside) whose command line contains `text`.
std::vector<int> processes_naming(const std::string& text);

// The command line of a process, its words joined by blanks; empty when
// it is gone (or a zombie).
std::string process_command(int pid);

// The running office processes (soffice.bin) among this process's
// descendants.
std::vector<int> own_office_processes();

// The paths of the Unix sockets these processes listen on.
std::vector<std::string> listening_sockets(const std::vector<int>& pids);

// Waits at most `seconds` until no process names `text`; true when none does.
bool wait_until_none_names(const std::string& text, int seconds);

// Writes a one-sheet workbook at `path` holding `text` in A1.
void write_office_sample(const std::string& path, const std::string& text);

// The regular files and folders under `folder`, relative to it.
std::vector<std::string> files_under(const std::string& folder);

}  // namespace morvantis::testing
