#pragma once
#include <stdexcept>
#include <string>

namespace morvantis::db {

// Every failure of the database layer. `what()` is a readable message for
// the operator; kind tells the callers that handle a case of their own.
class DbError : public std::runtime_error {
public:
    enum class Kind { Connection, Statement, Busy, InUse, NotFound, Invalid, Io };
    DbError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace morvantis::db
