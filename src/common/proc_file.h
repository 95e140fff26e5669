#pragma once
// A file of /proc (a process's command line or state, the system's socket
// table), read whole with the system's calls: a process that ends while its
// file is read fails the read, which a stream would throw.
#include <string>

namespace morvantis {

// The file's text; empty when it cannot be read (the process is gone).
std::string read_proc_file(const std::string& path);

}  // namespace morvantis
