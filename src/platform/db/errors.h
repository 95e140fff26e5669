#pragma once
#include <stdexcept>
#include <string>

namespace morvantis::db {

// Every failure of the database layer. `what()` is a readable message for
// the operator; kind tells the callers that handle a case of their own.
//
// OutOfRange: a number does not fit its column (see column_range.h); table()
// and column() name the column where the engine or the layer knows it, so a
// window can name the field by its caption. Nothing was written.
class DbError : public std::runtime_error {
public:
    enum class Kind { Connection, Statement, Busy, InUse, NotFound, Invalid, Io, OutOfRange };
    DbError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    DbError(Kind kind, const std::string& message, std::string table, std::string column)
        : std::runtime_error(message), kind_(kind), table_(std::move(table)), column_(std::move(column)) {}
    Kind kind() const { return kind_; }
    const std::string& table() const { return table_; }
    const std::string& column() const { return column_; }

private:
    Kind kind_;
    std::string table_;
    std::string column_;
};

// The statements a transaction began with were built on table definitions
// the connection kept from before it (Connection::begin(tables)), and one of
// them had changed since: none of those statements ran. Or a statement met
// a table that another client changed under the plan the connection had
// prepared of it, after other statements of its transaction had run
// (connection.h). Either way the transaction can only roll back; the
// connection reads the definitions anew and prepares its statements anew,
// and the caller begins again.
class DefinitionsChanged : public DbError {
public:
    DefinitionsChanged() : DbError(Kind::Statement, "表结构已被修改,请重试.") {}
};

// A check held by Connection::hold_check refused the writes that depended
// on it: nothing of the transaction is written, and it can only roll back.
class CheckRefused : public DbError {
public:
    CheckRefused() : DbError(Kind::Statement, "写入前的检查未通过,没有写入.") {}
};

// A write that a guard of the table's rows refused before anything was
// written (a row a booked voucher covers, a line of a posted document):
// `what()` is the whole message for the operator, shown as it is.
class WriteRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a write is refused with on a database kept read-only (an archive).
inline constexpr const char* kReadOnlyMessage = "历史数据只能查询，不能修改。";

// A write on a database kept read-only (Connection::keep_read_only): refused
// before it changed anything, by the engine itself, whatever its form.
class ReadOnlyRefused : public WriteRefused {
public:
    ReadOnlyRefused() : WriteRefused(kReadOnlyMessage) {}
};

}  // namespace morvantis::db
