/*
 * Serves the transfer tools: copying one table between two databases, filling account names on
 * voucher lines, and turning a picked file into a connection text. Bad input is turned down with a
 * FormsError whose text is meant for the operator.
 */
#include "admin/table_transfer.h"

#include <filesystem>
#include <string>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "metadata/grid_select.h"
#include "metadata/table_rebuild.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"

namespace morvantis::admin {

void check_transfer_table(db::Connection& source, db::Connection& target, std::string_view table) {
    const std::string name = trim(table);
    if (name.empty()) throw forms::FormsError("请输入要转入的表名!");
    // Checked before the name reaches either database.
    if (!is_plain_identifier(name)) throw forms::FormsError("表名无效: " + name);
    if (!source.has_table(name)) throw forms::FormsError("源数据库中没有表" + name);
    if (!target.has_table(name)) throw forms::FormsError("目标数据库中没有表" + name);
}

void transfer_table(db::Connection& source, db::Connection& target, std::string_view table) {
    // Repeated here even if the window has already asked, so the copy does not depend on the
    // caller having checked.
    check_transfer_table(source, target, table);
    const std::string name = trim(table);
    metadata::copy_table_rows(source, target, name, name, metadata::SqlCondition{}, "01");
}

std::int64_t fill_voucher_account_names(db::Connection& connection) {
    // max() yields one name even when several chart rows share a code. Without the exists
    // condition, lines whose code the chart lacks would have j3 set to null.
    return connection.execute(
        "update jzpz2 set j3 = (select max(ccode_name) from km_code1 where km_code1.ccode = jzpz2.km_code) "
        "where exists (select 1 from km_code1 where km_code1.ccode = jzpz2.km_code)");
}

std::string embedded_file_connection_string(const std::string& path) {
    // "data/demo.sqlite" gives the name demo and the folder data; a bare "demo.sqlite" gives the
    // folder ".". The extension must match in letter case, and a file named just ".sqlite" has no
    // extension and is refused.
    const std::filesystem::path file(trim(path));
    if (file.extension() != ".sqlite" || !std::filesystem::is_regular_file(file))
        throw forms::FormsError("请选择一个数据库文件(*.sqlite): " + path);
    const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
    return db::make_connection_string(file.stem().string(), folder);
}

}  // namespace morvantis::admin
