#pragma once
// Reads a backup file (backup_file.h) a table and a row at a time, checking
// every line and every value as it goes (backup_file_format.h), so that a
// file of any size is read in little memory. Every name is checked to be
// made alike on both engines (backup_file_names.h), and every column type.
// A table's `ID`s are checked to be unique: the writer writes them in
// ascending order, which costs nothing to check; a table whose rows come in
// another order has its `ID`s collected and sorted (eight bytes a row) when
// its last row is read. The keys of its unique indexes are checked so too
// (backup_unique_keys.h, eight bytes a row and index).
//
// Every fault throws DbError(Invalid) "备份文件已损坏或格式不正确: <file> (...)"
// naming the table, the row and the field where it lies in one.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/backup_file_names.h"
#include "platform/db/backup_unique_keys.h"
#include "platform/db/table_def.h"
#include "platform/db/value.h"

namespace morvantis::db {

class BackupReader {
public:
    // Opens the file and reads its header; throws DbError(Io) when it cannot
    // be opened, DbError(Invalid) when it is no backup file this build reads.
    explicit BackupReader(std::string path);
    BackupReader(const BackupReader&) = delete;
    BackupReader& operator=(const BackupReader&) = delete;

    // The next table (its columns and indexes), or null after the last one,
    // when the file's END has been read. Rows of the current table that were
    // not read are read and checked first.
    const TableDef* next_table();
    // The next row of the current table, one value a column, each checked
    // against its column; false after the table's last row.
    bool next_row(Row& row);
    // The rows of the current table read so far.
    long long rows_read() const { return rows_; }

    // How far the reader is into the file and the file's size, in bytes.
    std::uint64_t position() const { return offset_; }
    std::uint64_t size() const { return size_; }

private:
    // Reads the next line unless one is waiting; false at the file's end.
    bool fetch();
    void take() { waiting_ = false; }
    [[noreturn]] void damaged(const std::string& why) const;
    [[noreturn]] void damaged_row(const std::string& why) const;
    // `why` after the number of the line read last.
    std::string at_line(const std::string& why) const;
    void read_column_line(std::string_view rest);
    void read_index_line(std::string_view rest);
    void note_identity(std::int64_t id);
    void collect_earlier_identities();
    // Reads the current table's rows read so far again, from the file, each
    // line's fields to `visit` until it returns false; the reader goes on
    // where it was.
    void reread_rows(const std::function<bool(const std::vector<std::string_view>& fields)>& visit);
    void finish_table();

    enum class State { BeforeTable, InTable, Ended };

    std::string path_;
    std::vector<char> buffer_;
    std::ifstream in_;
    std::uint64_t size_ = 0;
    std::uint64_t offset_ = 0;       // bytes read from the file
    std::uint64_t line_offset_ = 0;  // where the waiting line begins
    long long line_number_ = 0;
    bool quoted_names_ = false;

    std::string line_;
    bool waiting_ = false;
    State state_ = State::BeforeTable;
    backup_names::DatabaseNames names_;

    TableDef table_;
    long long table_line_ = 0;  // the line of its TABLE
    long long rows_ = 0;
    std::uint64_t rows_offset_ = 0;  // where the table's first row begins
    int identity_ = -1;              // the identity column, if any
    std::int64_t last_id_ = 0;
    bool ids_unordered_ = false;
    std::vector<std::int64_t> ids_;  // only once the IDs came out of order
    UniqueKeys unique_keys_;
};

}  // namespace morvantis::db
