#pragma once
// The databases of one PostgreSQL server, named by a libpq URI without a
// database ("postgresql://user@host:port"). The server's own databases
// (postgres, the templates) are never listed, made or dropped.
#include <memory>
#include <string>

#include "platform/db/server.h"

struct pg_conn;

namespace morvantis::db {

class PgServer final : public Server {
public:
    explicit PgServer(std::string uri);
    ~PgServer() override;

    Engine engine() const override { return Engine::PostgreSql; }
    std::string data_source() const override { return uri_; }
    std::vector<DatabaseInfo> databases() override;
    bool exists(std::string_view name) override;
    // CREATE DATABASE in UTF-8 with the C locale (text orders and folds case
    // as on the embedded engine), then the citext extension in it.
    void create_empty(std::string_view name) override;
    // Refuses with DbError(InUse) while other sessions use the database.
    void drop(std::string_view name) override;
    std::unique_ptr<Connection> connect(std::string_view name) override;

    // Ends the other sessions of the database, then drops it. For tests
    // that clean up after themselves; the programs use drop().
    void drop_forcefully(std::string_view name);

private:
    // A session on the maintenance database, opened on first use.
    pg_conn* admin();
    std::string run_admin(const std::string& sql, const std::vector<std::string>& params = {});
    int other_sessions(const std::string& name);

    std::string uri_;
    pg_conn* admin_ = nullptr;
};

}  // namespace morvantis::db
