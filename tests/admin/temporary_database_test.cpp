// The temporary database that backups and closes rebuild, on both engines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "admin/temporary_database.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/db/work_databases.h"
#include "support/test_databases.h"

namespace morvantis::admin {
namespace {

class TemporaryDatabaseTest : public testing::EngineTest {};

// A backup or a close rebuilds the temporary database through the same
// step: it drops what killed restores left, as a restore does, but not a
// database of such a name that a client is in.
TEST_P(TemporaryDatabaseTest, ItsRebuildDropsWhatKilledRestoresLeft) {
    auto& server = test_server->server();
    const std::string stem = test_server->unique_name("acct");
    const std::string loading = db::loading_database_name(stem);
    const std::string parked = db::parked_database_name(stem);
    const std::string with_client = db::loading_database_name(stem);
    std::unique_ptr<db::Connection> client;
    {
        // Marked and made under their names' holds, as a restore makes them, so that
        // other tests' restores on this server leave them alone until then.
        std::vector<std::unique_ptr<db::NameHold>> making;
        for (auto* name : {&loading, &parked, &with_client}) {
            making.push_back(server.try_hold(*name));
            ASSERT_NE(making.back(), nullptr) << *name;
            server.create_work_database(*name, {*name});
        }
        client = server.connect(with_client);
    }

    recreate_temporary_database(server, test_server->unique_name("temp"));
    EXPECT_FALSE(server.exists(loading));
    EXPECT_FALSE(server.exists(parked));
    EXPECT_TRUE(server.exists(with_client));
    client.reset();
    if (auto* pg = dynamic_cast<db::PgServer*>(&server)) pg->drop_forcefully(with_client);
}

INSTANTIATE_TEST_SUITE_P(Engines, TemporaryDatabaseTest, testing::EngineValues(), testing::EngineName);

}  // namespace
}  // namespace morvantis::admin
