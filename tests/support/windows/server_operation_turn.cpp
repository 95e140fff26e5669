/*
 * Makes test processes take turns through an exclusive flock on a temporary file named by a hash
 * of the data source text.
 */
#include "support/windows/server_operation_turn.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace morvantis::testing {

ServerOperationTurn::ServerOperationTurn(const std::string& data_source) {
    // The descriptor stays -1 here, which tells the destructor there is nothing to close.
    if (data_source.rfind("postgresql://", 0) != 0) return;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("morvantis-test-server-operations-" +
                                        std::to_string(std::hash<std::string>{}(data_source)) + ".lock");
    descriptor_ = ::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (descriptor_ < 0) throw std::runtime_error("cannot open " + file.string());
    // Blocks until the holder lets go; a signal that interrupts the wait (EINTR) only starts it
    // again.
    while (::flock(descriptor_, LOCK_EX) != 0)
        if (errno != EINTR) throw std::runtime_error("cannot lock " + file.string());
}

ServerOperationTurn::~ServerOperationTurn() {
    if (descriptor_ >= 0) ::close(descriptor_);  // the turn ends with the descriptor
}

}  // namespace morvantis::testing
