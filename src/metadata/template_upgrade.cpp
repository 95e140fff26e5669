#include "metadata/template_upgrade.h"

#include <map>
#include <utility>

#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/backup_file_reader.h"
#include "platform/db/connection.h"

namespace morvantis::metadata {

const std::vector<std::string>& tables_added_to_template() {
    static const std::vector<std::string> tables{kCarryAccountsTable};
    return tables;
}

void add_tables_added_to_template(db::Connection& account, const std::string& template_path) {
    db::add_missing_tables(account, template_path, tables_added_to_template());
}

const std::vector<AddedColumn>& columns_added_to_template() {
    // The marks of a summary voucher holding amounts of rows a business
    // close took away, and of one whose rows changed since it was made.
    static const std::vector<AddedColumn> columns{{"jzpz1", "ywjz", "integer"}, {"jzpz1", "djbd", "integer"}};
    return columns;
}

int add_columns_added_to_template(db::Connection& account) {
    int added = 0;
    for (const AddedColumn& added_column : columns_added_to_template()) {
        auto lacks = [&] {
            auto def = account.table_def(added_column.table);
            return def && !def->column(added_column.column);
        };
        if (!lacks()) continue;
        try {
            account.execute("alter table " + account.quote_identifier(added_column.table) + " add column " +
                            added_column.column + " " + added_column.type);
            ++added;
        } catch (const db::DbError&) {
            // Another client added it meanwhile: what was asked for is there.
            if (lacks()) throw;
        }
    }
    return added;
}

const std::vector<CorrectedLookup>& lookups_corrected_in_template() {
    // The current-account expense documents' partner lookups once returned
    // the sales documents' columns too (class, region), which filled the
    // balancing account that follows the partner's name.
    static const std::vector<CorrectedLookup> rows{
        {"WLFYkh1", "khbm",
         "select khbm as 客户编码,khmc as 客户名称,lb as 客户类别,dq as 地区 from khda order by lb,khbm",
         "select khbm as 客户编码,khmc as 客户名称,lb as 客户类别,dq as 地区 from khda where khbm"},
        {"WLFY1", "gysbm", "select gysbm as 供应商编码,gysmc as 供应商名称,dq as 地区 from gysda order by gysbm",
         "select gysbm as 供应商编码,gysmc as 供应商名称,dq as 地区 from gysda where gysbm"},
    };
    return rows;
}

namespace {

// The condition that finds a corrected row still holding its old texts.
constexpr const char* kOldTexts = " where tablename = ? and fieldname = ? and xzfieldname = ? and xzfieldname1 = ?";

db::Params old_texts(const CorrectedLookup& row) {
    return {std::string(row.table), std::string(row.field), std::string(row.list), std::string(row.typed)};
}

using RowKey = std::pair<std::string, std::string>;  // table, field
using LookupTexts = std::pair<db::Value, db::Value>;  // list, typed

// The template's list and typed texts of the rows named by `wanted`, read
// from its gridoption table.
std::map<RowKey, LookupTexts> template_texts(const std::string& template_path, const std::vector<RowKey>& wanted) {
    std::map<RowKey, LookupTexts> found;
    db::BackupReader reader(template_path);
    while (const db::TableDef* table = reader.next_table()) {
        if (!iequals(table->name, "gridoption")) continue;
        auto index_of = [&](std::string_view column) {
            for (std::size_t i = 0; i < table->columns.size(); ++i)
                if (iequals(table->columns[i].name, column)) return static_cast<int>(i);
            return -1;
        };
        const int table_name = index_of("tablename"), field = index_of("fieldname"), list = index_of("xzfieldname"),
                  typed = index_of("xzfieldname1");
        if (table_name < 0 || field < 0 || list < 0 || typed < 0) break;
        db::Row row;
        while (reader.next_row(row)) {
            RowKey key{row[table_name].text(), row[field].text()};
            for (const RowKey& one : wanted)
                if (one == key) found[key] = {row[list], row[typed]};
        }
        break;
    }
    return found;
}

}  // namespace

int mend_lookups_corrected_in_template(db::Connection& account, const std::string& template_path) {
    std::vector<RowKey> to_mend;
    for (const CorrectedLookup& row : lookups_corrected_in_template())
        if (account.scalar(std::string("select count(*) from gridoption") + kOldTexts, old_texts(row))
                .integer()
                .value_or(0) > 0)
            to_mend.emplace_back(row.table, row.field);
    if (to_mend.empty()) return 0;

    const auto texts = template_texts(template_path, to_mend);
    int mended = 0;
    db::Transaction transaction(account);
    for (const CorrectedLookup& row : lookups_corrected_in_template()) {
        auto now = texts.find({row.table, row.field});
        if (now == texts.end()) continue;
        // The old texts asked again under the write: a row another client
        // mended or an operator changed meanwhile is left as it is.
        db::Params params{now->second.first, now->second.second};
        for (auto& value : old_texts(row)) params.push_back(value);
        mended += static_cast<int>(
            account.execute(std::string("update gridoption set xzfieldname = ?, xzfieldname1 = ?") + kOldTexts, params));
    }
    transaction.commit();
    return mended;
}

}  // namespace morvantis::metadata
