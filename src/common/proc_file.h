#pragma once
// A file of /proc (a process's command line or state, the system's socket
// table), read whole with the system's calls: a process that ends while its
// file is read fails the read, which a stream would throw.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace morvantis {

// The file's text; empty when it cannot be read (the process is gone).
std::string read_proc_file(const std::string& path);

struct ProcessCommand {
    pid_t pid;
    // Its words, each ended by a NUL, as /proc keeps them; empty for a
    // zombie.
    std::string command;
};

// The running processes but this one, with their command lines.
std::vector<ProcessCommand> running_processes();

// A process's resident memory (VmRSS) in kilobytes; 0 when it is gone.
std::int64_t resident_kilobytes(pid_t pid);

}  // namespace morvantis
