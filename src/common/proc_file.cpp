/*
 * Turns entries of /proc into text, a process list and a memory figure, with empty or zero results
 * where a file cannot be opened.
 */
#include "common/proc_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace morvantis {

std::string read_proc_file(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    // Read piece by piece to the end, because /proc does not report a useful file size beforehand.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

std::vector<ProcessCommand> running_processes() {
    std::vector<ProcessCommand> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    const pid_t self = ::getpid();
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Entries such as "self" give 0, and a name with anything after its digits leaves `end`
        // short of the terminator.
        if (pid <= 0 || *end != '\0' || pid == self) continue;
        found.push_back({static_cast<pid_t>(pid), read_proc_file(std::string("/proc/") + entry->d_name + "/cmdline")});
    }
    ::closedir(proc);
    return found;
}

std::int64_t resident_kilobytes(pid_t pid) {
    // "VmRSS:	  145236 kB"
    const std::string status = read_proc_file("/proc/" + std::to_string(pid) + "/status");
    const auto line = status.find("\nVmRSS:");
    if (line == std::string::npos) return 0;
    // 7 is the length of "\nVmRSS:"; strtoll skips the blanks after it and stops before "kB".
    return std::strtoll(status.c_str() + line + 7, nullptr, 10);
}

}  // namespace morvantis
