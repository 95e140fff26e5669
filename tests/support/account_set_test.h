#pragma once
// The fixture of a test on a fresh account set: one made from the template
// for each test, on each engine of the run.
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "support/test_databases.h"

namespace morvantis::testing {

// The system started as 系统启用 leaves its flag, the stock rows left as
// they are: for a fixture that writes its stock balances and ledger itself
// and then closes the period, which no close does before the start.
inline void mark_system_started(db::Connection& connection) {
    connection.execute("update gridoption set appreadonly = 1 where tablename = 'SPDAMX' and fieldname in "
                       "('QCSL', 'QCDJ')");
}

// An EngineTest with a fresh account set made from the template and a
// connection to it. A fixture whose code reads the account set through a
// login context moves `connection` into the context's account_connection, and
// its own c() reads it there.
class AccountSetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        name = test_server->create_from_template();
        connection = test_server->connect(name);
    }
    void TearDown() override {
        connection.reset();
        EngineTest::TearDown();
    }
    db::Connection& c() { return *connection; }

    std::string name;
    std::unique_ptr<db::Connection> connection;
};

}  // namespace morvantis::testing
