/*
 * Reads voucher templates from the table jzpzgs and resolves their account values. A value
 * starting with "#" names a column of a source record; other text is the account itself.
 * template_columns tells a caller which record columns a template needs, and template_account then
 * takes the account from the record or from the template.
 */
#include "ledger/voucher_makers/voucher_templates.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace voucher_templates_detail {

// A column the result lacks and a null value both give nullopt, while an empty text stays a value.
std::optional<std::string> text_at(const db::ResultSet& result, const db::Row& row, std::string_view column) {
    int index = result.column_index(column);
    if (index < 0) return std::nullopt;
    auto& value = row[static_cast<std::size_t>(index)];
    if (value.is_null()) return std::nullopt;
    return value.text();
}

}  // namespace voucher_templates_detail

db::Connection::BatchStatement voucher_templates_read(std::string_view form_name, std::string_view category) {
    // Ordering by ID fixes which template is the first, on which a maker that uses one row alone
    // depends.
    return {"select * from jzpzgs where form_name = ? and djlb = ? order by ID", {trim(form_name), trim(category)}};
}

std::vector<VoucherTemplate> read_voucher_templates(db::Connection& connection, std::string_view form_name,
                                                    std::string_view category) {
    namespace vtd = voucher_templates_detail;
    const db::Connection::BatchStatement read = voucher_templates_read(form_name, category);
    auto result = connection.query(read.sql, read.params);
    std::vector<VoucherTemplate> rows;
    for (auto& row : result.rows) {
        // The fields are filled by position and share one type, so a swap of debit and credit here
        // would still compile.
        rows.push_back({vtd::text_at(result, row, "PZLB"), vtd::text_at(result, row, "jefieldname"),
                        vtd::text_at(result, row, "jf"), vtd::text_at(result, row, "jfname"),
                        vtd::text_at(result, row, "df"), vtd::text_at(result, row, "dfname")});
    }
    return rows;
}

// The record must hold a row if the column exists, as the first one is read unchecked. The static
// null keeps the returned reference valid for a missing column.
const db::Value& SourceRecord::value(std::string_view column) const {
    static const db::Value null;
    int index = result_.column_index(column);
    return index < 0 ? null : result_.rows.front()[static_cast<std::size_t>(index)];
}

std::optional<std::string> indirect_column(const std::optional<std::string>& template_value) {
    if (!template_value) return std::nullopt;
    auto text = trim(*template_value);
    if (text.empty() || text.front() != '#') return std::nullopt;
    return trim(std::string_view(text).substr(1));
}

std::vector<std::string> template_columns(const VoucherTemplate& row) {
    // The amount column comes first, as an empty name when the template has none, so position 0 is
    // not an account.
    std::vector<std::string> columns{trim(row.amount_column.value_or(""))};
    for (auto* value : {&row.debit_code, &row.debit_name, &row.credit_code, &row.credit_name})
        if (auto column = indirect_column(*value)) columns.push_back(*column);
    return columns;
}

std::optional<std::string> template_account(const std::optional<std::string>& template_value,
                                            const SourceRecord& record, IndirectText indirect) {
    if (!template_value) return std::nullopt;
    auto column = indirect_column(template_value);
    if (!column) return trim(*template_value);
    auto& value = record.value(*column);
    if (value.is_null()) return std::nullopt;
    return indirect == IndirectText::Trimmed ? trim(value.text()) : value.text();
}

}  // namespace morvantis::ledger
