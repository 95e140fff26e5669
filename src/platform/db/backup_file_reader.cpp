/*
 * Reads the file with one line of look-ahead: fetch puts a line into line_ and take releases it,
 * so a line that ends one part still waits for the next. The constructor consumes the header;
 * after that state_ tells next_table and next_row where they stand. Each row is counted, and its
 * ID and unique keys are noted as it passes; finish_table then settles what the order of the rows
 * left open, going back over the file through reread_rows where needed. The table returned is a
 * member, overwritten when next_table reads another.
 */
#include "platform/db/backup_file_reader.h"

#include <algorithm>
#include <filesystem>

#include "common/text.h"
#include "platform/db/backup_file_format.h"
#include "platform/db/errors.h"
#include "platform/db/schema_name.h"
#include "platform/db/sqlite/database_lock_file.h"

namespace morvantis::db {

namespace format = backup_format;

namespace {

constexpr std::size_t kReadBuffer = 1 << 20;

// The fields of a ROW line's text, split at its tabs, into `fields`.
void split_fields(std::string_view text, std::vector<std::string_view>& fields) {
    fields.clear();
    for (;;) {
        // An empty text is one empty field, and two tabs in a row hold an empty one between them.
        // The pieces are views, good only while `text` stands.
        auto tab = text.find('\t');
        fields.push_back(text.substr(0, tab));
        if (tab == std::string_view::npos) return;
        text.remove_prefix(tab + 1);
    }
}

// An index's own name: one word without a list separator.
bool index_name_word(std::string_view word) {
    return !word.empty() && word.find_first_of(" \t\r\n,\"") == std::string_view::npos;
}

}  // namespace

BackupReader::BackupReader(std::string path) : path_(std::move(path)), buffer_(kReadBuffer) {
    if (sqlite::names_database_file(path_))
        throw DbError(DbError::Kind::Invalid, "所选文件是数据库文件,不是备份文件: " + path_);
    // Given before open, since a file stream may ignore a buffer that comes later. buffer_ is
    // declared before in_ and so outlives it.
    in_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    in_.open(path_, std::ios::binary);
    if (!in_) throw DbError(DbError::Kind::Io, "无法打开备份文件: " + path_);
    std::error_code ec;
    size_ = std::filesystem::file_size(path_, ec);
    if (ec) size_ = 0;
    if (!fetch()) damaged("文件头");
    // Under the older headers a name that begins with a quote is a bare name like another.
    if (line_ == format::kHeaderQuotedNames) quoted_names_ = true;
    else if (line_ != format::kHeaderPlainNames && line_ != format::kHeaderWithoutIndexes) damaged("文件头");
    take();
}

bool BackupReader::fetch() {
    if (waiting_) return true;
    line_offset_ = offset_;
    if (!std::getline(in_, line_)) return false;
    // One more for the line feed getline drops. Offsets are true places in the file because it is
    // opened as binary, and reread_rows seeks by them.
    offset_ += line_.size() + 1;
    ++line_number_;
    waiting_ = true;
    return true;
}

void BackupReader::damaged(const std::string& why) const {
    throw DbError(DbError::Kind::Invalid, "备份文件已损坏或格式不正确: " + path_ + " (" + why + ")");
}

void BackupReader::damaged_row(const std::string& why) const {
    // rows_ counts the rows done, so the one at hand is rows_ + 1; this holds while next_row has
    // not yet added to it.
    damaged("表" + table_.name + "第" + std::to_string(rows_ + 1) + "行" + why);
}

const TableDef* BackupReader::next_table() {
    if (state_ == State::Ended) return nullptr;
    if (state_ == State::InTable) {
        Row skipped;
        // Runs for its checks, so that damage in rows the caller skips is still found; it ends
        // with TABLE or END waiting in line_.
        while (next_row(skipped)) {
        }
    }
    if (!fetch()) damaged("文件不完整");
    if (line_ == "END") {
        take();
        state_ = State::Ended;
        return nullptr;
    }
    if (!line_.starts_with("TABLE ")) damaged("文件第" + std::to_string(line_number_) + "行: 应为表的开始");
    table_ = TableDef{};
    table_.name = line_.substr(6);
    table_line_ = line_number_;
    if (auto problem = backup_names::table_name_problem(table_.name); !problem.empty())
        damaged(at_line("表名" + format::shown_name(table_.name) + problem));
    take();
    for (;;) {
        if (!fetch()) damaged("文件不完整");
        if (line_.starts_with("COLUMN ")) {
            // read_index_line looks each column up in the table, so the columns have to be
            // complete by then.
            if (!table_.indexes.empty()) damaged("表" + table_.name + "的列在索引之后");
            read_column_line(std::string_view(line_).substr(7));
        } else if (line_.starts_with("INDEX ")) {
            read_index_line(std::string_view(line_).substr(6));
        } else {
            break;
        }
        take();
    }
    if (table_.columns.empty()) damaged("表" + table_.name + "没有列");
    // Names can be taken only with the indexes known, and by then reading has gone past the
    // table's line, hence table_line_.
    if (auto clash = names_.add(table_); !clash.empty()) damaged("文件第" + std::to_string(table_line_) + "行: " + clash);
    unique_keys_.start(table_);
    identity_ = -1;
    for (std::size_t i = 0; i < table_.columns.size(); ++i)
        if (table_.columns[i].type.kind == ColumnType::Kind::Identity) identity_ = static_cast<int>(i);
    rows_ = 0;
    // The start of the waiting line, not offset_, which already lies behind it.
    rows_offset_ = line_offset_;
    ids_unordered_ = false;
    ids_.clear();
    state_ = State::InTable;
    return &table_;
}

std::string BackupReader::at_line(const std::string& why) const {
    return "文件第" + std::to_string(line_number_) + "行: " + why;
}

void BackupReader::read_column_line(std::string_view rest) {
    auto name = format::read_spelled_name(rest, quoted_names_, " ");
    if (!name || rest.size() < 2 || rest.front() != ' ') damaged(at_line("表" + table_.name + "的列"));
    const std::string column = "表" + table_.name + "的列" + format::shown_name(*name);
    if (auto problem = backup_names::column_name_problem(*name); !problem.empty()) damaged(at_line(column + problem));
    const std::string_view spelling = rest.substr(1);
    auto type = ColumnType::parse(spelling);
    if (!type) damaged(at_line(column + "的类型" + format::shown_name(spelling) + "无效"));
    if (auto problem = format::type_problem(*type); !problem.empty())
        damaged(at_line(column + "的类型" + format::shown_name(spelling) + "无效: " + problem));
    if (auto clash = backup_names::column_clash(table_, *name, *type); !clash.empty()) damaged(at_line(column + clash));
    table_.columns.push_back({std::move(*name), *type});
}

// "<name> <column>,<column>... [UNIQUE]", whose columns the table has.
void BackupReader::read_index_line(std::string_view rest) {
    const std::string where = "表" + table_.name + "的索引";
    auto blank = rest.find(' ');
    if (blank == std::string_view::npos || !index_name_word(rest.substr(0, blank))) damaged(where);
    IndexDef index;
    index.name = std::string(rest.substr(0, blank));
    rest.remove_prefix(blank + 1);
    // For ix a,b UNIQUE the loop starts at a,b UNIQUE, takes a and the comma, then b, and leaves
    // the blank and UNIQUE for the test after it.
    for (;;) {
        auto column = format::read_spelled_name(rest, quoted_names_, ", ");
        if (!column || column->empty() || !table_.column(*column)) damaged(where + index.name);
        index.columns.push_back(std::move(*column));
        if (rest.empty() || rest.front() != ',') break;
        rest.remove_prefix(1);
    }
    if (rest == " UNIQUE") index.unique = true;
    else if (!rest.empty()) damaged(where + index.name);
    table_.indexes.push_back(std::move(index));
}

bool BackupReader::next_row(Row& row) {
    if (state_ != State::InTable) return false;
    if (!fetch()) damaged("文件不完整");
    if (!line_.starts_with("ROW ")) {
        if (line_.starts_with("TABLE ") || line_ == "END") {
            finish_table();
            state_ = State::BeforeTable;
            return false;
        }
        damaged("文件第" + std::to_string(line_number_) + "行: 表" + table_.name + "中不应有此行");
    }
    // Kept between calls to spare an allocation a row. The views point into line_, which must not
    // change until the row is built.
    static thread_local std::vector<std::string_view> fields;
    split_fields(std::string_view(line_).substr(4), fields);
    if (fields.size() != table_.columns.size())
        damaged_row("有" + std::to_string(fields.size()) + "个字段, 表有" + std::to_string(table_.columns.size()) +
                    "列");
    row.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto field = format::field_value(fields[i], table_.columns[i].type);
        if (!field.problem.empty()) damaged_row("字段" + table_.columns[i].name + ": " + field.problem);
        row[i] = std::move(field.value);
    }
    // An identity field that passed field_value is a whole number and not null, so there is an
    // integer to read. This comes before ++rows_, as note_identity takes rows_ for the rows before
    // this one.
    if (identity_ >= 0) note_identity(*row[static_cast<std::size_t>(identity_)].integer_if());
    unique_keys_.note(row);
    take();
    ++rows_;
    return true;
}

void BackupReader::note_identity(std::int64_t id) {
    if (ids_unordered_) {
        ids_.push_back(id);
        return;
    }
    // On a table's first row last_id_ is still that of an earlier table, so it is not compared.
    if (rows_ == 0 || id > last_id_) {
        last_id_ = id;
        return;
    }
    // A repeat right after the first is caught here with its row; one further off waits for the
    // sort in finish_table.
    if (id == last_id_) damaged_row("的ID " + std::to_string(id) + "与上一行重复");
    // Out of order: the IDs read so far are collected from the file again.
    collect_earlier_identities();
    // With 1, 2, 5, 3 the three earlier IDs have just been read again and 3 joins them; later rows
    // go straight into ids_.
    ids_.push_back(id);
    ids_unordered_ = true;
}

void BackupReader::reread_rows(const std::function<bool(const std::vector<std::string_view>& fields)>& visit) {
    const std::uint64_t resume = offset_;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(rows_offset_));
    // A line and fields of its own: line_ may hold the row being checked or the line after the
    // table.
    std::string earlier;
    std::vector<std::string_view> fields;
    for (long long i = 0; i < rows_; ++i) {
        // These lines were read and accepted once, so a difference now means the file has changed.
        if (!std::getline(in_, earlier) || !earlier.starts_with("ROW ")) damaged("文件在读取时被改变");
        split_fields(std::string_view(earlier).substr(4), fields);
        if (fields.size() != table_.columns.size()) damaged("文件在读取时被改变");
        if (!visit(fields)) break;
    }
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(resume));
}

void BackupReader::collect_earlier_identities() {
    ids_.reserve(static_cast<std::size_t>(rows_) + 1);
    const auto column = static_cast<std::size_t>(identity_);
    reread_rows([&](const std::vector<std::string_view>& fields) {
        auto field = format::field_value(fields[column], table_.columns[column].type);
        if (!field.value.integer_if()) damaged("文件在读取时被改变");
        ids_.push_back(*field.value.integer_if());
        return true;
    });
}

void BackupReader::finish_table() {
    if (ids_unordered_) {
        // Sorting puts equal IDs side by side: 1, 5, 2, 5 becomes 1, 2, 5, 5 and 5 is found.
        std::sort(ids_.begin(), ids_.end());
        auto twice = std::adjacent_find(ids_.begin(), ids_.end());
        if (twice != ids_.end()) damaged("表" + table_.name + "的ID " + std::to_string(*twice) + "出现两次");
        ids_.clear();
        // clear alone would keep the memory, eight bytes a row.
        ids_.shrink_to_fit();
        ids_unordered_ = false;
    }
    auto duplicate = unique_keys_.finish([&](const UniqueKeys::RowVisitor& visit) {
        // One Row serves the whole pass and is overwritten line by line, so a visitor has to use
        // it before it returns.
        Row row(table_.columns.size());
        reread_rows([&](const std::vector<std::string_view>& fields) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                auto field = format::field_value(fields[i], table_.columns[i].type);
                if (!field.problem.empty()) damaged("文件在读取时被改变");
                row[i] = std::move(field.value);
            }
            return visit(row);
        });
    });
    if (!duplicate) return;
    const IndexDef& index = *duplicate->index;
    std::string columns;
    for (auto& column : index.columns) columns += (columns.empty() ? "" : ", ") + column;
    damaged("表" + table_.name + "第" + std::to_string(duplicate->row) + "行与第" + std::to_string(duplicate->first_row) +
            "行在唯一索引" + format::shown_name(index.name.empty() ? index.name_on(table_.name) : index.name) + "(字段" + columns + ")上重复: " +
            duplicate->key);
}

}  // namespace morvantis::db
