#include "platform/db/sqlite/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "common/text.h"
#include "platform/db/column_range.h"
#include "platform/db/select_text.h"
#include "platform/db/sqlite/insert_rounding.h"

namespace morvantis::db {
namespace {

// Text compares without regard to ASCII letter case and trailing blanks.
int compare_ci(void*, int la, const void* a, int lb, const void* b) {
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    while (la > 0 && pa[la - 1] == ' ') --la;
    while (lb > 0 && pb[lb - 1] == ' ') --lb;
    int n = la < lb ? la : lb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        // Equal bytes (most of any two names compared) are equal folded.
        if (ca == cb) continue;
        if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

// sum() and total() add exact decimals: a column of 0.1s sums to 0.3, not
// 0.30000000000000004.
// SQLite hands out aggregate memory aligned for 8 bytes only, so the 128-bit
// mantissa is kept as bytes.
struct SumState {
    bool any;
    bool not_all_integer;
    int scale;
    unsigned char units[sizeof(__int128)];

    Decimal total() const {
        __int128 u;
        std::memcpy(&u, units, sizeof u);
        return Decimal::from_units(u, scale);
    }
    void set_total(const Decimal& d) {
        __int128 u = d.units();
        std::memcpy(units, &u, sizeof u);
        scale = d.scale();
    }
};

Decimal value_decimal(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Decimal(static_cast<std::int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Decimal::from_double(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        auto d = Decimal::parse(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        return d.value_or(Decimal());
    }
    default: return Decimal();
    }
}

void sum_step(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!state) return;
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) return;
    if (type != SQLITE_INTEGER) state->not_all_integer = true;
    try {
        state->set_total(state->total() + value_decimal(argv[0]));
    } catch (const DecimalOverflow& e) {
        // Nothing may be thrown through the engine: the statement fails.
        sqlite3_result_error(ctx, e.what(), -1);
        return;
    }
    state->any = true;
}

void sum_final_common(sqlite3_context* ctx, bool null_when_empty) {
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!state || !state->any) {
        if (null_when_empty) sqlite3_result_null(ctx);
        else sqlite3_result_double(ctx, 0.0);
        return;
    }
    Decimal total = state->total();
    if (!state->not_all_integer && null_when_empty) {
        if (auto i = total.to_int64()) {
            sqlite3_result_int64(ctx, *i);
            return;
        }
    }
    sqlite3_result_double(ctx, total.to_double());
}

void sum_final(sqlite3_context* ctx) { sum_final_common(ctx, true); }
void total_final(sqlite3_context* ctx) { sum_final_common(ctx, false); }

// round_decimal(x, scale): x rounded half away from zero to `scale` places,
// through the exact decimal of its shortest text; text and null pass. The
// rounding of tables made before their decimals were range-checked.
void round_decimal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int type = sqlite3_value_type(argv[0]);
    if (type != SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    try {
        Decimal d = Decimal::from_double(sqlite3_value_double(argv[0])).rounded(sqlite3_value_int(argv[1]));
        sqlite3_result_double(ctx, d.to_double());
    } catch (const DecimalOverflow& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// 10^n for 0 <= n <= 22, exact.
double power_of_ten_double(int n) { return kPowersOfTen[n]; }

// What a numeric(digits, scale) column makes of a number (a whole one
// `n` when `integer`, else the double `x`): kept as it is, replaced by the
// double of its rounded value, or refused (see column_range.h).
// fit_decimal in the statements and the binding of an insert's parameters
// (decimal_parameters) both go through it.
struct Fitted {
    enum class Outcome { Keep, Rounded, Refused } outcome = Outcome::Keep;
    double rounded = 0;
    Decimal value;  // the number refused

    // The refusal's message, naming the column.
    std::string message(int digits, int scale, std::string_view table, std::string_view column) const {
        return out_of_range_message(table, column, column_limit(ColumnType::decimal(digits, scale)), value.to_string());
    }
};

Fitted fit_number(bool integer, std::int64_t n, double x, int digits, int scale) {
    Decimal value;
    if (integer) {
        // Whole numbers are kept as they are when they fit.
        double limit = scale >= digits ? 1 : power_of_ten_double(digits - scale);
        if (std::fabs(static_cast<double>(n)) < limit) return {};
        value = Decimal(n);
    } else {
        // The common case, a double of a decimal that already has at most
        // `scale` places and fits: it is kept as it is.
        double p = power_of_ten_double(scale);
        double units = std::nearbyint(x * p);
        if (std::fabs(units) < power_of_ten_double(digits) && units / p == x) return {};
        value = Decimal::from_double(x);
    }
    ColumnType column_type = ColumnType::decimal(digits, scale);
    Decimal rounded = value.rounded(scale);
    if (!fits_column(rounded, column_type)) return {Fitted::Outcome::Refused, 0, value};
    return {Fitted::Outcome::Rounded, rounded.to_double(), {}};
}

// fit_decimal(x, digits, scale, table, column): x as a numeric(digits,
// scale) column keeps it, rounded half away from zero to `scale` places
// through the exact decimal of its shortest text; fails the statement when
// the rounded value has more than `digits` digits (see column_range.h),
// noting the table and column for the connection. Text and null pass.
// decimal_fits(...), the columns' check: 1 where fit_decimal would not fail.
void fit_or_fail(sqlite3_context* ctx, sqlite3_value** argv, bool as_check) {
    int type = sqlite3_value_type(argv[0]);
    auto keep = [&] {
        if (as_check) sqlite3_result_int(ctx, 1);
        else sqlite3_result_value(ctx, argv[0]);
    };
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) {
        keep();
        return;
    }
    int digits = sqlite3_value_int(argv[1]);
    int scale = sqlite3_value_int(argv[2]);
    if (digits < 0 || digits > kExactDigits || scale < 0 || scale > Decimal::max_scale) {
        sqlite3_result_error(ctx, "fit_decimal: digits or scale out of range", -1);
        return;
    }
    auto text = [&](int i) {
        const unsigned char* t = sqlite3_value_text(argv[i]);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    const bool integer = type == SQLITE_INTEGER;
    Fitted fitted = fit_number(integer, integer ? sqlite3_value_int64(argv[0]) : 0,
                               integer ? 0.0 : sqlite3_value_double(argv[0]), digits, scale);
    switch (fitted.outcome) {
    case Fitted::Outcome::Keep: keep(); return;
    case Fitted::Outcome::Refused: {
        std::string table = text(3), column = text(4);
        if (auto* note = static_cast<SqliteConnection::RangeNote*>(sqlite3_user_data(ctx))) {
            note->table = table;
            note->column = column;
            note->noted = true;
        }
        std::string message = fitted.message(digits, scale, table, column);
        sqlite3_result_error(ctx, message.c_str(), static_cast<int>(message.size()));
        return;
    }
    case Fitted::Outcome::Rounded:
        if (as_check) sqlite3_result_int(ctx, 1);
        else sqlite3_result_double(ctx, fitted.rounded);
        return;
    }
}

void fit_or_fail_guarded(sqlite3_context* ctx, sqlite3_value** argv, bool as_check) {
    try {
        fit_or_fail(ctx, argv, as_check);
    } catch (const DecimalOverflow& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void fit_decimal(sqlite3_context* ctx, int, sqlite3_value** argv) { fit_or_fail_guarded(ctx, argv, false); }
void decimal_fits(sqlite3_context* ctx, int, sqlite3_value** argv) { fit_or_fail_guarded(ctx, argv, true); }

// The value of a decimal column of `scale` places that the engine keeps as
// the double `x`: straight from its units when x is the double of a number
// with at most `scale` places (what every write stores), which is the
// number its shortest text gives; else through that text.
Decimal stored_decimal(double x, int scale) {
    if (scale <= 15) {
        const double p = power_of_ten_double(scale);
        const double units = std::nearbyint(x * p);
        // Below 2^50 units a step of the double is under a quarter unit, so
        // no other number of `scale` places has this double.
        if (std::fabs(units) < 0x1p50 && units / p == x)
            return Decimal::from_units(static_cast<std::int64_t>(units), scale);
    }
    return Decimal::from_double(x).rounded(scale);
}

int decl_scale(const char* decl) {
    if (!decl) return -1;
    auto type = ColumnType::parse(decl);
    if (type && type->kind == ColumnType::Kind::Decimal) return type->scale;
    return -1;
}

}  // namespace

void SqliteConnection::configure(sqlite3* handle, RangeNote* note) {
    sqlite3_busy_timeout(handle, 15000);
    // A commit reported done survives a power loss: FULL syncs the log at
    // every commit (NORMAL would only keep the file sound).
    sqlite3_exec(handle, "pragma journal_mode=WAL; pragma synchronous=FULL;", nullptr, nullptr, nullptr);
    // A page cache of up to 32 MiB (the engine's default keeps 2 MiB): a
    // transaction that changes rows all over a large table (the running
    // balances of a stock recalculation, a close's voucher states) keeps
    // its changed pages here instead of writing them out and reading them
    // back before its commit. Taken only as pages are read.
    sqlite3_exec(handle, "pragma cache_size=-32768;", nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(handle, "CI", SQLITE_UTF8, nullptr, compare_ci, nullptr);
    sqlite3_create_function_v2(handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, sum_step,
                               sum_final, nullptr);
    sqlite3_create_function_v2(handle, "round_decimal", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               round_decimal, nullptr, nullptr, nullptr);
    // Used by the tables' checks and triggers: innocuous, so that they run
    // whatever the schema trust setting.
    const int schema_safe = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(handle, "fit_decimal", 5, schema_safe, note, fit_decimal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "decimal_fits", 5, schema_safe, note, decimal_fits, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "total", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                               sum_step, total_final, nullptr);
}

SqliteConnection::SqliteConnection(const std::string& file, const std::string& database,
                                   const std::string& connection_string) {
    database_ = database;
    connection_string_ = connection_string;
    // The use first: a drop or a move under way is waited for, and none
    // starts while this connection is open.
    use_ = sqlite::DatabaseUse::share(file, std::chrono::milliseconds(15000));
    if (!use_) throw DbError(DbError::Kind::Busy, "无法打开数据库 " + database + ": 数据库正被独占使用,请稍后再试.");
    writers_fd_ = use_->fd();
    int rc = sqlite3_open_v2(file.c_str(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = handle_ ? sqlite3_errmsg(handle_) : "out of memory";
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw DbError(DbError::Kind::Connection, "无法打开数据库 " + database + ": " + message);
    }
    configure(handle_, &range_note_);
    read_only_ = application_id() == kReadOnlyApplicationId;
}

std::int32_t SqliteConnection::application_id() {
    sqlite3_stmt* stmt = nullptr;
    std::int32_t id = 0;
    if (sqlite3_prepare_v2(handle_, "pragma application_id", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        id = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return id;
}

void SqliteConnection::keep_read_only() {
    if (in_transaction()) throw DbError(DbError::Kind::Invalid, "数据库只读的设置需要在事务之外进行");
    if (read_only_) return;
    execute("pragma application_id = " + std::to_string(kReadOnlyApplicationId), {});
    read_only_ = true;
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_finalize(schema_version_statement_);
    if (in_transaction()) sqlite3_exec(handle_, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle_);
}

namespace {
using sqlite::kWritersGate;
using sqlite::kWritersShare;
using sqlite::lock_bytes;
}  // namespace

bool SqliteConnection::try_writers_share() {
    if (writers_fd_ < 0) return true;
    // Through the gate (shared, for an instant) to the share.
    if (!lock_bytes(writers_fd_, F_RDLCK, kWritersGate, 2)) return false;
    lock_bytes(writers_fd_, F_UNLCK, kWritersGate, 1);
    writers_share_ = true;
    return true;
}

void SqliteConnection::release_writers_share() {
    if (!writers_share_) return;
    lock_bytes(writers_fd_, F_UNLCK, kWritersShare, 1);
    writers_share_ = false;
}

class SqliteConnection::LoneWrite {
public:
    // For one statement: only when it writes.
    LoneWrite(SqliteConnection& connection, sqlite3_stmt* stmt)
        : LoneWrite(connection, stmt == nullptr || !sqlite3_stmt_readonly(stmt)) {}
    // For a script: always.
    explicit LoneWrite(SqliteConnection& connection, bool writes = true) : connection_(connection) {
        if (!writes || connection.in_transaction() || connection.locks_out_writers_) return;
        await_writers_share([this] { return connection_.try_writers_share(); });
        held_ = true;
    }
    ~LoneWrite() {
        if (held_) connection_.release_writers_share();
    }
    LoneWrite(const LoneWrite&) = delete;
    LoneWrite& operator=(const LoneWrite&) = delete;

private:
    SqliteConnection& connection_;
    bool held_ = false;
};

class SqliteLockout final : public WritersLockout {
public:
    explicit SqliteLockout(SqliteConnection& connection) : connection_(connection) {
        connection_.locks_out_writers_ = true;
    }
    ~SqliteLockout() override {
        lock_bytes(connection_.writers_fd_, F_UNLCK, kWritersGate, 2);
        connection_.locks_out_writers_ = false;
    }

private:
    SqliteConnection& connection_;
};

std::unique_ptr<WritersLockout> SqliteConnection::lock_out_other_writers(std::chrono::milliseconds wait) {
    // What keeps others out while it clears and refills tables has nothing to do here.
    if (writes_refused()) throw ReadOnlyRefused();
    if (in_transaction() || locks_out_writers_ || writers_fd_ < 0) return Connection::lock_out_other_writers(wait);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // The gate first (writers hold it for an instant), then the share once
    // the writers under way have let go of it.
    for (off_t held : {kWritersGate, kWritersShare}) {
        while (!lock_bytes(writers_fd_, F_WRLCK, held, 1)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                lock_bytes(writers_fd_, F_UNLCK, kWritersGate, 2);
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return std::make_unique<SqliteLockout>(*this);
}

void SqliteConnection::fail(int code, std::string_view sql) {
    std::string message = sqlite3_errmsg(handle_);
    std::string shown(sql.substr(0, 200));
    if (range_note_.noted) {
        // A decimal that its column cannot keep: the check's own message.
        RangeNote note = std::move(range_note_);
        range_note_ = RangeNote();
        throw DbError(DbError::Kind::OutOfRange, message, note.table, note.column);
    }
    auto kind = (code == SQLITE_BUSY || code == SQLITE_LOCKED) ? DbError::Kind::Busy : DbError::Kind::Statement;
    throw DbError(kind, "数据库操作失败: " + message + "\n" + shown);
}

namespace {

// A decimal as the engine stores it: a whole number as an integer, any
// other as the double nearest to it, which keeps it exactly (at most 15
// significant digits, see column_range.h).
struct StoredNumber {
    bool integer;
    std::int64_t n;
    double x;
};
StoredNumber stored_number(const Decimal& d) {
    __int128 units = d.units();
    int scale = d.scale();
    if (units >= INT64_MIN && units <= INT64_MAX) {
        // The usual case, in 64 bits: a 128-bit division costs several times more.
        auto small = static_cast<std::int64_t>(units);
        while (scale > 0 && small % 10 == 0) {
            small /= 10;
            --scale;
        }
        units = small;
    }
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale == 0 && units >= INT64_MIN && units <= INT64_MAX) return {true, static_cast<std::int64_t>(units), 0};
    constexpr __int128 kExact = 1'000'000'000'000'000;  // 10^15
    if (units <= -kExact || units >= kExact) check_parameter(d);  // throws
    // Both operands exact (|units| < 10^15 < 2^53): the quotient is the
    // correctly rounded double, the same that reading the decimal's text gives.
    return {false, 0, static_cast<double>(units) / kPowersOfTen[scale]};
}

int bind_stored(sqlite3_stmt* stmt, int index, const StoredNumber& number) {
    return number.integer ? sqlite3_bind_int64(stmt, index, number.n) : sqlite3_bind_double(stmt, index, number.x);
}

// A number bound into a decimal column as fit_decimal would have stored it.
int bind_fitted(sqlite3_stmt* stmt, int index, StoredNumber number, const sqlite::DecimalParameter& to) {
    const int digits = kept_digits(to.type), scale = kept_scale(to.type);
    Fitted fitted = fit_number(number.integer, number.n, number.x, digits, scale);
    if (fitted.outcome == Fitted::Outcome::Refused)
        throw DbError(DbError::Kind::OutOfRange, fitted.message(digits, scale, to.table, to.column), to.table,
                      to.column);
    if (fitted.outcome == Fitted::Outcome::Rounded) return sqlite3_bind_double(stmt, index, fitted.rounded);
    return bind_stored(stmt, index, number);
}

}  // namespace

sqlite3_stmt* SqliteConnection::statement(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        // Normally reset already; a read left early is reset here.
        if (sqlite3_stmt_busy(it->second)) sqlite3_reset(it->second);
        return it->second;
    }
    // An insert rounds and checks its decimals itself: as its parameters
    // are bound, or in the statement for values that are not a bare "?".
    auto type_of = [this](const std::string& table, const std::string& column) { return decimal_type(table, column); };
    auto bound = sqlite::decimal_parameters(sql, type_of);
    bool fitted_update = false;
    if (!bound) {
        bound = sqlite::update_decimal_parameters(sql, type_of);
        fitted_update = bound.has_value();
    }
    std::optional<std::string> rounded;
    if (!bound) rounded = sqlite::round_insert_values(sql, type_of);
    std::string_view text = rounded ? std::string_view(*rounded) : sql;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(handle_, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                                &tail);
    if (rc != SQLITE_OK) fail(rc, sql);
    if (!stmt) throw DbError(DbError::Kind::Statement, "空的SQL语句");
    if (statements_.size() > 200) {
        for (auto& [cached_text, cached] : statements_) sqlite3_finalize(cached);
        statements_.clear();
        statement_columns_.clear();
        last_statement_ = nullptr;
        rounding_statements_.clear();
        fitted_updates_.clear();
        decimal_parameters_.clear();
    }
    statements_.emplace(std::string(sql), stmt);
    if (rounded || bound) rounding_statements_.insert(stmt);
    if (fitted_update) fitted_updates_.insert(stmt);
    if (bound && !bound->empty()) {
        auto& by_index = decimal_parameters_[stmt];
        by_index.resize(sqlite3_bind_parameter_count(stmt));
        for (auto& parameter : *bound)
            if (parameter.index < static_cast<int>(by_index.size())) by_index[parameter.index] = std::move(parameter);
    }
    return stmt;
}

std::optional<ColumnType> SqliteConnection::decimal_type(const std::string& table, const std::string& column) {
    std::string key = ascii_lower(table);
    auto it = decimal_columns_.find(key);
    if (it == decimal_columns_.end()) {
        std::vector<ColumnDef> decimals;
        if (auto def = shared_table_def(table))
            for (auto& c : def->columns)
                if (c.type.kind == ColumnType::Kind::Decimal) decimals.push_back(c);
        it = decimal_columns_.emplace(key, std::move(decimals)).first;
    }
    for (auto& c : it->second)
        if (iequals(c.name, column)) return c.type;
    return std::nullopt;
}

void SqliteConnection::forget_decimal_columns() {
    last_statement_ = nullptr;
    // The inserts prepared with the columns' old types are prepared again.
    decimal_columns_.clear();
    for (auto it = statements_.begin(); it != statements_.end();) {
        if (rounding_statements_.count(it->second)) {
            decimal_parameters_.erase(it->second);
            fitted_updates_.erase(it->second);
            finalize(it->second);
            it = statements_.erase(it);
        } else {
            ++it;
        }
    }
    rounding_statements_.clear();
    fitted_updates_.clear();
}

void SqliteConnection::finalize(sqlite3_stmt* stmt) {
    statement_columns_.erase(stmt);
    sqlite3_finalize(stmt);
}

const SqliteConnection::StatementColumns& SqliteConnection::columns_of(sqlite3_stmt* stmt) {
    // The engine prepares a statement anew when the schema changed under it
    // ("select *" of a rebuilt table): its columns are read again then.
    auto it = statement_columns_.find(stmt);
    const bool reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 1) > 0;
    if (it != statement_columns_.end() && !reprepared) return it->second;
    StatementColumns read;
    const int count = sqlite3_column_count(stmt);
    read.columns.resize(count);
    read.scales.resize(count, -1);
    for (int i = 0; i < count; ++i) {
        auto& c = read.columns[i];
        c.name = sqlite3_column_name(stmt, i);
        if (const char* t = sqlite3_column_table_name(stmt, i)) c.origin_table = t;
        if (const char* o = sqlite3_column_origin_name(stmt, i)) c.origin_column = o;
        read.scales[i] = decl_scale(sqlite3_column_decltype(stmt, i));
    }
    return statement_columns_[stmt] = std::move(read);
}

const std::vector<std::optional<sqlite::DecimalParameter>>* SqliteConnection::decimal_parameters_of(
    sqlite3_stmt* stmt) const {
    if (stmt == last_statement_) return last_decimals_;
    auto decimals = decimal_parameters_.find(stmt);
    return decimals == decimal_parameters_.end() ? nullptr : &decimals->second;
}

sqlite3_stmt* SqliteConnection::prepare(std::string_view sql, const Params& params) {
    sqlite3_stmt* stmt;
    if (last_statement_ && sql == last_sql_) {
        stmt = last_statement_;
        // Normally reset already; a read left early is reset here.
        if (sqlite3_stmt_busy(stmt)) sqlite3_reset(stmt);
    } else {
        // A table made, changed or dropped: inserts read its columns' types anew.
        bool schema = is_schema_statement(sql);
        if (schema) forget_decimal_columns();
        stmt = statement(sql);
        last_statement_ = schema ? nullptr : stmt;
        if (!schema) {
            last_sql_.assign(sql);
            auto decimals = decimal_parameters_.find(stmt);
            last_decimals_ = decimals == decimal_parameters_.end() ? nullptr : &decimals->second;
            last_rounds_ = rounding_statements_.count(stmt) > 0;
        }
    }
    // The engine knows whether the statement writes the database file,
    // whatever its form.
    if (read_only_ && !sqlite3_stmt_readonly(stmt) && writes_refused()) throw ReadOnlyRefused();
    int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size()))
        throw DbError(DbError::Kind::Invalid, "SQL参数个数不符: " + std::string(sql.substr(0, 200)));
    // Every parameter is bound anew, so no binding is left from a last run.
    // Text is bound in place: the parameters outlive the statement's run.
    const std::vector<std::optional<sqlite::DecimalParameter>>* into = decimal_parameters_of(stmt);
    for (int i = 0; i < expected; ++i) {
        const Value& v = params[i];
        const sqlite::DecimalParameter* column = into && (*into)[i] ? &*(*into)[i] : nullptr;
        int rc;
        if (auto* text = v.text_if()) {
            rc = sqlite3_bind_text(stmt, i + 1, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        } else if (auto* d = v.decimal_if()) {
            StoredNumber number = stored_number(*d);
            rc = column ? bind_fitted(stmt, i + 1, number, *column) : bind_stored(stmt, i + 1, number);
        } else if (auto* n = v.integer_if()) {
            rc = column ? bind_fitted(stmt, i + 1, {true, *n, 0}, *column) : sqlite3_bind_int64(stmt, i + 1, *n);
        } else {
            rc = sqlite3_bind_null(stmt, i + 1);
        }
        if (rc != SQLITE_OK) fail(rc, sql);
    }
    return stmt;
}

std::int64_t SqliteConnection::execute(std::string_view sql, const Params& params) {
    sqlite3_stmt* stmt = prepare(sql, params);
    LoneWrite write(*this, stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    // Another connection changed the schema (a table rebuilt): the inserts
    // rounding by the columns' old types are made again for the next run.
    if ((stmt == last_statement_ ? last_rounds_ : rounding_statements_.count(stmt) > 0) &&
        sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 1) > 0)
        forget_decimal_columns();
    if (rc != SQLITE_DONE) fail(rc, sql);
    return sqlite3_changes64(handle_);
}

namespace {

// The tables' rounding triggers off while it lives. Changing the setting
// makes the engine prepare each statement again before its next run, so it
// is for a long run of statements, not one.
class TriggersOff {
public:
    explicit TriggersOff(sqlite3* handle) : handle_(handle) {
        sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    }
    ~TriggersOff() { sqlite3_db_config(handle_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr); }
    TriggersOff(const TriggersOff&) = delete;
    TriggersOff& operator=(const TriggersOff&) = delete;

private:
    sqlite3* handle_;
};

// A run of one update shorter than this keeps the triggers: turning them
// off and on again costs every statement of the connection a new prepare.
constexpr std::size_t kUntriggeredRun = 64;

}  // namespace

bool SqliteConnection::runs_without_triggers(std::string_view sql) {
    if (!fitted_updates_.count(statement(sql))) return false;
    // Another statement still stepping (a read whose rows are being walked)
    // would be stopped by the new prepare.
    for (sqlite3_stmt* s = sqlite3_next_stmt(handle_, nullptr); s; s = sqlite3_next_stmt(handle_, s))
        if (sqlite3_stmt_busy(s)) return false;
    return true;
}

std::vector<std::int64_t> SqliteConnection::run_batch(std::size_t count, const BatchItems& item) {
    // In-process: a loop over the cached statements is as fast as it gets.
    std::vector<std::int64_t> changed(count);
    auto run = [&](const BatchItem& next, std::size_t i) {
        if (is_schema_statement(next.sql))
            throw DbError(DbError::Kind::Invalid, "成批执行的语句不能改变表结构: " + std::string(next.sql.substr(0, 200)));
        changed[i] = execute(next.sql, *next.params);
    };
    for (std::size_t i = 0; i < count;) {
        BatchItem next = item(i);
        // A long run of one plain update of bound values: each decimal is
        // rounded and checked as it is bound, so the rounding trigger of its
        // table would find nothing to do, at a cost as high as the update's
        // own. The run goes without it; the columns' checks stay.
        if (count - i >= kUntriggeredRun && runs_without_triggers(next.sql)) {
            // A plain update, so no schema statement: the run's texts are
            // not looked at again.
            const std::string sql(next.sql);
            TriggersOff off(handle_);
            for (; i < count; ++i) {
                BatchItem same = item(i);
                if (same.sql != sql) break;
                changed[i] = execute(same.sql, *same.params);
            }
            continue;
        }
        run(next, i);
        ++i;
    }
    return changed;
}

namespace {

// A whole number in a column of `scale` places (-1: not a decimal column),
// as a read gives it: at the column's scale.
Decimal whole_number_read(std::int64_t n, int scale) {
    if (scale <= 0) return Decimal(n);
    if (scale > Decimal::max_scale) return Decimal(n).rounded(scale);
    static const auto powers = [] {
        std::array<__int128, Decimal::max_scale + 1> p{};
        p[0] = 1;
        for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
        return p;
    }();
    return Decimal::from_units(n * powers[static_cast<std::size_t>(scale)], scale);
}

// A double in a column of `scale` places (-1: an expression or a column of
// no decimal type), as a read gives it: the decimal the column keeps, or the
// number of 15 significant digits without trailing zeros.
Decimal double_read(double x, int scale) {
    if (scale >= 0) return stored_decimal(x, scale);
    return Decimal::from_double(x).rounded_significant(15).normalized();
}

std::string_view column_text(sqlite3_stmt* stmt, int i) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    int size = sqlite3_column_bytes(stmt, i);
    return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// The current row of a stepped statement read column by column, each as
// current_row would make it a Value and that Value would give it. Each
// access takes the column's value once and reads its type and content from
// it: a column call of the engine's costs as much as the reading itself,
// and a read of the whole ledger makes a dozen accesses a row.
class StatementRow final : public TypedRow {
public:
    StatementRow(sqlite3_stmt* stmt, const std::vector<int>& scales)
        : stmt_(stmt), scales_(scales), texts_(scales.size()) {}

    int size() const override { return static_cast<int>(scales_.size()); }
    bool is_null(int column) const override { return sqlite3_value_type(value(column)) == SQLITE_NULL; }

    std::optional<Decimal> decimal(int column) const override {
        sqlite3_value* v = value(column);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return std::nullopt;
        case SQLITE_INTEGER: return whole_number_read(sqlite3_value_int64(v), scales_[column]);
        case SQLITE_FLOAT: return double_read(sqlite3_value_double(v), scales_[column]);
        default: return Decimal::parse(value_text(v));
        }
    }

    std::optional<std::int64_t> integer(int column) const override {
        sqlite3_value* v = value(column);
        if (sqlite3_value_type(v) == SQLITE_INTEGER) return sqlite3_value_int64(v);
        auto number = decimal(column);
        if (!number) return std::nullopt;
        return number->to_int64();
    }

    std::string_view text(int column) const override {
        sqlite3_value* v = value(column);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: return {};
        case SQLITE_INTEGER:
            if (scales_[column] <= 0) return texts_[column] = std::to_string(sqlite3_value_int64(v));
            [[fallthrough]];
        case SQLITE_FLOAT: return texts_[column] = decimal(column)->to_string();
        default: return value_text(v);
        }
    }

private:
    // The column's value, valid until the next step; the row is read on
    // the connection's own thread only.
    sqlite3_value* value(int column) const {
        if (column < 0 || column >= size()) throw std::out_of_range("TypedRow: no column " + std::to_string(column));
        return sqlite3_column_value(stmt_, column);
    }

    static std::string_view value_text(sqlite3_value* v) {
        auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        int size = sqlite3_value_bytes(v);
        return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
    }

    sqlite3_stmt* stmt_;
    const std::vector<int>& scales_;
    mutable std::vector<std::string> texts_;
};

}  // namespace

Row SqliteConnection::current_row(sqlite3_stmt* stmt, const std::vector<int>& scales) {
    const int count = static_cast<int>(scales.size());
    Row row;
    row.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL: row.emplace_back(); break;
        case SQLITE_INTEGER: {
            std::int64_t n = sqlite3_column_int64(stmt, i);
            if (scales[i] > 0) row.emplace_back(whole_number_read(n, scales[i]));
            else row.emplace_back(n);
            break;
        }
        case SQLITE_FLOAT: row.emplace_back(double_read(sqlite3_column_double(stmt, i), scales[i])); break;
        default: row.emplace_back(std::string(column_text(stmt, i)));
        }
    }
    return row;
}

ResultSet SqliteConnection::query(std::string_view sql, const Params& params) {
    sqlite3_stmt* stmt = prepare(sql, params);
    LoneWrite write(*this, stmt);
    ResultSet result;
    // The first step prepares the statement anew when the schema changed
    // since it was prepared: its columns are known after it.
    int rc = sqlite3_step(stmt);
    const StatementColumns& columns = columns_of(stmt);
    result.columns = columns.columns;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) result.rows.push_back(current_row(stmt, columns.scales));
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(rc, sql);
    return result;
}

void SqliteConnection::query_each(std::string_view sql, const Params& params, const RowHandler& each) {
    sqlite3_stmt* stmt = prepare(sql, params);
    LoneWrite write(*this, stmt);
    int rc = sqlite3_step(stmt);
    const StatementColumns columns = columns_of(stmt);
    try {
        for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
            Row row = current_row(stmt, columns.scales);
            each(columns.columns, row);
        }
    } catch (...) {
        sqlite3_reset(stmt);
        throw;
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(rc, sql);
}

void SqliteConnection::query_typed(std::string_view sql, const Params& params, const TypedRowHandler& each) {
    sqlite3_stmt* stmt = prepare(sql, params);
    int rc = sqlite3_step(stmt);
    // A copy: the handler may not run statements, but the cache must not
    // move under the row even so.
    const std::vector<int> scales = columns_of(stmt).scales;
    const StatementRow row(stmt, scales);
    try {
        for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) each(row);
    } catch (...) {
        sqlite3_reset(stmt);
        throw;
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) fail(rc, sql);
}

void SqliteConnection::execute_script(std::string_view sql) {
    // A script makes or fills tables.
    if (writes_refused()) throw ReadOnlyRefused();
    forget_decimal_columns();
    LoneWrite write(*this);
    std::string text(sql);
    char* error = nullptr;
    int rc = sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : "";
        sqlite3_free(error);
        if (range_note_.noted) fail(rc, {});
        throw DbError(DbError::Kind::Statement, "数据库操作失败: " + message);
    }
}

std::int64_t SqliteConnection::insert_row(std::string_view table,
                                          const std::vector<std::pair<std::string, Value>>& values) {
    Params params;
    std::string sql = insert_sql(table, values, params);
    execute(sql, params);
    return sqlite3_last_insert_rowid(handle_);
}

// In name order without regard to letter case, as the server engine lists
// its (folded) names.
std::vector<std::string> SqliteConnection::tables() {
    std::vector<std::string> names;
    auto result = query("select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape "
                        "'\\' order by lower(name), name",
                        {});
    for (auto& row : result.rows) names.push_back(row[0].text());
    return names;
}

std::int64_t SqliteConnection::schema_version() {
    if (!schema_version_statement_) {
        int rc = sqlite3_prepare_v3(handle_, "pragma schema_version", -1, SQLITE_PREPARE_PERSISTENT,
                                    &schema_version_statement_, nullptr);
        if (rc != SQLITE_OK) fail(rc, "pragma schema_version");
    }
    int rc = sqlite3_step(schema_version_statement_);
    std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(schema_version_statement_, 0) : -1;
    sqlite3_reset(schema_version_statement_);
    if (rc != SQLITE_ROW) fail(rc, "pragma schema_version");
    return version;
}

std::optional<TableDef> SqliteConnection::table_def(std::string_view table) {
    auto def = shared_table_def(table);
    if (!def) return std::nullopt;
    return *def;
}

std::shared_ptr<const TableDef> SqliteConnection::shared_table_def(std::string_view table) {
    // Any change of the schema, by this connection or another, moves its
    // version; a rolled-back change is forgotten with the rollback.
    const std::int64_t version = schema_version();
    if (version != table_defs_version_) {
        table_defs_.clear();
        table_defs_version_ = version;
    }
    std::string key = ascii_lower(table);
    auto known = table_defs_.find(key);
    if (known != table_defs_.end()) return known->second;
    std::shared_ptr<const TableDef> def = read_table_def(table);
    table_defs_.emplace(std::move(key), def);
    return def;
}

std::shared_ptr<const TableDef> SqliteConnection::read_table_def(std::string_view table) {
    std::string actual;
    for (auto& t : tables())
        if (iequals(t, table)) actual = t;
    if (actual.empty()) return nullptr;
    auto info = query("select name, type, pk from pragma_table_info(?) order by cid", {actual});
    TableDef def;
    def.name = actual;
    for (auto& row : info.rows) {
        ColumnDef column;
        column.name = row[0].text();
        bool pk = row[2].integer().value_or(0) != 0;
        auto type = ColumnType::parse(row[1].text());
        if (pk && type && type->kind == ColumnType::Kind::Integer) type = ColumnType::identity();
        column.type = type.value_or(ColumnType::text());
        def.columns.push_back(column);
    }
    // Indexes made by "create index" (origin 'c'); those SQLite makes itself
    // for constraints are left out, and so are partial and expression
    // indexes, which a TableDef cannot describe.
    auto indexes = query("select name, \"unique\" from pragma_index_list(?) where origin = 'c' and not partial "
                         "order by lower(name), name",
                         {actual});
    for (auto& row : indexes.rows) {
        IndexDef index;
        index.name = row[0].text();
        index.unique = row[1].integer().value_or(0) != 0;
        auto columns = query("select name from pragma_index_info(?) order by seqno", {index.name});
        bool plain = !columns.rows.empty();
        for (auto& c : columns.rows) {
            plain = plain && !c[0].is_null();
            index.columns.push_back(c[0].text());
        }
        if (plain) def.indexes.push_back(std::move(index));
    }
    return std::make_shared<const TableDef>(std::move(def));
}

std::string SqliteConnection::create_table_sql(const TableDef& table) const {
    std::string sql = "create table " + quote_identifier(table.name) + " (";
    bool first = true;
    for (auto& c : table.columns) {
        if (!first) sql += ", ";
        first = false;
        sql += quote_identifier(c.name) + " ";
        switch (c.type.kind) {
        case ColumnType::Kind::Identity: sql += "integer primary key autoincrement"; break;
        case ColumnType::Kind::Integer: sql += "integer"; break;
        case ColumnType::Kind::Decimal:
            // Nothing out of range is stored, whatever writes it (see column_range.h).
            sql += c.type.spelling() + " check (decimal_fits(" + quote_identifier(c.name) + "," +
                   std::to_string(kept_digits(c.type)) + "," + std::to_string(kept_scale(c.type)) + "," +
                   sqlite::sql_text_literal(table.name) + "," + sqlite::sql_text_literal(c.name) + "))";
            break;
        case ColumnType::Kind::Text: sql += c.type.spelling() + " collate CI"; break;
        case ColumnType::Kind::Date: sql += "datetext"; break;
        }
    }
    return sql + ")";
}

void SqliteConnection::create_bare_table(const TableDef& table) {
    // SQLite keeps a numeric column's value as a binary double, unrounded
    // and unbounded. Decimals are stored rounded to their column's scale, as
    // a server's numeric(p,s) does, so sums over stored amounts agree on both
    // engines, and a value the column cannot keep exactly fails the statement
    // (see column_range.h): each column's check refuses what is out of range,
    // an insert rounds its values itself (insert_rounding.h), and a trigger
    // rounds what an update leaves with more places.
    std::vector<const ColumnDef*> decimals;
    for (auto& c : table.columns)
        if (c.type.kind == ColumnType::Kind::Decimal) decimals.push_back(&c);
    Transaction transaction(*this);
    execute(create_table_sql(table), {});
    if (!decimals.empty()) {
        std::string t = quote_identifier(table.name);
        std::string set, when, columns;
        for (auto* c : decimals) {
            std::string q = quote_identifier(c->name);
            std::string fitted = "fit_decimal(new." + q + "," + std::to_string(kept_digits(c->type)) + "," +
                                 std::to_string(kept_scale(c->type)) + "," + sqlite::sql_text_literal(table.name) +
                                 "," + sqlite::sql_text_literal(c->name) + ")";
            set += std::string(set.empty() ? "" : ",") + q + "=" + fitted;
            when += std::string(when.empty() ? "" : " or ") + fitted + " is not new." + q;
            columns += std::string(columns.empty() ? "" : ",") + q;
        }
        execute("create trigger " + quote_identifier(table.name + "__round_update") + " after update of " + columns +
                    " on " + t + " for each row when " + when + " begin update " + t + " set " + set +
                    " where rowid=new.rowid; end",
                {});
    }
    transaction.commit();
}

std::string SqliteConnection::typed_parameter(const ColumnType&) const { return "?"; }

std::string SqliteConnection::decimal_expression(std::string_view expression, const ColumnType& type,
                                                 std::string_view table, std::string_view column) const {
    // What the column's update trigger would store (create_bare_table).
    return "fit_decimal((" + std::string(expression) + ")," + std::to_string(kept_digits(type)) + "," +
           std::to_string(kept_scale(type)) + "," + sqlite::sql_text_literal(table) + "," +
           sqlite::sql_text_literal(column) + ")";
}

Connection::BatchStatement SqliteConnection::rows_mark(std::string_view, std::string_view, const Params&) const {
    return {"select (select data_version from pragma_data_version), total_changes(), "
            "(select schema_version from pragma_schema_version)",
            {}};
}

std::string SqliteConnection::quote_identifier(std::string_view name) const {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void SqliteConnection::engine_begin() {
    int rc = sqlite3_exec(handle_, "begin immediate", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc, "begin immediate");
}

bool SqliteConnection::engine_begin_writer(const std::vector<std::string>&) {
    if (!try_writers_share()) return false;
    try {
        engine_begin();
    } catch (...) {
        release_writers_share();
        throw;
    }
    return true;
}

namespace {

// Lets go of the writers' share when the transaction has ended, however.
template <class Release>
struct AtTransactionEnd {
    Release release;
    ~AtTransactionEnd() { release(); }
};

}  // namespace

void SqliteConnection::engine_commit() {
    AtTransactionEnd end{[this] { release_writers_share(); }};
    int rc = sqlite3_exec(handle_, "commit", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        table_defs_.clear();
        table_defs_version_ = -1;
        sqlite3_exec(handle_, "rollback", nullptr, nullptr, nullptr);
        fail(rc, "commit");
    }
}

void SqliteConnection::engine_rollback() {
    AtTransactionEnd end{[this] { release_writers_share(); }};
    for (auto& [sql, stmt] : statements_) sqlite3_reset(stmt);
    // The schema goes back to a version this connection may have read at.
    table_defs_.clear();
    table_defs_version_ = -1;
    sqlite3_exec(handle_, "rollback", nullptr, nullptr, nullptr);
}

}  // namespace morvantis::db
