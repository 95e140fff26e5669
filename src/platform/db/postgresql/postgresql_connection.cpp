#include "platform/db/postgresql/postgresql_connection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "platform/db/column_range.h"
#include "platform/db/connection_refused.h"
#include "platform/db/postgresql/postgresql_copy.h"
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

std::string first_line_trimmed(const char* text) {
    std::string s = text ? text : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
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

pg_conn* connect_to(const std::string& uri, const std::string& dbname) {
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

}  // namespace pg

namespace {
void clear_result(pg_result* r) { PQclear(r); }

// The column type of a stored column: its server type and modifier, whether
// it is the identity, and the type noted in its comment (the text length or
// the date kept as text).
ColumnType column_type_of(const std::string& type, int modifier, bool identity, const std::string& note) {
    auto noted = ColumnType::parse(note);
    if (identity) return ColumnType::identity();
    if (type == "int2" || type == "int4" || type == "int8" || type == "bool") return ColumnType::integer();
    if (type == "numeric") {
        if (modifier >= 4) return ColumnType::decimal(((modifier - 4) >> 16) & 0xffff, (modifier - 4) & 0xffff);
        return ColumnType::decimal(18, 0);
    }
    if (type == "float4" || type == "float8") return ColumnType::decimal(28, 6);
    if (type == "citext") return noted && noted->kind == ColumnType::Kind::Text ? *noted : ColumnType::text();
    if (type == "varchar" || type == "bpchar") return ColumnType::text(modifier >= 4 ? modifier - 4 : 0);
    if (type == "date" || type == "timestamp" || type == "timestamptz") return ColumnType::date();
    if (type == "text" && noted && noted->kind == ColumnType::Kind::Date) return ColumnType::date();
    return ColumnType::text();
}
}  // namespace

namespace {

// The pg_class row of the table `name` (the value of that SQL expression:
// a name in lower case) of the current schema, as tables() finds it: the
// name in lower case, as this system makes every table, through the
// catalogue's index; else the last by name whose name matches without
// regard to ASCII letter case, which only a table made otherwise costs the
// scan of the whole catalogue for.
std::string table_row(const std::string& name) {
    const std::string found = "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                              "where n.nspname = current_schema() and c.relkind in ('r', 'p') and ";
    return "(select c.oid, c.relname, c.xmin " + found + "c.relname = cast(" + name + " as name) union all (" +
           "select c.oid, c.relname, c.xmin " + found + "not exists (select 1 " + found +
           "c.relname = cast(" + name + " as name)) and translate(c.relname, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
           "'abcdefghijklmnopqrstuvwxyz') = " + name + " order by c.relname desc limit 1))";
}

// The signature (postgresql_connection.h) of the table whose pg_class row is
// `t` (with its oid and xmin), each catalogue row read by the table's own
// index.
std::string signature_of(const std::string& t) {
    return t + ".oid::text || '.' || " + t + ".xmin::text "
           "|| ';' || coalesce((select string_agg(a.attnum::text || '.' || a.xmin::text, ',' order by a.attnum) "
           "from pg_attribute a where a.attrelid = " + t + ".oid and a.attnum > 0), '') "
           "|| ';' || coalesce((select string_agg(d.objsubid::text || '.' || d.xmin::text, ',' order by d.objsubid) "
           "from pg_description d where d.objoid = " + t + ".oid and d.classoid = 'pg_class'::regclass), '') "
           "|| ';' || coalesce((select string_agg(x.indexrelid::text || '.' || x.xmin::text || '.' || i.xmin::text, "
           "',' order by x.indexrelid) from pg_index x join pg_class i on i.oid = x.indexrelid "
           "where x.indrelid = " + t + ".oid), '')";
}

// One statement, one round trip: the table `?` (a name in lower case,
// table_row) with the signature of its definition; then, unless that
// signature is the second parameter (the kept definition's), its columns in
// order and its indexes except the primary key (the identity's) and the
// partial and expression indexes, which a TableDef cannot describe; an
// index's columns in key order, included non-key columns left out. The
// columns' notes are joined, not asked for one by one. (Read whole for
// every table a posting touched, this read was once the largest part of the
// posting's time on the server; its signature alone costs a small part of
// that.)
const std::string& table_def_sql() {
    static const std::string sql =
        "with k as (select cast(? as text) as name, cast(? as text) as kept), "
        "s as (select t.oid, t.relname, " + signature_of("t") + " as signature "
        "from k cross join lateral " + table_row("k.name") + " as t), "
        "r as (select s.oid, s.relname from s, k where s.signature is distinct from k.kept) "
        "select 0 as part, s.relname as name, 0::bigint as position, null::name as attname, null::name as typname, "
        "null::int4 as atttypmod, null::text as attidentity, s.signature as note, null::bool as is_unique from s "
        "union all "
        "select 1, r.relname, a.attnum::bigint, a.attname, ty.typname, a.atttypmod, a.attidentity::text, "
        "d.description, null from r join pg_attribute a on a.attrelid = r.oid "
        "join pg_type ty on ty.oid = a.atttypid "
        "left join pg_description d on d.objoid = a.attrelid and d.classoid = 'pg_class'::regclass "
        "and d.objsubid = a.attnum where a.attnum > 0 and not a.attisdropped "
        "union all "
        "select 2, i.relname, k.position, a.attname, null, null, null, null, x.indisunique "
        "from r join pg_index x on x.indrelid = r.oid join pg_class i on i.oid = x.indexrelid "
        "cross join lateral unnest(x.indkey::int2[]) with ordinality as k(attnum, position) "
        "left join pg_attribute a on a.attrelid = r.oid and a.attnum = k.attnum "
        "where not x.indisprimary and x.indpred is null and x.indexprs is null and k.position <= x.indnkeyatts "
        "order by part, name, position";
    return sql;
}

// The writers' lock (connection.h) is an advisory lock of this number in
// each database: any fixed number, the same for every client.
constexpr const char* kWritersLockKey = "1297044055";

// A held begin's share of the writers' lock: fails (a division by zero)
// when the share is not free, so that nothing after it in its pipeline runs.
const std::string kWritersGate =
    std::string("select 1 / cast(pg_try_advisory_xact_lock_shared(") + kWritersLockKey + ") as integer)";

// A held begin's check of the definitions kept from before the transaction
// that its first statements are built on: for each table (a row of two
// parameters: the name in lower case, the kept signature) whether that
// signature is still the catalogue's. Fails (a division by zero) when one
// is not, so that nothing after it in its pipeline runs. Its parameters
// plain values, its text one for each number of tables: the server keeps a
// plan of it rather than plan it anew each time.
constexpr std::string_view kDefinitionsGuardHead = "select 1 / cast(every(coalesce(s.signature, '') = k.kept) ";

std::string definitions_guard(std::size_t tables) {
    std::string rows;
    for (std::size_t i = 0; i < tables; ++i) rows += std::string(i ? ", " : "") + "(cast(? as text), cast(? as text))";
    return std::string(kDefinitionsGuardHead) + "as integer) from (values " + rows +
           ") as k(name, kept) left join lateral (select " + signature_of("t") + " as signature from " +
           table_row("k.name") + " as t) s on true";
}

bool is_definitions_guard(std::string_view sql) {
    return sql.substr(0, kDefinitionsGuardHead.size()) == kDefinitionsGuardHead;
}

// Where the first row of table_def_sql() holds the signature.
constexpr std::size_t kSignatureColumn = 7;

// The definition the rows of table_def_sql() describe; null when there are none.
std::shared_ptr<const TableDef> table_def_from(const ResultSet& rows) {
    if (rows.rows.empty()) return nullptr;
    TableDef def;
    for (auto& row : rows.rows) {
        const std::int64_t part = row[0].integer().value_or(0);
        if (part == 0) {
            def.name = row[1].text();  // row[kSignatureColumn]: the signature
        } else if (part == 1) {
            def.columns.push_back({row[3].text(), column_type_of(row[4].text(),
                                                                  static_cast<int>(row[5].integer().value_or(-1)),
                                                                  !row[6].text().empty(), row[7].text())});
        } else {
            std::string name = row[1].text();
            if (def.indexes.empty() || def.indexes.back().name != name)
                def.indexes.push_back({name, {}, row[8].integer().value_or(0) != 0});
            def.indexes.back().columns.push_back(row[3].text());
        }
    }
    return std::make_shared<const TableDef>(std::move(def));
}

}  // namespace

PgConnection::PgConnection(const std::string& uri, const std::string& dbname, const std::string& database,
                           const std::string& connection_string) {
    database_ = database;
    connection_string_ = connection_string;
    dbname_ = dbname;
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
    if (begin_held_ && !held_.empty() && read_only()) held_.front().sql = begin_statement();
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
    forget_table_defs();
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
    forget_table_defs();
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
    ResultPtr done(counted(PQexec(conn_, "deallocate all")), clear_result);
    // What was prepared since is gone with them.
    for (const auto& [sql, prepared] : statements_) seen_once_.insert(sql);
    statements_.clear();
    forgotten_on_server_ = false;
}

void PgConnection::ensure_open(bool may_reconnect) {
    // What is held goes first, so that whatever comes next runs after it.
    if (!held_.empty()) {
        send_held();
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
    ResultPtr result(counted(PQexec(conn_, sql.c_str())), clear_result);
    auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.get(), sql);
    return result;
}

PgConnection::ResultPtr PgConnection::run(std::string_view sql, const Params& params) {
    // A write outside a transaction takes the writers' lock in a
    // transaction of its own.
    if (!in_transaction() && !locks_out_writers_ && is_write_statement(sql))
        return in_own_transaction([&] { return run(sql, params); });
    if (!held_.empty() && !pg::translate_sql(sql).changes_schema) {
        // With what is held, in one round trip; prepared the second time,
        // as below.
        const bool prepared = seen_before(sql);
        auto results = run_pipeline({{sql, &params, prepared, true}}, nullptr);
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
            counted(PQexecParams(conn_, translated.text.c_str(), count, nullptr, values, nullptr, nullptr, 0)),
            clear_result);
        auto status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.get(), sql);
        seen_once_.emplace(sql);
        return result;
    }

    if (cached == statements_.end() && translated.changes_schema) {
        // Schema changes run unprepared and make every cached plan and name stale.
        ResultPtr result(
            counted(PQexecParams(conn_, translated.text.c_str(), count, nullptr, values, nullptr, nullptr, 0)),
            clear_result);
        auto status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.get(), sql);
        if (!statements_.empty() && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
            ResultPtr done(counted(PQexec(conn_, "deallocate all")), clear_result);
            statements_.clear();
        }
        identity_columns_.clear();
        table_names_.clear();
        forget_table_defs();
        return result;
    }

    for (;;) {
        if (cached == statements_.end()) {
            // Prepared and run in one round trip, not one each.
            auto results = run_pipeline({{sql, &params, true, true}}, nullptr);
            return std::move(results.front());
        }
        ResultPtr result(
            counted(PQexecPrepared(conn_, cached->second.name.c_str(), count, values, nullptr, nullptr, 0)),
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
    std::vector<PipelineItem> items;
    std::vector<std::int64_t> chunk_changed;
    for (std::size_t first = 0; first < count; first += kChunk) {
        const std::size_t last = std::min(count, first + kChunk);
        items.clear();
        for (std::size_t i = first; i < last; ++i) {
            BatchItem next = item(i);
            items.push_back({next.sql, next.params, true, false});
        }
        run_pipeline(items, &chunk_changed);
        std::copy(chunk_changed.begin(), chunk_changed.end(), changed.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return changed;
}

std::vector<PgConnection::ResultPtr> PgConnection::run_pipeline(const std::vector<PipelineItem>& items,
                                                               std::vector<std::int64_t>* changed) {
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // Nothing of a transaction whose begin is held reached the server: its
    // session may be connected again. Otherwise, in a transaction, a lost
    // connection is final.
    const bool nothing_ran = !in_transaction() || begin_held_;
    check_open(nothing_ran);
    if (statements_.size() >= 400 && PQtransactionStatus(conn_) != PQTRANS_INERROR) {
        ResultPtr done(counted(PQexec(conn_, "deallocate all")), clear_result);
        statements_.clear();
    }

    // What is sent, in order: the held statements, then the items; a
    // statement not prepared before is prepared just ahead of its first use.
    struct NewStatement {
        std::string sql;
        Prepared prepared;
        std::string text;
    };
    struct Step {
        std::string_view sql;
        const Params* params;
        bool prepared;
        std::size_t item;  // in `items`, kNone for a held one
        std::string text;  // translated, for one sent as it is
        std::string name;  // of the prepared statement
        std::size_t made = kNone;
    };
    std::vector<NewStatement> made;
    auto resolve = [&](std::string_view sql, const Params* params, bool prepared, std::size_t item) {
        Step step{sql, params, prepared, item, {}, {}};
        int parameters = 0;
        if (auto cached = prepared ? statements_.find(sql) : statements_.end(); cached != statements_.end()) {
            step.name = cached->second.name;
            parameters = cached->second.parameters;
        } else {
            for (std::size_t m = 0; prepared && m < made.size() && step.made == kNone; ++m)
                if (made[m].sql == sql) step.made = m;
            if (step.made == kNone) {
                auto translated = pg::translate_sql(sql);
                if (translated.changes_schema)
                    throw DbError(DbError::Kind::Invalid,
                                  "成批执行的语句不能改变表结构: " + std::string(sql.substr(0, 200)));
                if (!prepared) {
                    step.text = std::move(translated.text);
                    parameters = translated.parameters;
                } else {
                    made.push_back({std::string(sql),
                                    {"m" + std::to_string(++statement_counter_), translated.parameters},
                                    std::move(translated.text)});
                    step.made = made.size() - 1;
                }
            }
            if (step.made != kNone) {
                step.name = made[step.made].prepared.name;
                parameters = made[step.made].prepared.parameters;
            }
        }
        if (parameters != static_cast<int>(params->size()))
            throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
        return step;
    };
    // The items first, so that one refused here leaves what is held as it was.
    std::vector<Step> item_steps;
    item_steps.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        item_steps.push_back(resolve(items[i].sql, items[i].params, items[i].prepared, i));
    const std::vector<Held> held = std::exchange(held_, {});
    const std::vector<std::string> guarded = std::exchange(guarded_defs_, {});
    const bool gated = begin_held_ && guarding_;
    const bool begin_was_held = begin_held_;
    begin_held_ = false;
    guarding_ = false;
    std::vector<Step> steps;
    steps.reserve(held.size() + items.size());
    for (const Held& h : held) steps.push_back(resolve(h.sql, &h.params, h.prepared, kNone));
    for (Step& step : item_steps) steps.push_back(std::move(step));

    // Everything is sent, then every result read: one round trip. An error
    // ends the sending; the server skips what follows it up to the sync.
    // A held begin whose share was refused (the gate failed: nothing after
    // it ran) is sent again, whole, until writers_wait() has gone by.
    struct Sent {
        bool prepare;
        std::size_t index;  // in `made` or in `steps`
    };
    std::vector<ResultPtr> results;
    ResultPtr first_error(nullptr, clear_result);
    std::string error_sql;
    std::size_t error_step = kNone;  // in `steps`; kNone for a prepare
    bool lost = false;
    // Prepared already, by an earlier try: a statement prepared before the
    // gate failed stays prepared, as the session does.
    std::vector<bool> made_ok(made.size(), false);
    auto attempt = [&]() -> bool {
        if (PQenterPipelineMode(conn_) != 1) fail(nullptr, "pipeline");
        std::vector<Sent> sent;
        std::vector<bool> prepare_sent = made_ok;
        bool sending = true;
        try {
            for (std::size_t s = 0; s < steps.size() && sending; ++s) {
                const Step& step = steps[s];
                if (step.made != kNone && !prepare_sent[step.made]) {
                    const NewStatement& m = made[step.made];
                    sending = PQsendPrepare(conn_, m.prepared.name.c_str(), m.text.c_str(), m.prepared.parameters,
                                            nullptr) == 1;
                    if (!sending) break;
                    prepare_sent[step.made] = true;
                    sent.push_back({true, step.made});
                }
                const char* const* values = encode_parameters(*step.params);
                const int count = static_cast<int>(step.params->size());
                if (step.prepared)
                    sending = PQsendQueryPrepared(conn_, step.name.c_str(), count, values, nullptr, nullptr, 0) == 1;
                else
                    sending =
                        PQsendQueryParams(conn_, step.text.c_str(), count, nullptr, values, nullptr, nullptr, 0) == 1;
                if (sending) sent.push_back({false, s});
            }
        } catch (...) {
            // A parameter refused on this side (a number not kept exactly): what
            // was sent runs to the sync and is thrown away with the caller's
            // rollback; the statements prepared here are not kept, as their
            // preparation was not confirmed.
            if (PQpipelineSync(conn_) == 1) {
                drain_pipeline();
                PQexitPipelineMode(conn_);
            }
            if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) lose_session();
            throw;
        }
        if (sending) sending = PQpipelineSync(conn_) == 1;
        if (sending) ++round_trips_;
        if (!sending) {
            // Nothing more can be read in order; the session cannot be trusted.
            std::string message = pg::first_line_trimmed(PQerrorMessage(conn_));
            if (PQstatus(conn_) != CONNECTION_OK) {
                PQexitPipelineMode(conn_);
                fail(nullptr, "pipeline");
            }
            lose_session();
            throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,进行中的事务已被回滚: " + message);
        }

        results.clear();
        for (std::size_t i = 0; i < items.size(); ++i) results.emplace_back(nullptr, clear_result);
        if (changed) changed->assign(items.size(), 0);
        first_error.reset();
        error_sql.clear();
        error_step = kNone;
        auto read = [&]() { return ResultPtr(PQgetResult(conn_), clear_result); };
        // One result and its closing null per prepare and per statement.
        auto take = [&](std::string_view sql) -> ResultPtr {
            ResultPtr result = read();
            if (!result) return result;
            auto status = PQresultStatus(result.get());
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_PIPELINE_ABORTED &&
                !first_error) {
                error_sql = sql;
                ResultPtr closing = read();
                first_error = std::move(result);
                return ResultPtr(nullptr, clear_result);
            }
            ResultPtr closing = read();
            return result;
        };
        for (std::size_t e = 0; e < sent.size() && !lost; ++e) {
            if (sent[e].prepare) {
                auto result = take(made[sent[e].index].sql);
                made_ok[sent[e].index] = result && PQresultStatus(result.get()) == PGRES_COMMAND_OK;
            } else {
                const Step& step = steps[sent[e].index];
                const bool failed_before = first_error != nullptr;
                auto result = take(step.sql);
                if (!failed_before && first_error) error_step = sent[e].index;
                if (result && PQresultStatus(result.get()) != PGRES_PIPELINE_ABORTED && step.item != kNone) {
                    if (changed) {
                        const char* rows = PQcmdTuples(result.get());
                        (*changed)[step.item] = rows && *rows ? std::strtoll(rows, nullptr, 10) : 0;
                    }
                    if (items[step.item].wanted) results[step.item] = std::move(result);
                }
            }
            lost = PQstatus(conn_) != CONNECTION_OK;
        }
        if (!lost) lost = !drain_pipeline();
        // Left whatever happened: a session still in pipeline mode refuses every
        // later statement.
        if (!lost && PQexitPipelineMode(conn_) != 1) lost = true;
        for (std::size_t m = 0; m < made.size() && !lost; ++m)
            if (made_ok[m]) statements_.emplace(made[m].sql, made[m].prepared);
        return lost || !first_error || error_sql != kWritersGate;
    };
    // Refused: the transaction the gate failed in ends before the next try;
    // after the last it stays open, failed, for the caller's rollback, so
    // that nothing of it can be committed.
    if (gated) await_writers_share(attempt, [&] { ResultPtr done(counted(PQexec(conn_, "rollback")), clear_result); });
    else attempt();
    if (lost && PQstatus(conn_) == CONNECTION_OK) {
        lose_session();
        throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,进行中的事务已被回滚.");
    }
    if (first_error) {
        // The definitions the statements were built on changed: none of
        // them ran, and none prepared on them runs again.
        if (is_definitions_guard(error_sql)) {
            for (const std::string& key : guarded) table_defs_.erase(key);
            forget_prepared();
            throw DefinitionsChanged();
        }
        // Another session changed a table under a plan prepared before.
        if (error_step != kNone && steps[error_step].prepared && steps[error_step].made == kNone &&
            stale_plan(first_error.get())) {
            forget_changed_tables();
            if (!nothing_ran) throw DefinitionsChanged();
            // Nothing of the transaction had run before this round trip, and
            // nothing of it is left: it is sent again, whole (the held begin,
            // its gate and guard, what was held), every statement prepared
            // anew. Once: none of them can meet a stale plan again.
            if (PQtransactionStatus(conn_) != PQTRANS_IDLE)
                ResultPtr done(counted(PQexec(conn_, "rollback")), clear_result);
            deallocate_forgotten();
            held_ = held;
            begin_held_ = begin_was_held;
            guarding_ = gated;
            guarded_defs_ = guarded;
            return run_pipeline(items, changed);
        }
        fail(first_error.get(), error_sql);
    }
    if (lost || PQstatus(conn_) != CONNECTION_OK) fail(nullptr, "pipeline");
    return results;
}

void PgConnection::send_held() {
    if (!held_.empty()) run_pipeline({}, nullptr);
}

bool PgConnection::drain_pipeline() {
    // Results, their closing nulls and the aborted items' results, up to the
    // sync; nothing more is queued after it.
    for (int empty = 0; empty < 2;) {
        ResultPtr result(PQgetResult(conn_), clear_result);
        if (!result) {
            ++empty;
            continue;
        }
        empty = 0;
        if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC) return true;
        if (PQstatus(conn_) != CONNECTION_OK) return false;
    }
    return false;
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
    auto result = run(sql, params);
    return result_set(result.get());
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
    send_held();
    const pg::TranslatedSql translated = pg::translate_sql(sql);
    if (translated.parameters != static_cast<int>(params.size()))
        throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
    const int count = static_cast<int>(params.size());

    // The unnamed statement, described first: the columns' origins are read
    // before the rows start to come, while the session is free for it.
    auto prepare_unnamed = [&] {
        ResultPtr made(PQprepare(conn_, "", translated.text.c_str(), count, nullptr), clear_result);
        if (PQresultStatus(made.get()) != PGRES_COMMAND_OK) fail(made.get(), sql);
    };
    prepare_unnamed();
    ResultPtr described(PQdescribePrepared(conn_, ""), clear_result);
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
    ResultPtr started(counted(PQexec(conn_, copy.c_str())), clear_result);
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
    ResultPtr started(counted(PQexec(conn_, sql.c_str())), clear_result);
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
    ++round_trips_;
    ResultPtr failure = end_copy();
    if (failure) fail(failure.get(), sql);
    if (PQstatus(conn_) != CONNECTION_OK) fail(nullptr, sql);
    transaction.commit();
    return loaded;
}

const PgConnection::TableNames* PgConnection::origin_of(unsigned table_oid, int column) {
    auto it = table_names_.find(table_oid);
    if (it != table_names_.end() && it->second.columns.count(column)) return &it->second;
    // The catalogue's own columns must not be resolved while resolving.
    resolving_origins_ = true;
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
        ResultPtr done(counted(PQexec(conn_, "deallocate all")), clear_result);
        statements_.clear();
    }
    identity_columns_.clear();
    table_names_.clear();
    forget_table_defs();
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
    // take it); outside one at every call.
    if (in_transaction() && (checked_defs_.count(key) || guard_kept_def(key))) {
        if (auto kept = table_defs_.find(key); kept != table_defs_.end()) return kept->second.def;
    }
    auto def = read_table_def(key);
    if (def && in_transaction()) checked_defs_.insert(key);
    return def;
}


Connection::BatchStatement PgConnection::table_def_read(const std::string& key) const {
    auto kept = table_defs_.find(key);
    return {table_def_sql(), {key, kept == table_defs_.end() ? Value() : Value(kept->second.signature)}};
}

std::shared_ptr<const TableDef> PgConnection::take_table_def(const std::string& key, const Value& sent,
                                                             const ResultSet& rows) {
    if (rows.rows.empty()) {
        table_defs_.erase(key);
        return nullptr;
    }
    std::string signature = rows.rows.front()[kSignatureColumn].text();
    if (!sent.is_null() && sent.text() == signature) {
        // The signature alone: the kept definition is the catalogue's.
        auto kept = table_defs_.find(key);
        if (kept != table_defs_.end() && kept->second.signature == signature) return kept->second.def;
        return read_table_def(key);  // forgotten meanwhile: read whole
    }
    auto def = table_def_from(rows);
    table_defs_[key] = {def, std::move(signature)};
    return def;
}

std::shared_ptr<const TableDef> PgConnection::read_table_def(std::string_view table) {
    const std::string key = ascii_lower(table);
    const BatchStatement read = table_def_read(key);
    return take_table_def(key, read.params[1], query(read.sql, read.params));
}

bool PgConnection::guard_kept_def(const std::string& key) {
    auto kept = table_defs_.find(key);
    if (!guarding_ || !begin_held_ || kept == table_defs_.end()) return false;
    // One guard, held right after the gate, so ahead of every statement
    // built on a definition it covers.
    if (std::find(guarded_defs_.begin(), guarded_defs_.end(), key) == guarded_defs_.end()) {
        if (guarded_defs_.empty()) {
            held_.insert(held_.begin() + 2, Held{{}, {}, true});
            ++begin_statements_;
        }
        guarded_defs_.push_back(key);
        Held& guard = held_[2];
        guard.sql = definitions_guard(guarded_defs_.size());
        guard.params.emplace_back(key);
        guard.params.emplace_back(kept->second.signature);
    }
    checked_defs_.insert(key);
    return true;
}

void PgConnection::forget_table_defs() {
    table_defs_.clear();
    checked_defs_.clear();
}

bool PgConnection::seen_before(std::string_view sql) const {
    return statements_.find(sql) != statements_.end() || seen_once_.find(sql) != seen_once_.end();
}

void PgConnection::preload_table_defs(const std::vector<std::string>& tables) {
    if (!in_transaction()) return;
    std::vector<std::string> wanted;
    std::vector<BatchStatement> reads;
    for (const std::string& table : tables) {
        std::string key = ascii_lower(table);
        if (key.empty() || checked_defs_.count(key) || guard_kept_def(key) ||
            std::find(wanted.begin(), wanted.end(), key) != wanted.end())
            continue;
        reads.push_back(table_def_read(key));
        wanted.push_back(std::move(key));
    }
    if (reads.empty()) return;
    std::vector<ResultSet> results = query_batch(reads);
    for (std::size_t i = 0; i < results.size(); ++i)
        if (take_table_def(wanted[i], reads[i].params[1], results[i])) checked_defs_.insert(wanted[i]);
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
    // Conflicts with itself and with every writer, not with readers. Held
    // for the next round trip: it is taken before anything after it runs.
    held_.push_back({"lock table " + quote_identifier(table) + " in share row exclusive mode", {}, false});
}

void PgConnection::lock_table_for_replacing(std::string_view table) {
    if (!in_transaction()) throw DbError(DbError::Kind::Invalid, "锁定表需要在事务中进行: " + std::string(table));
    // What a drop of the table takes, taken before the table is read: no
    // lock of the transaction's own has to grow into it later.
    held_.push_back({"lock table " + quote_identifier(table) + " in access exclusive mode", {}, false});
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
    held_.push_back({kSectionLock, {std::string(name)}, true});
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
    held_.push_back({locking_select("select 1 from " + quote_identifier(table) + std::string(condition)), params, true});
}

std::string PgConnection::locking_select(std::string_view select) const { return std::string(select) + " for update"; }

void PgConnection::engine_begin() {
    transaction_lost_ = false;
    checked_defs_.clear();
    // Sent with the transaction's first statement.
    held_ = {{begin_statement(), {}, false}};
    begin_held_ = true;
    begin_statements_ = 1;
    guarding_ = false;
    guarded_defs_.clear();
}


bool PgConnection::engine_begin_writer(const std::vector<std::string>& tables) {
    transaction_lost_ = false;
    checked_defs_.clear();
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
        return table_defs_.count(key) != 0;
    });
    if (!keys.empty() && all_kept) {
        // Nothing waits for this begin: it is held, to go with the
        // transaction's first statements, and so are the share (the gate)
        // and the check of the kept definitions those statements are built
        // on (the guard), which stand before them. Refused, the gate makes
        // the pipeline be sent again (run_pipeline); failed, the guard
        // throws DefinitionsChanged.
        held_ = {{begin_statement(), {}, false}, {kWritersGate, {}, true}};
        begin_held_ = true;
        begin_statements_ = held_.size();
        guarding_ = true;
        guarded_defs_.clear();
        for (const std::string& key : keys) guard_kept_def(key);
        return true;
    }
    std::vector<BatchStatement> reads;
    for (const std::string& key : keys) reads.push_back(table_def_read(key));
    const std::string begin = begin_statement();
    std::vector<PipelineItem> items{{begin, &kNoParameters, false, false},
                                    {kShare, &kNoParameters, seen_before(kShare), true}};
    for (const BatchStatement& read : reads) items.push_back({read.sql, &read.params, seen_before(read.sql), true});
    std::vector<ResultPtr> results;
    try {
        results = run_pipeline(items, nullptr);
    } catch (...) {
        // No transaction is left open behind a failed begin.
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            ResultPtr done(PQexec(conn_, "rollback"), clear_result);
        throw;
    }
    for (const PipelineItem& item : items)
        if (!item.prepared && item.sql != begin) seen_once_.emplace(item.sql);
    PGresult* share = results[1].get();
    const char* granted = share && PQntuples(share) == 1 ? PQgetvalue(share, 0, 0) : nullptr;
    if (!granted || granted[0] != 't') {
        ResultPtr done(PQexec(conn_, "rollback"), clear_result);
        return false;
    }
    try {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (take_table_def(keys[i], reads[i].params[1], result_set(results[2 + i].get())))
                checked_defs_.insert(keys[i]);
    } catch (...) {
        ResultPtr done(PQexec(conn_, "rollback"), clear_result);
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
    checked_defs_.clear();
    // The new session would take the commit as a no-op.
    if (std::exchange(transaction_lost_, false)) {
        held_.clear();
        begin_held_ = false;
        throw DbError(DbError::Kind::Connection, "与数据库服务器的通信失败,事务已被回滚,未能提交.");
    }
    // A begin and nothing else: nothing reached the server, nothing to commit.
    if (begin_held_ && held_.size() == begin_statements_) {
        held_.clear();
        guarded_defs_.clear();
        begin_held_ = false;
        guarding_ = false;
        return;
    }
    ResultPtr result(nullptr, clear_result);
    if (!held_.empty()) {
        // What is held and the commit, in one round trip.
        static const Params kNoParameters;
        try {
            result = std::move(run_pipeline({{"commit", &kNoParameters, false, true}}, nullptr).front());
        } catch (...) {
            end_failed_transaction();
            throw;
        }
    } else {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw DbError(DbError::Kind::Connection, "与数据库服务器的连接已断开,事务已被回滚,未能提交.");
        result.reset(counted(PQexec(conn_, "commit")));
    }
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) fail(result.get(), "commit");
    // After a failed statement the server answers a commit with a rollback.
    if (std::strcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0) {
        deallocate_forgotten();
        throw DbError(DbError::Kind::Statement, "事务中有语句失败,事务已回滚,未能提交.");
    }
}

void PgConnection::end_failed_transaction() {
    // A statement failed before the commit in its pipeline: the server
    // skipped the commit and keeps the failed transaction open.
    if (PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF &&
        PQtransactionStatus(conn_) != PQTRANS_IDLE)
        ResultPtr done(counted(PQexec(conn_, "rollback")), clear_result);
    deallocate_forgotten();
}

void PgConnection::engine_rollback() {
    transaction_lost_ = false;
    // A definition kept from inside the transaction may be of a change it
    // undoes: its signature then is no longer the catalogue's.
    checked_defs_.clear();
    const bool begun = !begin_held_;
    held_.clear();
    guarded_defs_.clear();
    begin_held_ = false;
    guarding_ = false;
    // Never throws: without a connection the server has rolled back already.
    if (!begun || PQstatus(conn_) != CONNECTION_OK) return;
    ResultPtr result(counted(PQexec(conn_, "rollback")), clear_result);
    deallocate_forgotten();
}

std::vector<ResultSet> PgConnection::query_batch(const std::vector<BatchStatement>& statements) {
    // Outside a transaction each select on its own, as query() runs it.
    if (!in_transaction() || statements.empty()) return Connection::query_batch(statements);
    std::vector<PipelineItem> items;
    items.reserve(statements.size());
    for (const BatchStatement& s : statements)
        items.push_back({s.sql, &s.params, seen_before(s.sql), true});
    auto results = run_pipeline(items, nullptr);
    std::vector<ResultSet> sets;
    sets.reserve(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!items[i].prepared) seen_once_.emplace(items[i].sql);
        sets.push_back(result_set(results[i].get()));
    }
    return sets;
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
    for (BatchStatement& s : statements) held_.push_back({std::move(s.sql), std::move(s.params), true});
}

}  // namespace morvantis::db
