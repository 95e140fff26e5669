#include "platform/db/postgresql/postgresql_server.h"

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>
#include <string>

#include "common/text.h"
#include "platform/db/connection_refused.h"
#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/postgresql/postgresql_sql.h"
#include "platform/db/work_databases.h"

namespace morvantis::db {

std::unique_ptr<Server> make_postgresql_server(const std::string& uri) { return std::make_unique<PgServer>(uri); }

namespace {

// Database names on the server are the checked names folded to lower case,
// as an unquoted name would be.
std::string server_name_of(std::string_view name) { return ascii_lower(name); }

// The first key of the names' advisory locks: any fixed number, so that
// they meet no other advisory lock of the maintenance database.
const std::string kHoldClass = "1297041476";

// What a failure to make a database says of the extension it needs.
constexpr const char* kCitextHint = " (服务器需要citext扩展, Debian: postgresql-contrib): ";

// A statement's text as a literal (the names in it are checked plain names).
std::string text_literal(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The mark of a work database by name (Server::create_work_database): the
// database's comment, which no table holds and no backup or restore copies,
// naming the names it is a work database under.
constexpr std::string_view kWorkMark = "morvantis work database:";

// The work databases' template (postgresql_server.h): its name, and its
// comment once it is whole, which names what it holds, so that a template
// made short of that is made whole again before anything is copied from it.
constexpr const char* kWorkTemplate = "morvantis_work_template";
constexpr const char* kWorkTemplateWhole = "morvantis work template: citext, marked inside";

// The mark inside a work database, copied with it from the template in its
// create statement: the comment of its schema "public" (owned by the
// database's owner, whoever made the copy), until the transaction that fills
// the database sets it back to what template0 gives it.
constexpr const char* kInsideMark = "morvantis work database";
constexpr const char* kPublicSchemaComment = "standard public schema";

std::string work_mark(const std::vector<std::string>& names) {
    std::string mark(kWorkMark);
    for (const std::string& name : names) mark += " " + server_name_of(name);
    return mark;
}

// Whether `comment` is a work database's mark that names `name`.
bool marks_name(std::string_view comment, std::string_view name) {
    if (!comment.starts_with(kWorkMark)) return false;
    const std::string wanted = server_name_of(name);
    for (const std::string& marked : split(comment.substr(kWorkMark.size()), ' '))
        if (marked == wanted) return true;
    return false;
}

}  // namespace

PgServer::PgServer(std::string uri) : uri_(trim(uri)) {}

PgServer::~PgServer() {
    if (admin_) PQfinish(admin_);
}

pg_conn* PgServer::admin() {
    if (admin_ && PQstatus(admin_) == CONNECTION_OK) return admin_;
    if (admin_) {
        PQfinish(admin_);
        admin_ = nullptr;
    }
    ++admin_session_;
    try {
        admin_ = pg::connect_to(uri_, "postgres");
    } catch (const DbError&) {
        // A server without the postgres database still has template1; when
        // neither answers, the first failure says why, as it was thrown.
        std::exception_ptr first = std::current_exception();
        try {
            admin_ = pg::connect_to(uri_, "template1");
        } catch (const DbError&) {
            std::rethrow_exception(first);
        }
    }
    return admin_;
}

// Runs one statement on the maintenance session; returns the first field of
// the first row ("" when there is none).
std::string PgServer::run_admin(const std::string& sql, const std::vector<std::string>& params) {
    pg_conn* conn = admin();
    std::vector<const char*> values;
    for (auto& p : params) values.push_back(p.c_str());
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
        PQclear);
    auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::string message = PQresultErrorMessage(result.get());
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        std::string code = state ? state : "";
        if (PQstatus(conn) != CONNECTION_OK)
            throw DbError(DbError::Kind::Connection, "与数据库服务器的连接已断开: " + message);
        if (code == "55006") throw DbError(DbError::Kind::InUse, message);
        if (code == "42P04") throw DbError(DbError::Kind::Invalid, message);
        if (code == "3D000") throw DbError(DbError::Kind::NotFound, message);
        throw DbError(DbError::Kind::Statement, "数据库服务器操作失败: " + message);
    }
    if (PQntuples(result.get()) == 0 || PQnfields(result.get()) == 0) return {};
    return PQgetvalue(result.get(), 0, 0);
}

std::vector<DatabaseInfo> PgServer::databases() {
    pg_conn* conn = admin();
    std::unique_ptr<PGresult, void (*)(PGresult*)> result(
        PQexec(conn, "select datname from pg_database where not datistemplate and datname <> 'postgres' "
                     "order by datname"),
        PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        throw DbError(PQstatus(conn) == CONNECTION_OK ? DbError::Kind::Statement : DbError::Kind::Connection,
                      std::string("无法读取数据库列表: ") + PQresultErrorMessage(result.get()));
    std::vector<DatabaseInfo> list;
    std::string location = pg::uri_for_display(uri_);
    for (int i = 0; i < PQntuples(result.get()); ++i) list.push_back({PQgetvalue(result.get(), i, 0), location});
    return list;
}

bool PgServer::exists(std::string_view name) {
    if (!is_valid_database_name(name)) return false;
    return !run_admin("select 1 from pg_database where lower(datname) = $1", {server_name_of(name)}).empty();
}

void PgServer::create_empty(std::string_view name) { create(name, {}); }

void PgServer::create_work_database(std::string_view name, const std::vector<std::string>& marked_as) {
    for (const std::string& marked : marked_as) require_valid_database_name(marked);
    create(name, marked_as);
}

void PgServer::create(std::string_view name, const std::vector<std::string>& marked_as) {
    require_valid_database_name(name);
    if (exists(name)) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(name));
    const std::string actual = server_name_of(name);
    auto drop_made = [&] {
        try {
            run_admin("drop database if exists " + pg::quote_name(actual));
        } catch (...) {
        }
    };
    if (marked_as.empty()) {
        // The name is checked above and reaches the statement only as a quoted identifier.
        run_admin("create database " + pg::quote_name(actual) +
                  " template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C'");
        try {
            PgConnection connection(uri_, actual, std::string(name), connection_string(name));
            connection.execute("create extension if not exists citext", {});
        } catch (const std::exception& e) {
            drop_made();
            throw DbError(DbError::Kind::Io, "无法建立数据库 " + std::string(name) + kCitextHint + e.what());
        }
        return;
    }
    // A copy of the template, its inside mark and citext with it: the server
    // may finish this statement after its client has died, and what it makes
    // is marked all the same.
    require_work_template();
    run_admin("create database " + pg::quote_name(actual) + " template " + pg::quote_name(kWorkTemplate));
    // CREATE DATABASE runs in no transaction: the mark by name follows at
    // once, before anything is loaded into the database.
    try {
        run_admin("comment on database " + pg::quote_name(actual) + " is " + text_literal(work_mark(marked_as)));
    } catch (const std::exception& e) {
        drop_made();
        throw DbError(DbError::Kind::Io, "无法建立数据库 " + std::string(name) + ": " + e.what());
    }
}

void PgServer::require_work_template() {
    if (work_template_whole_) return;
    // Whether it is there, is a template, and is whole ("" when not there).
    auto state = [&] {
        return run_admin(
            "select case when not datistemplate then 'other' when coalesce(shobj_description(oid, 'pg_database'), "
            "'') = $2 then 'whole' else 'part' end from pg_database where datname = $1",
            {kWorkTemplate, kWorkTemplateWhole});
    };
    std::string found = state();
    if (found != "whole") {
        // One maker at a time, under the template's name: another process
        // making it now is waited for (a few seconds at most, once a server).
        std::unique_ptr<NameHold> hold;
        for (int waited = 0; !(hold = try_hold(kWorkTemplate)); waited += 20) {
            if (waited >= 60000) throw DbError(DbError::Kind::Busy, "无法建立工作数据库的模板: 另一个程序正在建立它");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        found = state();
        if (found == "other")
            throw DbError(DbError::Kind::Invalid, std::string("服务器上已有不属于本系统的数据库 ") + kWorkTemplate +
                                                      ",无法建立还原用的工作数据库");
        if (found.empty())
            // A template from its create statement on: whoever is killed
            // after it leaves a database of this name, always this
            // program's own, which the next maker makes whole.
            run_admin(std::string("create database ") + pg::quote_name(kWorkTemplate) +
                      " template template0 encoding 'UTF8' lc_collate 'C' lc_ctype 'C' is_template true");
        if (found != "whole") make_work_template_whole();
    }
    work_template_whole_ = true;
}

void PgServer::make_work_template_whole() {
    try {
        run_inside(kWorkTemplate, {"create extension if not exists citext",
                                   std::string("comment on schema public is ") + text_literal(kInsideMark)});
    } catch (const std::exception& e) {
        throw DbError(DbError::Kind::Io, std::string("无法建立工作数据库的模板 ") + kWorkTemplate + kCitextHint + e.what());
    }
    // Nobody may be connected to a template it is copied from: its whole
    // mark comes once that session has ended.
    run_admin(std::string("comment on database ") + pg::quote_name(kWorkTemplate) + " is " +
              text_literal(kWorkTemplateWhole));
}

void PgServer::unmark_inside(Connection& filling) {
    filling.execute(std::string("comment on schema public is ") + text_literal(kPublicSchemaComment));
}

bool PgServer::marked_inside(const std::string& actual) {
    if (run_admin("select 1 from pg_database where datname = $1 and datallowconn", {actual}).empty()) return false;
    try {
        // The look inside is no client of the database once it has an
        // answer: whoever drops it next does not find it there.
        return run_inside(actual, {"select coalesce(obj_description(oid, 'pg_namespace'), '') = " +
                                   text_literal(kInsideMark) + " from pg_namespace where nspname = 'public'"}) == "t";
    } catch (const DbError&) {
        // Not reached (dropped meanwhile, or closed to clients): no mark seen.
        return false;
    }
}

std::string PgServer::run_inside(const std::string& actual, const std::vector<std::string>& statements) {
    std::string value;
    int session = 0;
    {
        std::unique_ptr<pg_conn, void (*)(pg_conn*)> inside(pg::connect_to(uri_, actual), PQfinish);
        session = PQbackendPID(inside.get());
        for (const std::string& sql : statements) {
            std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(inside.get(), sql.c_str()), PQclear);
            const ExecStatusType status = PQresultStatus(result.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                throw DbError(DbError::Kind::Statement, PQresultErrorMessage(result.get()));
            value = PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
        }
    }
    wait_until_session_ended(session);
    return value;
}

void PgServer::wait_until_session_ended(int session) {
    const std::string pid = std::to_string(session);
    for (int waited = 0, pause = 1; waited < 5000; waited += pause, pause = std::min(pause * 2, 20)) {
        if (run_admin("select 1 from pg_stat_activity where pid = $1::integer", {pid}).empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

int PgServer::client_sessions(const std::string& actual) {
    std::string count = run_admin(
        "select count(*) from pg_stat_activity where datname = $1 and pid <> pg_backend_pid() "
        "and backend_type = 'client backend'",
        {actual});
    return count.empty() ? 0 : std::stoi(count);
}

void PgServer::wait_for_clients(std::string_view name, const std::string& actual) {
    // A client that has just closed its connection is still listed until its
    // server process has ended: give such sessions a moment (1.5 s) to go,
    // looking again soon at first, as most are gone within milliseconds.
    int waited = 0;
    for (int pause = 2; client_sessions(actual) > 0; pause = std::min(pause * 2, 50)) {
        if (waited >= 1500) throw DbError(DbError::Kind::InUse, database_in_use_message(name));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        waited += pause;
    }
}

void PgServer::run_when_free(std::string_view name, const std::vector<std::string>& actuals, const std::string& sql) {
    // The server itself asks autovacuum workers to stop and waits up to five
    // seconds for the database's other sessions; other background work may
    // take longer. A client that connected meanwhile is refused at once.
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        try {
            run_admin(sql);
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::InUse) throw;
            bool clients = false;
            for (auto& actual : actuals) clients = clients || client_sessions(actual) > 0;
            if (clients || attempt == kAttempts) throw DbError(DbError::Kind::InUse, database_in_use_message(name));
        }
    }
}

void PgServer::drop(std::string_view name) {
    require_valid_database_name(name);
    if (!exists(name)) throw DbError(DbError::Kind::NotFound, "数据库不存在: " + std::string(name));
    const std::string actual = server_name_of(name);
    wait_for_clients(name, actual);
    run_when_free(name, {actual}, "drop database " + pg::quote_name(actual));
}

void PgServer::move_database(std::string_view from, std::string_view to, bool replace) {
    require_valid_database_name(from);
    require_valid_database_name(to);
    const std::string source = server_name_of(from);
    const std::string target = server_name_of(to);
    if (source == target) throw DbError(DbError::Kind::Invalid, "数据库名称相同: " + std::string(to));
    if (!exists(from)) throw DbError(DbError::Kind::NotFound, "数据库不存在: " + std::string(from));
    const bool replacing = exists(to);
    if (replacing && !replace) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(to));
    wait_for_clients(from, source);
    // The moved database keeps a work mark only when the mark names its new
    // name (an archive loaded under a name of its own); a loading database
    // that becomes an account set loses its mark in the move's transaction.
    const std::string comment = work_comment(source);
    std::string move = "execute " + text_literal("alter database " + pg::quote_name(source) + " rename to " +
                                                 pg::quote_name(target)) + "; ";
    if (comment.starts_with(kWorkMark) && !marks_name(comment, target))
        move += "execute " + text_literal("comment on database " + pg::quote_name(target) + " is null") + "; ";
    if (!replacing) {
        run_when_free(from, {source}, "do $morvantis$ begin " + move + "end $morvantis$");
        return;
    }
    wait_for_clients(to, target);
    // The old database steps aside under a name of its own, marked as a work
    // database under it, and the new one takes its name in one transaction:
    // the name never names neither, and what is set aside is known for the
    // program's own.
    std::string parked = parked_database_name(target);
    while (exists(parked)) parked = parked_database_name(target);
    run_when_free(to, {source, target},
                  "do $morvantis$ begin execute " +
                      text_literal("alter database " + pg::quote_name(target) + " rename to " + pg::quote_name(parked)) +
                      "; execute " +
                      text_literal("comment on database " + pg::quote_name(parked) + " is " +
                                   text_literal(work_mark({parked}))) +
                      "; " + move + "end $morvantis$");
    try {
        run_when_free(to, {parked}, "drop database " + pg::quote_name(parked));
    } catch (const DbError&) {
        // The restore has succeeded; the old database stays behind under
        // its parked name until a later restore finds it unused.
    }
}

std::string PgServer::work_comment(const std::string& actual) {
    return run_admin("select coalesce(shobj_description(oid, 'pg_database'), '') from pg_database where datname = $1",
                     {actual});
}

bool PgServer::is_marked_work_database(std::string_view name) {
    if (!is_valid_database_name(name)) return false;
    const std::string actual = server_name_of(name);
    return marks_name(work_comment(actual), name) || marked_inside(actual);
}

bool PgServer::drop_if_unused(std::string_view name) {
    if (!exists(name)) return false;
    const std::string actual = server_name_of(name);
    if (client_sessions(actual) > 0) return false;
    try {
        run_when_free(name, {actual}, "drop database " + pg::quote_name(actual));
        return true;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::InUse || e.kind() == DbError::Kind::NotFound) return false;
        throw;
    }
}

class PgNameHold final : public NameHold {
public:
    PgNameHold(PgServer& server, std::string key, int session)
        : server_(server), key_(std::move(key)), session_(session) {}
    ~PgNameHold() override { server_.let_go(key_, session_); }
    PgNameHold(const PgNameHold&) = delete;
    PgNameHold& operator=(const PgNameHold&) = delete;

private:
    PgServer& server_;
    std::string key_;
    int session_;
};

std::unique_ptr<NameHold> PgServer::try_hold(std::string_view name) {
    const std::string key = server_name_of(name);
    // A session's advisory locks stack: a second hold of this object's own
    // would be granted, so it is refused here.
    if (held_.count(key)) return nullptr;
    const std::string granted = run_admin(
        "select case when pg_try_advisory_lock($1::integer, hashtext($2)) then 1 else 0 end", {kHoldClass, key});
    if (granted != "1") return nullptr;
    held_.insert(key);
    return std::make_unique<PgNameHold>(*this, key, admin_session_);
}

void PgServer::let_go(const std::string& key, int session) {
    held_.erase(key);
    if (!admin_ || session != admin_session_ || PQstatus(admin_) != CONNECTION_OK) return;
    try {
        run_admin("select pg_advisory_unlock($1::integer, hashtext($2))", {kHoldClass, key});
    } catch (const DbError&) {
        // The session is gone, and its locks with it.
    }
}

void PgServer::drop_forcefully(std::string_view name) {
    require_valid_database_name(name);
    if (!exists(name)) return;
    run_admin("drop database " + pg::quote_name(server_name_of(name)) + " with (force)");
}

std::unique_ptr<Connection> PgServer::connect(std::string_view name) {
    if (!is_valid_database_name(name)) throw DbError(DbError::Kind::Connection, "数据库不存在: " + std::string(name));
    try {
        return std::make_unique<PgConnection>(uri_, server_name_of(name), std::string(name), connection_string(name));
    } catch (const ConnectionRefused&) {
        // A server that answers but has no such database: the database's
        // name says why. A server that cannot be reached or refuses the
        // login fails the check as well, with its own reason.
        if (!exists(name)) throw DbError(DbError::Kind::Connection, "数据库不存在: " + std::string(name));
        throw;
    }
}

}  // namespace morvantis::db
