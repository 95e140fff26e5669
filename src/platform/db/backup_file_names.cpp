/*
 * Judges the names of a file by what the server makes of them. The free functions look at one
 * name, or at one column beside those its table already has; DatabaseNames looks across tables,
 * through a map of the names taken so far that add fills and nothing here empties. Tables
 * therefore have to be added in the file's order: in another order the numbered names the server
 * makes up could come out differently. The answers are pieces of a message, empty when there is no
 * objection.
 */
#include "platform/db/backup_file_names.h"

#include <array>

#include "common/text.h"
#include "platform/db/backup_file_format.h"
#include "platform/db/schema_name.h"

namespace morvantis::db::backup_names {

namespace format = backup_format;

namespace {

// The columns the server has in every table, beside the table's own.
constexpr std::array<std::string_view, 6> kServerColumns{"tableoid", "xmin", "cmin", "xmax", "cmax", "ctid"};

// The longest head of `name` within `bytes` that cuts no character.
std::string_view whole_characters(std::string_view name, std::size_t bytes) {
    if (bytes >= name.size()) return name;
    while (bytes > 0 && (static_cast<unsigned char>(name[bytes]) & 0xc0) == 0x80) --bytes;
    return name.substr(0, bytes);
}

// What the server calls what it makes and names itself: "<table>_<column>_<label>",
// the longer of table and column shortened a byte at a time until it fits
// its 63 bytes, each then cut where a character begins.
std::string server_made_name(std::string_view table, std::string_view column, std::string_view label) {
    // The label, an underscore before it and one more before a column: for "seq" with a column 5
    // bytes, which leaves 58 of 63.
    const std::size_t overhead = label.size() + 1 + (column.empty() ? 0 : 1);
    const std::size_t room = kLongestServerName > overhead ? kLongestServerName - overhead : 0;
    std::size_t first = table.size();
    std::size_t second = column.size();
    while (first + second > room) {
        // A tie shortens the column. With 40 and 30 bytes for 58 places the table falls to 30,
        // then the two take turns down to 29 and 29.
        if (first > second) --first;
        else --second;
    }
    std::string name(whole_characters(table, first));
    if (!column.empty()) name += "_" + std::string(whole_characters(column, second));
    return name + "_" + std::string(label);
}

// When both names are within the limit the clash has another cause, and a note on shortening would
// mislead.
const char* cut_note(std::string_view a, std::string_view b) {
    return a.size() > kLongestServerName || b.size() > kLongestServerName ? "(服务器只保留名称的前63字节)" : "";
}

}  // namespace

std::string table_name_problem(std::string_view name) {
    if (!format::is_clean_text(name)) return "不是有效的UTF-8编码";
    if (!is_schema_name(name)) return "不是有效的表名";
    if (starts_with_ci(name, "sqlite_") || starts_with_ci(name, "pg_") || iequals(name, "citext"))
        return "是数据库保留的名称";
    return {};
}

std::string column_name_problem(std::string_view name) {
    if (name.empty()) return "为空";
    if (!format::is_clean_text(name)) return "不是有效的UTF-8编码";
    if (!format::name_can_be_written(name)) return "含有控制字符";
    for (auto reserved : kServerColumns)
        if (iequals(name, reserved)) return "是数据库保留的名称";
    return {};
}

std::string column_clash(const TableDef& table, std::string_view name, const ColumnType& type) {
    const std::string kept = kept_name(name);
    for (auto& column : table.columns) {
        // Equal but for letter case counts as the same name given twice. Names that pass here and
        // still have one kept name differ in what the server drops, so that message shows the
        // other column.
        if (iequals(column.name, name)) return "出现两次";
        if (kept_name(column.name) == kept)
            return std::string("与列") + format::shown_name(column.name) + "在服务器上同名" + cut_note(column.name, name);
        if (type.kind == ColumnType::Kind::Identity && column.type.kind == ColumnType::Kind::Identity)
            return "是第二个标识列(已有标识列" + format::shown_name(column.name) + ")";
    }
    return {};
}

std::string DatabaseNames::take(const std::string& name, const std::string& owner, std::string_view spelled) {
    // try_emplace changes nothing when the name is there, so the first taker stays and is the one
    // the message names.
    auto [at, added] = taken_.try_emplace(name, Taker{owner, std::string(spelled)});
    if (added) return {};
    if (at->second.owner == owner) return "出现两次";
    return "与" + at->second.owner + "在服务器上同名" + cut_note(at->second.spelled, spelled);
}

void DatabaseNames::choose(std::string_view table, std::string_view column, std::string_view label,
                           const std::string& owner) {
    // The number belongs to the label and counts towards the length: t_id_seq, then t_id_seq1,
    // t_id_seq2. A longer number takes its room from the table or the column.
    for (int pass = 0;; ++pass) {
        const std::string suffix = pass == 0 ? std::string(label) : std::string(label) + std::to_string(pass);
        const std::string name = server_made_name(table, column, suffix);
        if (!taken_.count(name)) {
            taken_.emplace(name, Taker{owner, name});
            return;
        }
    }
}

std::string DatabaseNames::add(const TableDef& table) {
    const std::string kept = kept_name(table.name);
    const std::string shown_table = "表" + format::shown_name(table.name);
    const ColumnDef* identity = nullptr;
    for (auto& column : table.columns)
        if (column.type.kind == ColumnType::Kind::Identity) identity = &column;
    // In the order the server makes them: the sequence with the table's
    // statement, before the table itself, the primary key after it.
    if (identity) choose(kept, kept_name(identity->name), "seq", shown_table + "的标识列序列");
    // For t with the identity id the sequence has normally taken t_id_seq by now, so a later table
    // of that name is refused here; had that table come first, the sequence would have become
    // t_id_seq1.
    if (auto clash = take(kept, shown_table, table.name); !clash.empty()) return shown_table + clash;
    if (identity) choose(kept, {}, "pkey", shown_table + "的主键");
    for (auto& index : table.indexes) {
        const std::string name = index.name_on(table.name);
        std::string shown_index = shown_table + "的索引" + format::shown_name(index.name.empty() ? name : index.name);
        if (!index.name.empty() && name != ascii_lower(index.name))
            shown_index += "(在服务器上名为" + format::shown_name(name) + ")";
        if (name.starts_with("sqlite_")) return shown_index + "是数据库保留的名称";
        if (auto clash = take(name, shown_index, name); !clash.empty()) return shown_index + clash;
    }
    return {};
}

}  // namespace morvantis::db::backup_names
