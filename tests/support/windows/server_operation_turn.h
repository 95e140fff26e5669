#pragma once
// The server-wide operations a window starts (the closes, backup, restore,
// data clearing) take the server's operation lock under its one name, which
// every test process on the same PostgreSQL test server shares. Window tests
// that run such an operation there take turns through a lock file of their
// own, so that another test process's run never meets theirs as "another
// client at work". On the embedded engine each test's server is a folder of
// its own and no turn is taken.
#include <string>

namespace morvantis::testing {

class ServerOperationTurn {
public:
    // Waits for the turn on the server `data_source` names, held until destroyed.
    explicit ServerOperationTurn(const std::string& data_source);
    ~ServerOperationTurn();
    ServerOperationTurn(const ServerOperationTurn&) = delete;
    ServerOperationTurn& operator=(const ServerOperationTurn&) = delete;

private:
    int descriptor_ = -1;
};

}  // namespace morvantis::testing
