#pragma once
// A database server that could not be reached or that refused the session
// (a wrong password, a wrong port, a server not running): `reason()` is the
// server's own account of it (or the client library's where no server
// answered), the password taken out wherever it showed. A database that
// merely does not exist on a server that answered is a plain DbError: its
// name says all there is.
#include <string>

#include "platform/db/errors.h"

namespace morvantis::db {

class ConnectionRefused : public DbError {
public:
    ConnectionRefused(const std::string& message, std::string reason)
        : DbError(Kind::Connection, message), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

}  // namespace morvantis::db
