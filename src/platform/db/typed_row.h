#pragma once
// The current row of a read, its columns taken by position and type
// straight from the engine's result (Connection::query_typed), without a
// db::Row of Values built for every record: for reads of many rows that
// the reader turns at once into fields of its own (a stock ledger replay,
// the sums of a close), where building and converting a generic row costs
// more than the work done on it.
//
// Each accessor gives what the same column of the row query() returns
// would give through db::Value: decimal() as Value::decimal() (a decimal
// column's value at its scale, a number of text parsed, null as nullopt),
// integer() as Value::integer(), text() as Value::text() (null as "",
// numbers in plain notation). A text is a view valid until the next row.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "platform/db/value.h"

namespace morvantis::db {

class TypedRow {
public:
    virtual ~TypedRow() = default;
    virtual int size() const = 0;
    virtual bool is_null(int column) const = 0;
    virtual std::optional<Decimal> decimal(int column) const = 0;
    virtual std::optional<std::int64_t> integer(int column) const = 0;
    virtual std::string_view text(int column) const = 0;
};

// Called once for each row, in order; the row is valid during the call
// only, and the handler runs no statement on the connection that reads.
using TypedRowHandler = std::function<void(const TypedRow& row)>;

// A db::Row seen as a TypedRow: what an engine without a reader of its own
// hands over.
class ValueRow final : public TypedRow {
public:
    explicit ValueRow(const Row& row) : row_(row), texts_(row.size()) {}
    int size() const override { return static_cast<int>(row_.size()); }
    bool is_null(int column) const override { return row_.at(column).is_null(); }
    std::optional<Decimal> decimal(int column) const override { return row_.at(column).decimal(); }
    std::optional<std::int64_t> integer(int column) const override { return row_.at(column).integer(); }
    std::string_view text(int column) const override;

private:
    const Row& row_;
    mutable std::vector<std::string> texts_;
};

}  // namespace morvantis::db
