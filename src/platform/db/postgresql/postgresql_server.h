#pragma once
// The databases of one PostgreSQL server, named by a libpq URI without a
// database ("postgresql://user@host:port"). The server's own databases
// (postgres, the templates) are never listed, made or dropped.
#include <memory>
#include <set>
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
    // A work database has two marks. Inside it, the comment of its schema
    // "public": it is made as a copy of the program's own template database,
    // `morvantis_work_template`, which carries that mark (and the citext
    // extension), in its one CREATE DATABASE, so that it has the mark from
    // the moment it exists, even when the server finishes the statement
    // after its client was killed; unmark_inside takes it off in the
    // transaction that fills it. By name, the database's comment, which
    // names the names it is a work database under; set right after CREATE
    // DATABASE (which runs in no transaction), before anything is loaded,
    // and taken off by the move to a name it does not name. Either makes it
    // a work database: the inside mark under the name it was made under,
    // which it keeps until it is filled; the comment under the names it
    // names.
    //
    // The template is made once a server, by the first process that needs
    // it, under its name's hold: a template from its own create statement
    // on (never listed, nor dropped), then the extension and the mark inside
    // it, then its comment that says it is whole, once the maker's session
    // in it has ended (nothing may be connected to a database that is being
    // copied). A making killed midway leaves a template of that name that
    // is not whole, which the next maker makes whole. A database of that
    // name that is no template is not the program's: work databases are
    // then refused.
    void create_work_database(std::string_view name, const std::vector<std::string>& marked_as) override;
    // The comment first; a database it does not mark is looked into (a
    // session of a moment, waited for until it has ended).
    bool is_marked_work_database(std::string_view name) override;
    // Sets the comment of the schema "public" back to template0's.
    void unmark_inside(Connection& filling) override;
    // Refuses with DbError(InUse) while other clients' sessions use the
    // database. The server's background workers (autovacuum, busy for a
    // while on a database just filled) are not clients: DROP DATABASE stops
    // them itself, and the drop waits for them.
    void drop(std::string_view name) override;
    // No client session in it (background workers aside), then DROP, which
    // the server itself refuses while any session is in the database.
    bool drop_if_unused(std::string_view name) override;
    // ALTER DATABASE ... RENAME; a replaced database is first renamed out of
    // the way in the same transaction, then dropped.
    void move_database(std::string_view from, std::string_view to, bool replace) override;
    std::unique_ptr<Connection> connect(std::string_view name) override;
    // A session-level advisory lock of the maintenance session, keyed by the
    // name: every client of the server sees it, and the server ends it with
    // the session of a process that has ended, whatever machine it ran on.
    std::unique_ptr<NameHold> try_hold(std::string_view name) override;

    // Ends the other sessions of the database, then drops it. For tests
    // that clean up after themselves; the programs use drop().
    void drop_forcefully(std::string_view name);

private:
    // An empty database, marked under `marked_as` unless that is empty.
    void create(std::string_view name, const std::vector<std::string>& marked_as);
    // Makes sure the work databases' template is there and whole, making
    // it (or making it whole) when it is not; then once per object.
    void require_work_template();
    void make_work_template_whole();
    // Whether the database (by its name on the server) carries the mark
    // inside; false when it cannot be reached.
    bool marked_inside(const std::string& actual);
    // Runs `statements`, one after the other, in a session of its own inside
    // the database (by its name on the server), which the server has ended
    // when this returns; the first value of the last statement's first row
    // ("" for none). Throws DbError on the first that fails.
    std::string run_inside(const std::string& actual, const std::vector<std::string>& statements);
    // Waits (5 s at most) until the server has ended the session of
    // process `session`.
    void wait_until_session_ended(int session);
    // The comment of the database (by its name on the server); "" for none.
    std::string work_comment(const std::string& actual);
    // A session on the maintenance database, opened on first use.
    pg_conn* admin();
    std::string run_admin(const std::string& sql, const std::vector<std::string>& params = {});
    // The sessions of clients other than this one on the database (by its
    // name on the server); background workers are not counted.
    int client_sessions(const std::string& actual);
    // Waits a moment for other clients' sessions of the database to end;
    // throws DbError(InUse) when they do not.
    void wait_for_clients(std::string_view name, const std::string& actual);
    // Runs a statement that needs the database free (DROP, ALTER ... RENAME):
    // when the server refuses it because the database is in use and no
    // client is connected, background work held it, and it runs again.
    void run_when_free(std::string_view name, const std::vector<std::string>& actuals, const std::string& sql);

    friend class PgNameHold;
    // Lets go of a hold taken on the maintenance session of `session`; a
    // session since lost took its locks with it.
    void let_go(const std::string& key, int session);

    std::string uri_;
    pg_conn* admin_ = nullptr;
    int admin_session_ = 0;  // counts the maintenance sessions opened
    std::set<std::string> held_;
    bool work_template_whole_ = false;
};

}  // namespace morvantis::db
