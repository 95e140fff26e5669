#pragma once
// A failure of the metadata-driven machinery, with a message for the
// operator and, where several things failed, each of them.
#include <stdexcept>
#include <string>
#include <vector>

namespace morvantis::metadata {

class MetadataError : public std::runtime_error {
public:
    explicit MetadataError(const std::string& message) : std::runtime_error(message), failures_{message} {}
    MetadataError(const std::string& message, std::vector<std::string> failures)
        : std::runtime_error(message), failures_(std::move(failures)) {}
    const std::vector<std::string>& failures() const { return failures_; }

private:
    std::vector<std::string> failures_;
};

}  // namespace morvantis::metadata
