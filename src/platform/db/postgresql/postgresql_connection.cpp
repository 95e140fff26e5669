#include "platform/db/postgresql/postgresql_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

#include "common/text.h"
#include "platform/db/column_range.h"
#include "platform/db/connection_refused.h"
#include "platform/db/postgresql/postgresql_copy.h"
#include "platform/db/postgresql/postgresql_kept_definitions.h"
#include "platform/db/postgresql/postgresql_pipeline.h"
#include "platform/db/postgresql/postgresql_sql.h"
#include "platform/db/select_text.h"

namespace morvantis::db {
namespace pg {
namespace {

// Type oids of the built-in types that come back as numbers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

void quiet_notices(void*, const char*) {}

DbError::Kind error_kind(const char* sqlstate, bool lost) {
    if (lost) return DbError::Kind::Connection;
    std::string state = sqlstate ? sqlstate : "";
    if (state.starts_with("08") || state.starts_with("57P")) return DbError::Kind::Connection;
    if (state == "40001" || state == "40P01" || state == "55P03") return DbError::Kind::Busy;
    if (state == "55006") return DbError::Kind::InUse;
    return DbError::Kind::Statement;
}

// Makes `into` the value of the server's text form, `length` bytes ended by
// a NUL; a text goes into the room `into` already had, so a row filled
// again and again allocates once per field.
void assign_text_value(Value& into, const char* text, std::size_t length, Oid type, int modifier) {
    switch (type) {
    case kBool: into = Value(std::int64_t(text[0] == 't' ? 1 : 0)); return;
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: into = Value(static_cast<std::int64_t>(std::strtoll(text, nullptr, 10))); return;
    case kNumeric: {
        auto d = Decimal::parse(text);
        if (!d) return into.assign_text(text);
        // A column's numeric(p,s) keeps its scale; a computed one (sum, avg)
        // drops trailing zeros, as the embedded engine gives it.
        into = modifier >= 0 ? Value(*d) : Value(d->normalized());
        return;
    }
    case kFloat4:
    case kFloat8: {
        auto d = Decimal::parse(text);
        if (!d) return into.assign_text(text);
        into = Value(d->rounded_significant(15).normalized());
        return;
    }
    default: into.assign_text(std::string_view(text, length));
    }
}

Value field_value(const PGresult* result, int row, int column, Oid type, int modifier) {
    Value value;
    if (!PQgetisnull(result, row, column))
        assign_text_value(value, PQgetvalue(result, row, column),
                          static_cast<std::size_t>(PQgetlength(result, row, column)), type, modifier);
    return value;
}

}  // namespace

std::string first_line_trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

void clear_result(pg_result* result) { PQclear(result); }

namespace {

std::string percent_decoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The client library's reason for a failed connection is shown to the
// operator. The server never repeats a password, but the library quotes the
// part of a connection URI it could not read, a password among them: every
// password the URI holds (as written and as decoded) and the one the library
// took are masked.
std::string without_passwords(std::string reason, const std::string& uri, const char* taken) {
    std::vector<std::string> passwords = uri_passwords(uri);
    for (std::size_t i = 0, written = passwords.size(); i < written; ++i)
        passwords.push_back(percent_decoded(passwords[i]));
    if (taken) passwords.emplace_back(taken);
    constexpr std::string_view kMask = "***";
    for (const std::string& password : passwords) {
        if (password.empty()) continue;
        for (auto at = reason.find(password); at != std::string::npos; at = reason.find(password, at + kMask.size()))
            reason.replace(at, password.size(), kMask);
    }
    return reason;
}

}  // namespace

namespace {

PGconn* connect_once(const std::string& uri, const std::string& dbname) {
    // The first "dbname" is the URI, expanded into its parts; the later
    // entries override what it says.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", "morvantis", uri.c_str(), dbname.c_str(), "UTF8", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn) throw DbError(DbError::Kind::Connection, "无法连接数据库服务器: 内存不足");
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string reason = without_passwords(first_line_trimmed(PQerrorMessage(conn)), uri, PQpass(conn));
        PQfinish(conn);
        throw ConnectionRefused(
            "无法连接数据库服务器 " + uri_for_display(uri) + " 上的数据库 " + dbname + ": " + reason, reason);
    }
    PQsetNoticeProcessor(conn, quiet_notices, nullptr);
    return conn;
}

// The server's detail of a database whose name it found and then lost
// while the session opened it (a rename or drop committing meanwhile).
constexpr std::string_view kDatabaseSwappedDetail = "It seems to have just been dropped or renamed";
constexpr auto kDatabaseSwapWait = std::chrono::milliseconds(100);

}  // namespace

void attempt_through_database_swap(const std::function<void()>& attempt, const std::function<void()>& wait) {
    for (int made = 1;; ++made) {
        try {
            attempt();
            return;
        } catch (const ConnectionRefused& refused) {
            if (made >= kDatabaseSwapAttempts || refused.reason().find(kDatabaseSwappedDetail) == std::string::npos)
                throw;
        }
        wait();
    }
}

pg_conn* connect_to(const std::string& uri, const std::string& dbname) {
    PGconn* conn = nullptr;
    attempt_through_database_swap([&] { conn = connect_once(uri, dbname); },
                                  [] { std::this_thread::sleep_for(kDatabaseSwapWait); });
    return conn;
}

}  // namespace pg

using pg::clear_result;

namespace {

// The writers' lock (connection.h) is an advisory lock of this number in
// each database: any fixed number, the same for every client.
constexpr const char* kWritersLockKey = "1297044055";

// A held begin's share of the writers' lock: fails (a division by zero)
// when the share is not free, so that nothing after it in its pipeline runs.
const std::string kWritersShareGate =
    std::string("select 1 / cast(pg_try_advisory_xact_lock_shared(") + kWritersLockKey + ") as integer)";

// The reads of the kept definitions, through the session's own query.
pg::KeptDefinitions::Query catalogue_query(PgConnection& session) {
    return [&session](const Connection::BatchStatement& read) { return session.query(read.sql, read.params); };
}

}  // namespace

PgConnection::PgConnection(const std::string& uri, const std::string& dbname, const std::string& database,
                           const std::string& connection_string) {
    database_ = database;
    connection_string_ = connection_string;
    dbname_ = dbname;
    kept_defs_ = std::make_unique<pg::KeptDefinitions>();
    pipeline_ = std::make_unique<pg::Pipeline>(*this);
    conn_ = pg::connect_to(uri, dbname);
}

void PgConnection::keep_read_only() {
    if (in_transaction()) throw DbError(DbError::Kind::Invalid, "数据库只读的设置需要在事务之外进行");
    // Every later session of the database is read-only by default; this
    // one from now on. The server reports the setting to the client library
    // at each session's start and change, so read_only() costs nothing.
    run_plain("alter database " + pg::quote_name(dbname_) + " set default_transaction_read_only = on", true);
    run_plain("set default_transaction_read_only = on", false);
}

bool PgConnection::read_only() const {
    const char* setting = conn_ ? PQparameterStatus(conn_, "default_transaction_read_only") : nullptr;
    return setting && std::strcmp(setting, "on") == 0;
}

std::string PgConnection::begin_statement() const {
    // A session that is read-only by default writes only in a transaction
    // begun read-write.
    return work_table_writes() > 0 && read_only() ? "begin read write" : "begin";
}

void PgConnection::work_table_writes_began() {
    // A begin not yet sent may still be made read-write.
    if (pipeline_->holds_begin() && read_only()) pipeline_->renew_begin(begin_statement());
}

PgConnection::~PgConnection() {
    // Closing the session rolls back whatever it had open.
    if (conn_) PQfinish(conn_);
}

int PgConnection::backend_pid() const { return PQbackendPID(conn_); }

void PgConnection::forget_session_state() {
    // A new session: the old one's locks went with it.
    locks_out_writers_ = false;
    statements_.clear();
    seen_once_.clear();
    forgotten_on_server_ = false;
    identity_columns_.clear();
    table_names_.clear();
    kept_defs_->forget_all();
}

bool PgConnection::stale_plan(const pg_result* result) {
    // The server's refusal of a prepared statement whose result would now
    // differ; the caller knows the statement was prepared before.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state && std::strcmp(state, "0A000") == 0;
}

void PgConnection::forget_changed_tables() {
    forget_prepared();
    identity_columns_.clear();
    table_names_.clear();
    kept_defs_->forget_all();
}

void PgConnection::forget_prepared() {
    // Prepared again, not run unprepared first, when they come again.
    if (seen_once_.size() + statements_.size() > 2000) seen_once_.clear();
    for (const auto& [sql, prepared] : statements_) seen_once_.insert(sql);
    if (!statements_.empty()) forgotten_on_server_ = true;
    statements_.clear();
    deallocate_forgotten();
}

void PgConnection::deallocate_forgotten() {
    if (!forgotten_on_server_ || PQstatus(conn_) != CONNECTION_OK ||
        PQpipelineStatus(conn_) != PQ_PIPELINE_OFF || PQtransactionStatus(conn_) == PQTRANS_INERROR)
        return;
    ResultPtr done(counted(PQexec(conn_, "deallocate all"), "deallocate all"), clear_result);
    // What was prepared since is gone with them.
    for (const auto& [sql, prepared] : statements_) seen_once_.insert(sql);
    statements_.clear();
    forgotten_on_server_ = false;
}

void PgConnection::ensure_open(bool may_reconnect) {
    // What is held goes first, so that whatever comes next runs after it.
    if (pipeline_->holds_anything()) {
        pipeline_->send_held();
        return;
    }
    check_open(may_reconnect);
}

void PgConnection::check_open(bool may_reconnect) {
    if (PQstatus(conn_) == CONNECTION_OK) return;
    if (!may_reconnect)
        throw DbError(DbError::Kind::Connection, "与数据库服务器的连接已断开,进行中的事务已被回滚.");
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DbError(DbError::Kind::Connection,
                      "与数据库服务器的连接已断开,无法重新连接: " + pg::first_line_trimmed(PQerrorMessage(conn_)));
    PQsetNoticeProcessor(conn_, pg::quiet_notices, nullptr);
    forget_session_state();
}

void PgConnection::fail(pg_result* result, std::string_view sql) {
    std::string message = pg::first_line_trimmed(result ? PQresultErrorMessage(result) : nullptr);
    if (message.empty()) message = pg::first_line_trimmed(PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    bool lost = PQstatus(conn_) != CONNECTION_OK;
    auto kind = pg::error_kind(state, lost);
    std::string shown(sql.substr(0, 200));
    // A write in a read-only transaction: the database is kept read-only.
    if (!lost && state && std::strcmp(state, "25006") == 0) throw ReadOnlyRefused();
    // There a transaction begun read-only that tries to turn read-write once
    // it has read (set_config of transaction_read_only: "must be set before
    // any query"), or a command that needs a transaction of its own (a
    // vacuum, a concurrent index build): the same refusal.
    if (!lost && state && std::strcmp(state, "25001") == 0 && writes_refused()) throw ReadOnlyRefused();
    if (!lost && state && std::strcmp(state, "23514") == 0) {
        // A decimal beyond what the column keeps on both engines.
        const char* constraint = PQresultErrorField(result, PG_DIAG_CONSTRAINT_NAME);
        if (auto check = pg::parse_range_check_name(constraint ? constraint : "")) {
            const char* table = PQresultErrorField(result, PG_DIAG_TABLE_NAME);
            std::string table_name = table ? table : "";
            throw DbError(DbError::Kind::OutOfRange,
                          out_of_range_message(table_name, check->column,
                                               column_limit(ColumnType::decimal(check->precision, check->scale))),
                          table_name, check->column);
        }
    }
    if (!lost && state && std::strcmp(state, "22003") == 0)
        throw DbError(DbError::Kind::OutOfRange, "数值超出范围: " + message + "\n" + shown);
    if (kind == DbError::Kind::Connection)
        throw DbError(kind, "与数据库服务器的连接已断开,未完成的操作已被回滚: " + message + "\n" + shown);
    throw DbError(kind, "数据库操作失败: " + message + "\n" + shown);
}

PgConnection::ResultPtr PgConnection::run_plain(const std::string& sql, bool reconnect) {
    ensure_open(reconnect);
    ResultPtr result(counted(PQexec(conn_, sql.c_str()), sql), clear_result);
    auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.get(), sql);
    return result;
}

PgConnection::ResultPtr PgConnection::run(std::string_view sql, const Params& params) {
    // A write outside a transaction takes the writers' lock in a
    // transaction of its own.
    if (!in_transaction() && !locks_out_writers_ && is_write_statement(sql)) {
        if (!pg::translate_sql(sql).changes_schema) return run_write_alone(sql, params);
        return in_own_transaction([&] { return run(sql, params); });
    }
    if (pipeline_->holds_anything() && !pg::translate_sql(sql).changes_schema) {
        // With what is held, in one round trip; prepared the second time,
        // as below.
        const bool prepared = seen_before(sql);
        auto results = pipeline_->run({{sql, &params, prepared, true}}, nullptr);
        if (!prepared) seen_once_.emplace(sql);
        return std::move(results.front());
    }
    // Inside a transaction a lost connection is final: statements must not
    // go on in a new session as if nothing had happened.
    ensure_open(!in_transaction());
    auto cached = statements_.find(sql);
    pg::TranslatedSql translated;
    if (cached == statements_.end()) {
        translated = pg::translate_sql(sql);
        if (translated.parameters != static_cast<int>(params.size()))
            throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
    } else if (cached->second.parameters != static_cast<int>(params.size())) {
        throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
    }
    const char* const* values = encode_parameters(params);
    const int count = static_cast<int>(params.size());

    // A statement runs unprepared the first time (a one-off keeps no
    // prepared statement on the server) and is prepared when it comes again.
    if (cached == statements_.end() && !translated.changes_schema && seen_once_.find(sql) == seen_once_.end()) {
        if (seen_once_.size() > 2000) seen_once_.clear();
        ResultPtr result(
            counted(PQexecParams(conn_, translated.text.c_str(), count, nullptr, values, nullptr, nullptr, 0), sql),
            clear_result);
        auto status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.get(), sql);
        seen_once_.emplace(sql);
        return result;
    }

    if (cached == statements_.end() && translated.changes_schema) {
        // Schema changes run unprepared and make every cached plan and name stale.
        ResultPtr result(
            counted(PQexecParams(conn_, translated.text.c_str(), count, nullptr, values, nullptr, nullptr, 0), sql),
            clear_result);
        auto status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.get(), sql);
        if (!statements_.empty() && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
            ResultPtr done(counted(PQexec(conn_, "deallocate all"), "deallocate all"), clear_result);
            statements_.clear();
        }
        identity_columns_.clear();
        table_names_.clear();
        kept_defs_->forget_all();
        return result;
    }

    for (;;) {
        if (cached == statements_.end()) {
            // Prepared and run in one round trip, not one each.
            auto results = pipeline_->run({{sql, &params, true, true}}, nullptr);
            return std::move(results.front());
        }
        ResultPtr result(
            counted(PQexecPrepared(conn_, cached->second.name.c_str(), count, values, nullptr, nullptr, 0), sql),
            clear_result);
        auto status = PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        if (PQstatus(conn_) == CONNECTION_OK && stale_plan(result.get())) {
            // Another session changed a table under the plan: prepared anew
            // and run again outside a transaction, where the failure ended
            // nothing but itself; inside one, its earlier statements ran.
            forget_changed_tables();
            if (in_transaction()) throw DefinitionsChanged();
            cached = statements_.end();
            continue;
        }
        fail(result.get(), sql);
    }
}

const char* const* PgConnection::encode_parameters(const Params& params) {
    constexpr std::size_t kInPlace = static_cast<std::size_t>(-1);
    param_text_.clear();
    param_offsets_.assign(params.size(), kInPlace);
    param_values_.assign(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const Value& v = params[i];
        if (auto* text = v.text_if()) {
            // Text goes as it is, unless it has blanks at the end to drop.
            if (text->empty() || text->back() != ' ') {
                param_values_[i] = text->c_str();
                continue;
            }
            param_offsets_[i] = param_text_.size();
            param_text_ += pg::parameter_text(*text);
        } else if (auto* n = v.integer_if()) {
            param_offsets_[i] = param_text_.size();
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, *n).ptr;
            param_text_.append(digits, end);
        } else if (auto* d = v.decimal_if()) {
            param_offsets_[i] = param_text_.size();
            pg::append_decimal(param_text_, *d);
        } else {
            continue;  // null
        }
        param_text_ += '\0';
    }
    for (std::size_t i = 0; i < params.size(); ++i)
        if (param_offsets_[i] != kInPlace) param_values_[i] = param_text_.data() + param_offsets_[i];
    return param_values_.data();
}

std::int64_t PgConnection::execute(std::string_view sql, const Params& params) {
    auto result = run(sql, params);
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
}

std::vector<std::int64_t> PgConnection::run_batch(std::size_t count, const BatchItems& item) {
    std::vector<std::int64_t> changed(count);
    // Chunks bound what the pipeline holds on either side; each costs one
    // round trip (the first takes what is held along).
    constexpr std::size_t kChunk = 1000;
    std::vector<pg::Pipeline::Item> items;
    std::vector<std::int64_t> chunk_changed;
    for (std::size_t first = 0; first < count; first += kChunk) {
        const std::size_t last = std::min(count, first + kChunk);
        items.clear();
        for (std::size_t i = first; i < last; ++i) {
            BatchItem next = item(i);
            items.push_back({next.sql, next.params, true, false});
        }
        pipeline_->run(items, &chunk_changed);
        std::copy(chunk_changed.begin(), chunk_changed.end(), changed.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return changed;
}

void PgConnection::lose_session() {
    // Resetting the session drops its pipeline, its transaction and its
    // prepared statements; the caller's transaction is lost.
    PQreset(conn_);
    if (PQstatus(conn_) == CONNECTION_OK) PQsetNoticeProcessor(conn_, pg::quiet_notices, nullptr);
    forget_session_state();
    transaction_lost_ = in_transaction();
}

ResultSet PgConnection::query(std::string_view sql, const Params& params) {
    ResultSet rows;
    if (take_prefetched(sql, params, &rows)) return rows;
    auto result = run(sql, params);
    return result_set(result.get());
}

bool PgConnection::take_prefetched(std::string_view sql, const Params& params, ResultSet* rows) {
    for (const Prefetched& answer : prefetched_)
        if (answer.sql == sql && answer.params == params) {
            if (rows) *rows = answer.rows;
            return true;
        }
    return false;
}

void PgConnection::prefetch(BatchStatement read) { hold_prefetch(std::move(read), false); }

void PgConnection::prefetch_after_commit(BatchStatement read) { hold_prefetch(std::move(read), true); }

void PgConnection::hold_prefetch(BatchStatement read, bool after_commit) {
    std::string sql = read.sql;
    Params params = read.params;
    pipeline_->hold_read(std::move(read.sql), std::move(read.params),
                         [this, sql = std::move(sql), params = std::move(params)](const ResultSet& rows) {
                             prefetched_.push_back({sql, params, rows});
                         },
                         after_commit ? pg::Pipeline::Place::AfterCommit : pg::Pipeline::Place::After);
}

ResultSet PgConnection::result_set(pg_result* r) {
    ResultSet set;
    const int fields = PQnfields(r);
    const int rows = PQntuples(r);
    std::vector<Oid> types(fields);
    std::vector<int> modifiers(fields);
    set.columns.resize(fields);
    for (int i = 0; i < fields; ++i) {
        auto& c = set.columns[i];
        c.name = pg::result_column_name(PQfname(r, i));
        types[i] = PQftype(r, i);
        modifiers[i] = PQfmod(r, i);
        Oid table = PQftable(r, i);
        int column = PQftablecol(r, i);
        if (table != InvalidOid && column > 0 && !resolving_origins_) {
            if (auto* names = origin_of(table, column)) {
                auto it = names->columns.find(column);
                if (it != names->columns.end()) {
                    c.origin_table = names->name;
                    c.origin_column = it->second;
                }
            }
        }
    }
    set.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        Row values;
        values.reserve(fields);
        for (int i = 0; i < fields; ++i) values.push_back(pg::field_value(r, row, i, types[i], modifiers[i]));
        set.rows.push_back(std::move(values));
    }
    return set;
}

void PgConnection::query_typed(std::string_view sql, const Params& params, const TypedRowHandler& each) {
    auto result = run(sql, params);
    PGresult* r = result.get();
    const int fields = PQnfields(r);
    const int rows = PQntuples(r);
    std::vector<Oid> types(fields);
    std::vector<int> modifiers(fields);
    for (int i = 0; i < fields; ++i) {
        types[i] = PQftype(r, i);
        modifiers[i] = PQfmod(r, i);
    }
    Row row(fields);
    const ValueRow typed(row);
    for (int at = 0; at < rows; ++at) {
        for (int i = 0; i < fields; ++i) row[i] = pg::field_value(r, at, i, types[i], modifiers[i]);
        each(typed);
    }
}

void PgConnection::query_each(std::string_view sql, const Params& params, const RowHandler& each) {
    ensure_open(!in_transaction());
    // Held locks and writes are taken and made before the rows are read.
    pipeline_->send_held();
    const pg::TranslatedSql translated = pg::translate_sql(sql);
    if (translated.parameters != static_cast<int>(params.size()))
        throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
    const int count = static_cast<int>(params.size());

    // The unnamed statement, described first: the columns' origins are read
    // before the rows start to come, while the session is free for it.
    auto prepare_unnamed = [&] {
        ResultPtr made(counted(PQprepare(conn_, "", translated.text.c_str(), count, nullptr), sql), clear_result);
        if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) fail(made.get(), sql);
    };
    prepare_unnamed();
    ResultPtr described(counted(PQdescribePrepared(conn_, ""), sql), clear_result);
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK) fail(described.get(), sql);
    const int fields = PQnfields(described.get());
    const std::int64_t trips_described = round_trips_;
    std::vector<ResultColumn> columns(fields);
    std::vector<Oid> types(fields);
    std::vector<int> modifiers(fields);
    for (int i = 0; i < fields; ++i) {
        PGresult* r = described.get();
        columns[i].name = PQfname(r, i);
        types[i] = PQftype(r, i);
        modifiers[i] = PQfmod(r, i);
        Oid table = PQftable(r, i);
        int column = PQftablecol(r, i);
        if (table != InvalidOid && column > 0) {
            if (auto* names = origin_of(table, column)) {
                auto it = names->columns.find(column);
                if (it != names->columns.end()) {
                    columns[i].origin_table = names->name;
                    columns[i].origin_column = it->second;
                }
            }
        }
    }
    described.reset();
    if (params.empty()) {
        copy_each(sql, translated.text, columns, types, modifiers, each);
        return;
    }
    // A look-up of an origin ran a statement of its own, which a first
    // sight runs as the unnamed statement: this one is made again.
    if (round_trips_ != trips_described) prepare_unnamed();

    const char* const* values = encode_parameters(params);
    if (!PQsendQueryPrepared(conn_, "", count, values, nullptr, nullptr, 0)) fail(nullptr, sql);
    PQsetSingleRowMode(conn_);
    std::exception_ptr stopped;  // the handler's own failure
    ResultPtr failure(nullptr, clear_result);
    while (PGresult* next = PQgetResult(conn_)) {
        ResultPtr result(next, clear_result);
        const auto status = PQresultStatus(next);
        if (status == PGRES_SINGLE_TUPLE) {
            if (stopped) continue;  // what the server had sent already
            Row row;
            row.reserve(fields);
            for (int i = 0; i < fields; ++i) row.push_back(pg::field_value(next, 0, i, types[i], modifiers[i]));
            try {
                each(columns, row);
            } catch (...) {
                stopped = std::current_exception();
                cancel_statement();
            }
        } else if (status != PGRES_TUPLES_OK && !failure) {
            failure = std::move(result);
        }
    }
    if (stopped) std::rethrow_exception(stopped);
    if (failure) fail(failure.get(), sql);
    if (PQstatus(conn_) != CONNECTION_OK) fail(nullptr, sql);
}

void PgConnection::copy_each(std::string_view sql, const std::string& select, const std::vector<ResultColumn>& columns,
                             const std::vector<unsigned>& types, const std::vector<int>& modifiers,
                             const RowHandler& each) {
    const std::string copy = "copy (" + select + ") to stdout";
    ResultPtr started(counted(PQexec(conn_, copy.c_str()), copy), clear_result);
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT) fail(started.get(), sql);
    started.reset();
    const std::size_t fields = columns.size();
    std::exception_ptr stopped;  // the handler's own failure
    std::vector<pg::CopyField> texts;
    Row row(fields);
    for (;;) {
        char* line = nullptr;
        const int length = PQgetCopyData(conn_, &line, 0);
        if (length < 0) break;  // the end, or a failure the result tells
        std::unique_ptr<char, void (*)(void*)> owned(line, PQfreemem);
        if (stopped) continue;  // what the server had sent already
        try {
            pg::split_copy_line(line, static_cast<std::size_t>(length), texts);
            if (texts.size() != fields)
                throw DbError(DbError::Kind::Statement, "服务器返回的行的列数不符: " + std::string(sql.substr(0, 200)));
            if (row.size() != fields) row.assign(fields, Value());
            for (std::size_t i = 0; i < fields; ++i) {
                if (texts[i].text)
                    pg::assign_text_value(row[i], texts[i].text, texts[i].length, types[i], modifiers[i]);
                else
                    row[i] = Value();
            }
            each(columns, row);
        } catch (...) {
            stopped = std::current_exception();
            cancel_statement();
        }
    }
    ResultPtr failure = end_copy();
    if (stopped) std::rethrow_exception(stopped);
    if (failure) fail(failure.get(), sql);
    if (PQstatus(conn_) != CONNECTION_OK) fail(nullptr, sql);
}

void PgConnection::cancel_statement() {
    // The rest of a whole table need not be read to be thrown away.
    if (PGcancel* cancel = PQgetCancel(conn_)) {
        char message[256];
        PQcancel(cancel, message, sizeof message);
        PQfreeCancel(cancel);
    }
}

PgConnection::ResultPtr PgConnection::end_copy() {
    ResultPtr failure(nullptr, clear_result);
    while (PGresult* next = PQgetResult(conn_)) {
        ResultPtr result(next, clear_result);
        const auto status = PQresultStatus(next);
        // Still copying: the session cannot end the copy (it was lost).
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT) {
            if (!failure) failure = std::move(result);
            break;
        }
        if (status != PGRES_COMMAND_OK && !failure) failure = std::move(result);
    }
    return failure;
}

std::int64_t PgConnection::load_rows(std::string_view table, const std::vector<std::string>& columns,
                                     const RowSource& next) {
    if (columns.empty()) throw DbError(DbError::Kind::Invalid, "插入的行没有列: 表" + std::string(table));
    // Sent to the server in pieces of this size: large enough that a piece
    // costs little, small enough that nothing much is held.
    constexpr std::size_t kPiece = 64 << 10;
    std::string sql = "copy " + quote_identifier(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? "," : "") + quote_identifier(columns[i]);
    sql += ") from stdin";
    Transaction transaction(*this);
    ensure_open(false);
    ResultPtr started(counted(PQexec(conn_, sql.c_str()), sql), clear_result);
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) fail(started.get(), sql);
    started.reset();
    std::string piece;
    piece.reserve(kPiece + 4096);
    auto send = [&] {
        if (!piece.empty() && PQputCopyData(conn_, piece.data(), static_cast<int>(piece.size())) != 1)
            fail(nullptr, sql);
        piece.clear();
    };
    std::int64_t loaded = 0;
    Row row;
    try {
        while (next(row)) {
            if (row.size() != columns.size())
                throw DbError(DbError::Kind::Invalid, "插入的行的值个数不符: 表" + std::string(table));
            for (std::size_t i = 0; i < columns.size(); ++i) {
                check_column_parameter(row[i], table, columns[i]);
                if (i) piece += '\t';
                pg::append_copy_field(piece, row[i]);
            }
            piece += '\n';
            ++loaded;
            if (piece.size() >= kPiece) send();
        }
        send();
    } catch (...) {
        // The copy ends as failed: the server stores none of its rows.
        if (PQstatus(conn_) == CONNECTION_OK && PQputCopyEnd(conn_, "stopped by the client") == 1) end_copy();
        throw;
    }
    if (PQputCopyEnd(conn_, nullptr) != 1) fail(nullptr, sql);
    note_round_trip(sql);
    ResultPtr failure = end_copy();
    if (failure) fail(failure.get(), sql);
    if (PQstatus(conn_) != CONNECTION_OK) fail(nullptr, sql);
    transaction.commit();
    return loaded;
}

const PgConnection::TableNames* PgConnection::origin_of(unsigned table_oid, int column) {
    auto it = table_names_.find(table_oid);
    if (it != table_names_.end() && it->second.columns.count(column)) return &it->second;
    // A table whose definition is kept names its columns without a read.
    TableNames known;
    if (kept_defs_->names_of(table_oid, known.name, known.columns) && known.columns.count(column)) {
        auto& stored = table_names_[table_oid] = std::move(known);
        return &stored;
    }
    // The catalogue's own columns must not be resolved while resolving.
    resolving_origins_ = true;
    // A read of the catalogue changes no rows: what was asked for ahead
    // stays as good as it was (a write held since would have dropped it),
    // behind what comes with this round trip.
    std::vector<Prefetched> asked_ahead = std::move(prefetched_);
    prefetched_.clear();
    ResultSet names;
    try {
        names = query("select c.relname, a.attnum, a.attname from pg_class c join pg_attribute a on a.attrelid = c.oid "
                      "where c.oid = ? and a.attnum > 0 and not a.attisdropped",
                      {Value(static_cast<std::int64_t>(table_oid))});
    } catch (...) {
        resolving_origins_ = false;
        throw;
    }
    resolving_origins_ = false;
    for (Prefetched& answer : asked_ahead) prefetched_.push_back(std::move(answer));
    if (names.rows.empty()) return nullptr;
    TableNames entry;
    entry.name = names.rows.front()[0].text();
    for (auto& row : names.rows) entry.columns[static_cast<int>(row[1].integer().value_or(0))] = row[2].text();
    auto& stored = table_names_[table_oid] = std::move(entry);
    return &stored;
}

void PgConnection::execute_script(std::string_view sql) {
    auto translated = pg::translate_sql(sql);
    if (translated.parameters > 0) throw DbError(DbError::Kind::Invalid, "脚本中不能有SQL参数");
    // All of the script or none; outside a transaction it runs in one of
    // its own, which takes the writers' lock.
    if (!in_transaction() && !locks_out_writers_) {
        Transaction transaction(*this);
        execute_script(sql);
        transaction.commit();
        return;
    }
    try {
        run_plain(translated.text, !in_transaction());
    } catch (...) {
        forget_session_state_after_script();
        throw;
    }
    forget_session_state_after_script();
}

void PgConnection::forget_session_state_after_script() {
    if (!statements_.empty() && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
        ResultPtr done(counted(PQexec(conn_, "deallocate all"), "deallocate all"), clear_result);
        statements_.clear();
    }
    identity_columns_.clear();
    table_names_.clear();
    kept_defs_->forget_all();
}

std::string PgConnection::identity_column(std::string_view table) {
    std::string key = ascii_lower(table);
    auto it = identity_columns_.find(key);
    if (it != identity_columns_.end()) return it->second;
    auto result = query("select a.attname from pg_attribute a join pg_class c on c.oid = a.attrelid "
                        "join pg_namespace n on n.oid = c.relnamespace "
                        "where c.relname = ? and n.nspname = current_schema() and a.attnum > 0 "
                        "and not a.attisdropped and a.attidentity <> ''",
                        {key});
    std::string column = result.rows.empty() ? std::string() : result.rows.front()[0].text();
    identity_columns_[key] = column;
    return column;
}

std::int64_t PgConnection::insert_row(std::string_view table,
                                      const std::vector<std::pair<std::string, Value>>& values) {
    Params params;
    std::string sql = insert_sql(table, values, params);
    std::string identity = identity_column(table);
    if (identity.empty()) {
        execute(sql, params);
        return 0;
    }
    sql += " returning " + quote_identifier(identity);
    auto result = query(sql, params);
    if (result.rows.empty()) return 0;
    return result.rows.front().front().integer().value_or(0);
}

std::vector<std::string> PgConnection::tables() {
    std::vector<std::string> names;
    auto result = query("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                        "where n.nspname = current_schema() and c.relkind in ('r', 'p') order by c.relname",
                        {});
    for (auto& row : result.rows) names.push_back(row[0].text());
    return names;
}

std::optional<TableDef> PgConnection::table_def(std::string_view table) {
    auto def = shared_table_def(table);
    if (!def) return std::nullopt;
    return *def;
}

std::shared_ptr<const TableDef> PgConnection::shared_table_def(std::string_view table) {
    const std::string key = ascii_lower(table);
    // Made sure of once a transaction (by the held guard, when it can still
    // take it); outside one at every call, or, on a session that keeps rows,
    // once a window's opening.
    if (in_transaction() && (kept_defs_->made_sure_of(key) || guard_kept_def(key))) {
        if (auto kept = kept_defs_->kept(key)) return kept;
    }
    if (!in_transaction() && keeps_rows() && kept_defs_->made_sure_since_opening(key)) {
        if (auto kept = kept_defs_->kept(key)) return kept;
    }
    auto def = kept_defs_->read_now(key, catalogue_query(*this));
    if (def && in_transaction()) kept_defs_->note_made_sure_of(key);
    if (def && keeps_rows()) kept_defs_->note_made_sure_since_opening(key);
    return def;
}

void PgConnection::make_sure_of_kept_definitions() {
    std::vector<std::string> tables;
    if (auto check = kept_defs_->opening_check(tables))
        read_with_next(std::move(*check), [this, tables](const ResultSet& changed) {
            kept_defs_->take_opening_check(tables, changed);
        });
}

bool PgConnection::guard_kept_def(const std::string& key) {
    const std::string* signature = kept_defs_->signature(key);
    if (!signature || !pipeline_->guard(key, *signature)) return false;
    kept_defs_->note_made_sure_of(key);
    return true;
}

bool PgConnection::seen_before(std::string_view sql) const {
    return statements_.find(sql) != statements_.end() || seen_once_.find(sql) != seen_once_.end();
}

void PgConnection::preload_table_defs(const std::vector<std::string>& tables) {
    if (!in_transaction()) {
        // Outside a transaction, on a session that keeps rows: what is not
        // made sure of since the last window's opening is asked for ahead,
        // to go with the next round trip.
        if (!keeps_rows()) return;
        for (const std::string& table : tables) {
            const std::string key = ascii_lower(table);
            if (!key.empty() && !kept_defs_->made_sure_since_opening(key)) prefetch(kept_defs_->read(key));
        }
        return;
    }
    std::vector<std::string> wanted;
    std::vector<BatchStatement> reads;
    for (const std::string& table : tables) {
        std::string key = ascii_lower(table);
        if (key.empty() || kept_defs_->made_sure_of(key) || guard_kept_def(key) ||
            std::find(wanted.begin(), wanted.end(), key) != wanted.end())
            continue;
        reads.push_back(kept_defs_->read(key));
        wanted.push_back(std::move(key));
    }
    if (reads.empty()) return;
    std::vector<ResultSet> results = query_batch(reads);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (kept_defs_->take(wanted[i], reads[i].params[1], results[i], catalogue_query(*this)))
            kept_defs_->note_made_sure_of(wanted[i]);
}

std::string PgConnection::create_table_sql(const TableDef& table) const {
    std::string sql = "create table " + quote_identifier(table.name) + " (";
    std::string notes;
    std::string checks;
    bool first = true;
    int position = 0;
    for (auto& c : table.columns) {
        ++position;
        if (!first) sql += ", ";
        first = false;
        sql += quote_identifier(c.name) + " ";
        std::string note;
        switch (c.type.kind) {
        case ColumnType::Kind::Identity: sql += "bigint generated by default as identity primary key"; break;
        case ColumnType::Kind::Integer: sql += "bigint"; break;
        case ColumnType::Kind::Decimal:
            sql += "numeric(" + std::to_string(c.type.precision) + "," + std::to_string(c.type.scale) + ")";
            // Held to what the embedded engine keeps exactly (column_range.h).
            if (c.type.precision > kept_digits(c.type))
                checks += ", constraint " +
                          quote_identifier(pg::range_check_name(c.name, c.type.precision, c.type.scale, position)) +
                          " check (abs(" + quote_identifier(c.name) + ") < 1e" +
                          std::to_string(kept_digits(c.type) - kept_scale(c.type)) + ")";
            break;
        case ColumnType::Kind::Text:
            sql += "citext collate \"C\"";
            if (c.type.length > 0) note = c.type.spelling();
            break;
        case ColumnType::Kind::Date:
            sql += "text collate \"C\"";
            note = "date";
            break;
        }
        if (!note.empty())
            notes += "comment on column " + quote_identifier(table.name) + "." + quote_identifier(c.name) + " is '" +
                     note + "'; ";
    }
    sql += checks + ")";
    if (notes.empty()) return sql;
    // One statement for execute(): the table and the notes of its types.
    return "do $morvantis$ begin " + sql + "; " + notes + "end $morvantis$";
}

std::string PgConnection::quote_identifier(std::string_view name) const { return pg::quote_name(name); }

std::string PgConnection::quote_alias(std::string_view name) const { return pg::quote_alias(name); }

std::string PgConnection::typed_parameter(const ColumnType& type) const {
    switch (type.kind) {
    case ColumnType::Kind::Identity:
    case ColumnType::Kind::Integer: return "cast(? as bigint)";
    case ColumnType::Kind::Decimal: return "cast(? as numeric)";
    case ColumnType::Kind::Text: return "cast(? as citext)";
    case ColumnType::Kind::Date: return "cast(? as text)";
    }
    return "?";
}

std::string PgConnection::decimal_expression(std::string_view expression, const ColumnType& type, std::string_view,
                                             std::string_view) const {
    // The cast rounds as storing does and keeps the column's type, so the
    // value is read at the column's scale.
    return "cast((" + std::string(expression) + ") as numeric(" + std::to_string(type.precision) + "," +
           std::to_string(type.scale) + "))";
}

void PgConnection::reset_identity(std::string_view table) {
    std::string identity = identity_column(table);
    if (identity.empty()) return;
    query("select setval(pg_get_serial_sequence(?, ?), coalesce((select max(" + quote_identifier(identity) + ") from " +
              quote_identifier(table) + "), 0) + 1, false)",
          {quote_identifier(table), identity});
}

void PgConnection::lock_table_for_update(std::string_view table) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "锁定表需要在事务中进行: " + std::string(table));
    // Taken once in a transaction: it is held to its end, and a statement
    // held for nothing would make what was asked for ahead out of date.
    std::string key = ascii_lower(table);
    if (std::find(locked_for_update_.begin(), locked_for_update_.end(), key) != locked_for_update_.end()) return;
    locked_for_update_.push_back(std::move(key));
    // Conflicts with itself and with every writer, not with readers. Held
    // for the next round trip: it is taken before anything after it runs.
    pipeline_->hold("lock table " + quote_identifier(table) + " in share row exclusive mode", {}, false);
}

void PgConnection::lock_table_for_replacing(std::string_view table) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "锁定表需要在事务中进行: " + std::string(table));
    // What a drop of the table takes, taken before the table is read: no
    // lock of the transaction's own has to grow into it later.
    pipeline_->hold("lock table " + quote_identifier(table) + " in access exclusive mode", {}, false);
}

// The named sections' advisory locks take two keys: this class, any fixed
// number, and the name's hash as the server computes it, so that every
// client finds one key for one name. Two keys are a space of their own,
// apart from the writers' lock's single key.
constexpr const char* kSectionClass = "1297044083";

void PgConnection::lock_named_section(std::string_view name) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "锁定需要在事务中进行: " + std::string(name));
    // Waits only for the same lock of another transaction. Held, as a table
    // lock: taken before anything after it runs.
    static const std::string kSectionLock =
        std::string("select pg_advisory_xact_lock(") + kSectionClass + ", hashtext(?))";
    pipeline_->hold(kSectionLock, {std::string(name)}, true);
}

void PgConnection::keep_room_for_rewrites(const std::vector<std::string>& tables) {
    if (tables.empty() || in_transaction() || read_only()) return;
    // Half of each page kept free: room for a new version of every row the
    // page holds (a posting rewrites each line of a document once).
    constexpr const char* kFill = "fillfactor=50";
    std::vector<std::string> names;
    for (const std::string& table : tables) names.push_back(ascii_lower(trim(table)));
    const ResultSet lacking = query(
        "select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname = current_schema() and c.relkind = 'r' and c.relname = any(cast(? as name[])) "
        "and not coalesce(c.reloptions @> cast(? as text[]), false)",
        {array_parameter(names), array_parameter({kFill})});
    for (const Row& row : lacking.rows) {
        try {
            execute("alter table " + quote_identifier(row[0].text()) + " set (" + kFill + ")", {});
        } catch (const DbError&) {
            // A table this role does not own keeps its pages as they are:
            // the room is only about speed.
        }
    }
}

void PgConnection::lock_rows_for_update(std::string_view table, std::string_view condition, const Params& params) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "锁定记录需要在事务中进行: " + std::string(table));
    // Held, as a table lock: taken before anything after it runs.
    pipeline_->hold(locking_select("select 1 from " + quote_identifier(table) + std::string(condition)), params, true);
}

std::string PgConnection::locking_select(std::string_view select) const { return std::string(select) + " for update"; }

void PgConnection::engine_begin() {
    transaction_lost_ = false;
    locked_for_update_.clear();
    kept_defs_->new_transaction();
    // Sent with the transaction's first statement.
    pipeline_->hold_begin(begin_statement());
}

bool PgConnection::engine_begin_writer(const std::vector<std::string>& tables) {
    transaction_lost_ = false;
    locked_for_update_.clear();
    kept_defs_->new_transaction();
    // One round trip: the begin; the share or, while a lockout holds the
    // lock (or waits for it), at once the answer that it is not free; and
    // what makes sure of the definitions of `tables`.
    static const Params kNoParameters;
    static const std::string kShare =
        std::string("select pg_try_advisory_xact_lock_shared(") + kWritersLockKey + ")";
    std::vector<std::string> keys;
    for (const std::string& table : tables) {
        std::string key = ascii_lower(table);
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
    const bool all_kept = std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
        return kept_defs_->signature(key) != nullptr;
    });
    if (!keys.empty() && all_kept) {
        // Nothing waits for this begin: it is held, to go with the
        // transaction's first statements, and so are the share (the gate)
        // and the check of the kept definitions those statements are built
        // on (the guard), which stand before them. Refused, the gate makes
        // the pipeline be sent again (postgresql_pipeline.h); failed, the
        // guard throws DefinitionsChanged.
        pipeline_->hold_gated_begin(begin_statement(), kWritersShareGate);
        for (const std::string& key : keys) guard_kept_def(key);
        return true;
    }
    std::vector<BatchStatement> reads;
    for (const std::string& key : keys) reads.push_back(kept_defs_->read(key));
    const std::string begin = begin_statement();
    std::vector<pg::Pipeline::Item> items{{begin, &kNoParameters, false, false},
                                          {kShare, &kNoParameters, seen_before(kShare), true}};
    for (const BatchStatement& read : reads) items.push_back({read.sql, &read.params, seen_before(read.sql), true});
    std::vector<ResultPtr> results;
    try {
        results = pipeline_->run(items, nullptr);
    } catch (...) {
        // No transaction is left open behind a failed begin.
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            ResultPtr done(counted(PQexec(conn_, "rollback"), "rollback"), clear_result);
        throw;
    }
    for (const pg::Pipeline::Item& item : items)
        if (!item.prepared && item.sql != begin) seen_once_.emplace(item.sql);
    PGresult* share = results[1].get();
    const char* granted = share && PQntuples(share) == 1 ? PQgetvalue(share, 0, 0) : nullptr;
    if (!granted || granted[0] != 't') {
        ResultPtr done(counted(PQexec(conn_, "rollback"), "rollback"), clear_result);
        return false;
    }
    try {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (kept_defs_->take(keys[i], reads[i].params[1], result_set(results[2 + i].get()),
                                 catalogue_query(*this)))
                kept_defs_->note_made_sure_of(keys[i]);
    } catch (...) {
        ResultPtr done(counted(PQexec(conn_, "rollback"), "rollback"), clear_result);
        throw;
    }
    return true;
}

class PgLockout final : public WritersLockout {
public:
    explicit PgLockout(PgConnection& connection) : connection_(connection) { connection_.locks_out_writers_ = true; }
    ~PgLockout() override {
        // A lost session let go of the lock already.
        if (connection_.locks_out_writers_ && PQstatus(connection_.conn_) == CONNECTION_OK &&
            PQtransactionStatus(connection_.conn_) != PQTRANS_INERROR) {
            PgConnection::ResultPtr done(
                PQexec(connection_.conn_, (std::string("select pg_advisory_unlock(") + kWritersLockKey + ")").c_str()),
                clear_result);
        }
        connection_.locks_out_writers_ = false;
    }

private:
    PgConnection& connection_;
};

std::unique_ptr<WritersLockout> PgConnection::lock_out_other_writers(std::chrono::milliseconds wait) {
    // What keeps others out while it clears and refills tables has nothing to do here.
    if (writes_refused()) throw ReadOnlyRefused();
    if (in_transaction() || locks_out_writers_) return Connection::lock_out_other_writers(wait);
    // The session's lock, queued behind the writers under way; while it
    // waits, new writers are told it is not free, so it is not starved.
    run_plain("set lock_timeout = " + std::to_string(std::max<long long>(1, wait.count())), true);
    bool granted = true;
    try {
        run_plain(std::string("select pg_advisory_lock(") + kWritersLockKey + ")", false);
    } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::Busy) {
            if (PQstatus(conn_) == CONNECTION_OK) ResultPtr done(PQexec(conn_, "reset lock_timeout"), clear_result);
            throw;
        }
        granted = false;
    }
    run_plain("reset lock_timeout", false);
    if (!granted) return nullptr;
    return std::make_unique<PgLockout>(*this);
}

void PgConnection::engine_commit() {
    kept_defs_->new_transaction();
    // The new session would take the commit as a no-op.
    if (std::exchange(transaction_lost_, false)) {
        pipeline_->drop_held();
        throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,事务已被回滚,未能提交.");
    }
    // A begin and nothing else: nothing reached the server, nothing to
    // commit (what waits for the commit goes with the next round trip).
    if (pipeline_->holds_begin_alone()) {
        pipeline_->drop_held();
        pipeline_->commit_comes();
        return;
    }
    if (pipeline_->holds_anything() || pipeline_->waits_for_commit()) {
        // What is held and the commit, in one round trip.
        commit_in_pipeline({}, nullptr);
        return;
    }
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DbError(DbError::Kind::Connection, "与数据库服务器的连接已断开,事务已被回滚,未能提交.");
    ResultPtr result(counted(PQexec(conn_, "commit"), "commit"), clear_result);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) fail(result.get(), "commit");
    // After a failed statement the server answers a commit with a rollback.
    if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0) {
        deallocate_forgotten();
        throw DbError(DbError::Kind::Statement, "事务中有语句失败,事务已回滚,未能提交.");
    }
}

std::vector<PgConnection::ResultPtr> PgConnection::commit_in_pipeline(const std::vector<BatchStatement>& statements,
                                                                     std::vector<std::int64_t>* changed) {
    static const Params kNoParameters;
    // What waits for the commit reads what it committed, in its round trip.
    pipeline_->commit_comes();
    std::vector<pg::Pipeline::Item> items;
    items.reserve(statements.size() + 1);
    for (const BatchStatement& s : statements) items.push_back({s.sql, &s.params, seen_before(s.sql), true});
    items.push_back({"commit", &kNoParameters, false, true});
    std::vector<ResultPtr> results;
    try {
        results = pipeline_->run(items, changed);
    } catch (...) {
        end_failed_transaction();
        throw;
    }
    for (const pg::Pipeline::Item& item : items)
        if (!item.prepared && item.sql != "commit") seen_once_.emplace(item.sql);
    pg_result* commit = results.back().get();
    if (PQresultStatus(commit) != PGRES_COMMAND_OK) fail(commit, "commit");
    // After a failed statement the server answers a commit with a rollback.
    if (std::strcmp(PQcmdStatus(commit), "ROLLBACK") == 0) {
        deallocate_forgotten();
        throw DbError(DbError::Kind::Statement, "事务中有语句失败,事务已回滚,未能提交.");
    }
    results.pop_back();
    if (changed) changed->pop_back();
    return results;
}

bool PgConnection::ready_to_commit_with(const std::vector<BatchStatement>& statements) {
    if (statements.empty()) {
        engine_commit();
        return false;
    }
    kept_defs_->new_transaction();
    if (std::exchange(transaction_lost_, false)) {
        pipeline_->drop_held();
        throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,事务已被回滚,未能提交.");
    }
    // Checked now, as execute_batch checks them.
    for (const BatchStatement& s : statements)
        if (pg::translate_sql(s.sql).changes_schema) {
            engine_rollback();
            throw DbError(DbError::Kind::Invalid, "成批执行的语句不能改变表结构: " + s.sql.substr(0, 200));
        }
    return true;
}

std::vector<std::int64_t> PgConnection::engine_commit_with(const std::vector<BatchStatement>& statements) {
    if (!ready_to_commit_with(statements)) return {};
    std::vector<std::int64_t> changed;
    commit_in_pipeline(statements, &changed);
    return changed;
}

std::vector<ResultSet> PgConnection::engine_commit_with_rows(const std::vector<BatchStatement>& statements) {
    if (!ready_to_commit_with(statements)) return {};
    std::vector<ResultSet> rows;
    for (ResultPtr& result : commit_in_pipeline(statements, nullptr)) rows.push_back(result_set(result.get()));
    return rows;
}

PgConnection::ResultPtr PgConnection::run_write_alone(std::string_view sql, const Params& params) {
    // A transaction of its own that nothing else joins: its begin, the
    // writers' share (the gate, sent again while the share is not free),
    // the write and the commit go together. A plan found stale is sent again
    // whole by the pipeline, as nothing of it had run.
    transaction_lost_ = false;
    kept_defs_->new_transaction();
    pipeline_->hold_gated_begin(begin_statement(), kWritersShareGate);
    std::vector<ResultPtr> results;
    try {
        results = commit_in_pipeline({{std::string(sql), params}}, nullptr);
    } catch (...) {
        pipeline_->drop_held();
        kept_defs_->new_transaction();
        throw;
    }
    kept_defs_->new_transaction();
    return std::move(results.front());
}

void PgConnection::end_failed_transaction() {
    // A statement failed before the commit in its pipeline: the server
    // skipped the commit and keeps the failed transaction open.
    if (PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF &&
        PQtransactionStatus(conn_) != PQTRANS_IDLE)
        ResultPtr done(counted(PQexec(conn_, "rollback"), "rollback"), clear_result);
    deallocate_forgotten();
}

void PgConnection::engine_rollback() {
    transaction_lost_ = false;
    // A definition kept from inside the transaction may be of a change it
    // undoes: its signature then is no longer the catalogue's.
    kept_defs_->new_transaction();
    const bool begun = !pipeline_->holds_begin();
    pipeline_->drop_held();
    pipeline_->drop_after_commit();
    // Never throws: without a connection the server has rolled back already.
    if (!begun || PQstatus(conn_) != CONNECTION_OK) return;
    ResultPtr result(counted(PQexec(conn_, "rollback"), "rollback"), clear_result);
    deallocate_forgotten();
}

std::vector<ResultSet> PgConnection::query_batch(const std::vector<BatchStatement>& statements) {
    if (statements.empty()) return {};
    // Every select asked for ahead: answered from what came.
    std::vector<ResultSet> prefetched(statements.size());
    bool all_prefetched = true;
    for (std::size_t i = 0; i < statements.size() && all_prefetched; ++i)
        all_prefetched = take_prefetched(statements[i].sql, statements[i].params, &prefetched[i]);
    if (all_prefetched) return prefetched;
    // Outside a transaction a connection that cannot be reached is connected again first.
    if (!in_transaction() && !pipeline_->holds_anything()) check_open(true);
    std::vector<pg::Pipeline::Item> items;
    items.reserve(statements.size());
    for (const BatchStatement& s : statements)
        items.push_back({s.sql, &s.params, seen_before(s.sql), true});
    auto results = pipeline_->run(items, nullptr);
    std::vector<ResultSet> sets;
    sets.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!items[i].prepared) seen_once_.emplace(items[i].sql);
        sets.push_back(result_set(results[i].get()));
    }
    return sets;
}

void PgConnection::read_with_next(BatchStatement read, ReadAnswer answer) {
    pipeline_->hold_read(std::move(read.sql), std::move(read.params), std::move(answer));
}

void PgConnection::send_held() {
    ensure_open(!in_transaction());
}

void PgConnection::hold_check(BatchStatement count) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "写入前的检查需要在事务中进行");
    pipeline_->hold("select 1 / cast((" + count.sql + ") as integer)", std::move(count.params), true, true);
}

Connection::BatchStatement PgConnection::rows_mark(std::string_view table, std::string_view condition,
                                                   const Params& params) const {
    return {"select count(*), sum(cast(cast(xmin as text) as bigint)) from " + quote_identifier(table) +
                std::string(condition),
            params};
}

void PgConnection::defer_batch(std::vector<BatchStatement> statements) {
    if (!in_transaction()) {
        execute_batch(statements);
        return;
    }
    // Checked now, as execute_batch would check them.
    for (BatchStatement& s : statements) {
        int parameters = 0;
        if (auto cached = statements_.find(s.sql); cached != statements_.end()) {
            parameters = cached->second.parameters;
        } else {
            auto translated = pg::translate_sql(s.sql);
            if (translated.changes_schema)
                throw DbError(DbError::Kind::Invalid, "成批执行的语句不能改变表结构: " + s.sql.substr(0, 200));
            parameters = translated.parameters;
        }
        if (parameters != static_cast<int>(s.params.size()))
            throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + s.sql.substr(0, 200));
    }
    for (BatchStatement& s : statements) pipeline_->hold(std::move(s.sql), std::move(s.params), true);
}

}  // namespace morvantis::db
