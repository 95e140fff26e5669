#pragma once
// Voucher templates (`jzpzgs`): per document kind (`form_name`) and case
// (`djlb`) the debit/credit pairs of a generated voucher, with the voucher
// type, the column of the source record that holds the amount, and the
// debit and credit account codes and names. An account value beginning with
// "#" names a column of the source record instead: the document header for
// the document vouchers, a group row for the settlement summary.
//
// Column names, of the template table and of the source record, are matched
// without regard to letter case. They are never put into SQL text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/result.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

// One row of `jzpzgs`, its texts as stored (NULL as nullopt).
struct VoucherTemplate {
    std::optional<std::string> voucher_type;   // PZLB
    std::optional<std::string> amount_column;  // jefieldname
    std::optional<std::string> debit_code;     // jf
    std::optional<std::string> debit_name;     // jfname
    std::optional<std::string> credit_code;    // df
    std::optional<std::string> credit_name;    // dfname
};

// The rows of the kind and case (both trimmed), in table order.
std::vector<VoucherTemplate> read_voucher_templates(db::Connection& connection, std::string_view form_name,
                                                    std::string_view category);
// Its select, for a maker that asks for it ahead (db::Connection::prefetch).
db::Connection::BatchStatement voucher_templates_read(std::string_view form_name, std::string_view category);

// The record a maker reads amounts and "#" columns from.
class SourceRecord {
public:
    SourceRecord(std::vector<db::ResultColumn> columns, db::Row values)
        : result_{std::move(columns), {std::move(values)}} {}
    bool has(std::string_view column) const { return result_.column_index(column) >= 0; }
    // The column's value; null when the record lacks the column.
    const db::Value& value(std::string_view column) const;

private:
    db::ResultSet result_;
};

// The column a template account value names after "#" (trimmed), or
// nullopt for a literal value.
std::optional<std::string> indirect_column(const std::optional<std::string>& template_value);

// The trimmed amount column and every "#" column of the row: the columns
// the source record must have for the row to be used.
std::vector<std::string> template_columns(const VoucherTemplate& row);

// How a value read through "#" is written: the document voucher writes it
// as the record holds it, the settlement summary trimmed.
enum class IndirectText { AsStored, Trimmed };

// The account code or name a template value gives for the record: a
// literal trimmed, a "#" column's value, nullopt (left unwritten) for a
// NULL template value or a NULL column value.
std::optional<std::string> template_account(const std::optional<std::string>& template_value,
                                            const SourceRecord& record, IndirectText indirect);

}  // namespace morvantis::ledger
