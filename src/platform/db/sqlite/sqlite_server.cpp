#include "platform/db/sqlite/sqlite_server.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>

#include "common/text.h"
#include "platform/db/sqlite/database_lock_file.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace fs = std::filesystem;

namespace morvantis::db {
namespace {
constexpr std::string_view suffix = ".sqlite";

// A database held so that no client has it open: clients share its use
// while they are connected (database_lock_file.h).
class ExclusiveFile {
public:
    ExclusiveFile(const std::string& file, std::string_view name) : use_(sqlite::DatabaseUse::try_exclusive(file)) {
        if (!use_) throw DbError(DbError::Kind::InUse, database_in_use_message(name));
    }

private:
    std::unique_ptr<sqlite::DatabaseUse> use_;
};

// Writes what the database's write-ahead log holds into its file and removes
// the log, so that the file alone is the whole database.
void checkpoint_into_file(const std::string& file) {
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        SqliteConnection::configure(handle);
        rc = sqlite3_exec(handle, "pragma wal_checkpoint(truncate)", nullptr, nullptr, nullptr);
    }
    std::string message = handle ? sqlite3_errmsg(handle) : "";
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) throw DbError(DbError::Kind::Io, "无法写入数据库文件 " + file + ": " + message);
    std::error_code ec;
    fs::remove(file + "-wal", ec);
    fs::remove(file + "-shm", ec);
}

void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The holds of the folder's database names: each a one-byte lock of an open
// file of its own on the folder's holds file, at a place the name gives
// (letter case ignored). Such a lock conflicts with every other open file,
// of this process or another, and ends with the file or the process.
constexpr std::string_view kHoldsFile = "morvantis-holds";

// The mark of a work database (Server::create_work_database): an empty file
// "<name>.work" beside the databases, by the name in lower case. It is no
// file of the database (the engine never opens it, nor does this), no
// backup reads it, and a rename of the database's file leaves it with the
// name it marks.
constexpr std::string_view kWorkMarkSuffix = ".work";

off_t hold_place(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : ascii_lower(name)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    // Within the places a lock may take.
    return static_cast<off_t>(hash >> 2);
}

class FolderNameHold final : public NameHold {
public:
    explicit FolderNameHold(int fd) : fd_(fd) {}
    ~FolderNameHold() override { ::close(fd_); }
    FolderNameHold(const FolderNameHold&) = delete;
    FolderNameHold& operator=(const FolderNameHold&) = delete;

private:
    int fd_;
};

}  // namespace

SqliteServer::SqliteServer(std::string folder, std::string data_source)
    : folder_(std::move(folder)), data_source_(std::move(data_source)) {}

std::string SqliteServer::file_of(std::string_view name) const {
    // Names compare without regard to case, like the server's catalogue.
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder_, ec)) {
        std::string file = entry.path().filename().string();
        if (file.size() > suffix.size() && file.ends_with(suffix) &&
            iequals(file.substr(0, file.size() - suffix.size()), name))
            return entry.path().string();
    }
    return folder_ + "/" + std::string(name) + std::string(suffix);
}

std::vector<DatabaseInfo> SqliteServer::databases() {
    std::vector<DatabaseInfo> list;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder_, ec)) {
        std::string file = entry.path().filename().string();
        if (entry.is_regular_file() && file.size() > suffix.size() && file.ends_with(suffix))
            list.push_back({file.substr(0, file.size() - suffix.size()), entry.path().string()});
    }
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return list;
}

bool SqliteServer::exists(std::string_view name) {
    if (!is_valid_database_name(name)) return false;
    return fs::exists(file_of(name));
}

std::string SqliteServer::mark_file(std::string_view name) const {
    return folder_ + "/" + ascii_lower(name) + std::string(kWorkMarkSuffix);
}

void SqliteServer::create_empty(std::string_view name) {
    if (!is_valid_database_name(name))
        throw DbError(DbError::Kind::Invalid, "数据库名称无效: " + std::string(name));
    // A mark some work database left under this name is not this one's.
    std::error_code ec;
    fs::remove(mark_file(name), ec);
    create_file(name);
}

void SqliteServer::create_work_database(std::string_view name, const std::vector<std::string>& marked_as) {
    for (std::string_view marked : marked_as) {
        require_valid_database_name(marked);
        if (exists(marked)) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(marked));
    }
    require_valid_database_name(name);
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The marks first: a process killed after them leaves nothing unmarked.
    auto remove_marks = [&] {
        for (std::string_view marked : marked_as) fs::remove(mark_file(marked), ec);
    };
    for (std::string_view marked : marked_as) {
        const std::string mark = mark_file(marked);
        const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            remove_marks();
            throw DbError(DbError::Kind::Io, "无法写入文件: " + mark);
        }
        ::close(fd);
    }
    try {
        create_file(name);
    } catch (...) {
        remove_marks();
        throw;
    }
}

bool SqliteServer::is_marked_work_database(std::string_view name) {
    return exists(name) && fs::exists(mark_file(name));
}

void SqliteServer::create_file(std::string_view name) {
    if (exists(name)) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(name));
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string file = folder_ + "/" + std::string(name) + std::string(suffix);
    // Used while it is made, as by a connection.
    const auto use = sqlite::DatabaseUse::share(file, std::chrono::milliseconds(15000));
    if (!use) throw DbError(DbError::Kind::Busy, "无法建立数据库 " + std::string(name) + ": 数据库正被独占使用");
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        SqliteConnection::configure(handle);
        rc = sqlite3_exec(handle, "create table morvantis_probe(x); drop table morvantis_probe;", nullptr,
                          nullptr, nullptr);
    }
    std::string message = handle ? sqlite3_errmsg(handle) : "";
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) {
        fs::remove(file, ec);
        throw DbError(DbError::Kind::Io, "无法建立数据库 " + std::string(name) + ": " + message);
    }
}

void SqliteServer::drop(std::string_view name) {
    if (!is_valid_database_name(name))
        throw DbError(DbError::Kind::Invalid, "数据库名称无效: " + std::string(name));
    std::string file = file_of(name);
    if (!fs::exists(file)) throw DbError(DbError::Kind::NotFound, "数据库不存在: " + std::string(name));
    const ExclusiveFile unused(file, name);
    // Nobody has the database open: its files go, the lock file last,
    // while it is still held (database_lock_file.h).
    std::error_code ec;
    fs::remove(file + "-wal", ec);
    fs::remove(file + "-shm", ec);
    if (!fs::remove(file, ec)) throw DbError(DbError::Kind::Io, "无法删除数据库文件: " + file);
    fs::remove(mark_file(name), ec);
    fs::remove(sqlite::lock_file_of(file), ec);
}

bool SqliteServer::drop_if_unused(std::string_view name) {
    try {
        drop(name);
        return true;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::InUse || e.kind() == DbError::Kind::NotFound) return false;
        throw;
    }
}

std::unique_ptr<NameHold> SqliteServer::try_hold(std::string_view name) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string file = folder_ + "/" + std::string(kHoldsFile);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw DbError(DbError::Kind::Io, "无法打开文件: " + file);
    if (sqlite::lock_bytes(fd, F_WRLCK, hold_place(name), 1)) return std::make_unique<FolderNameHold>(fd);
    const int error = errno;
    ::close(fd);
    if (error == EAGAIN || error == EACCES) return nullptr;
    throw DbError(DbError::Kind::Io, "无法锁定文件 " + file + ": " + std::strerror(error));
}

void SqliteServer::move_database(std::string_view from, std::string_view to, bool replace) {
    require_valid_database_name(from);
    require_valid_database_name(to);
    if (iequals(from, to)) throw DbError(DbError::Kind::Invalid, "数据库名称相同: " + std::string(to));
    const std::string from_file = file_of(from);
    if (!fs::exists(from_file)) throw DbError(DbError::Kind::NotFound, "数据库不存在: " + std::string(from));
    const bool replacing = exists(to);
    if (replacing && !replace) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(to));
    // The file that holds `to` now, whatever the letter case of its name.
    const std::string to_file = file_of(to);
    ExclusiveFile moved(from_file, from);
    checkpoint_into_file(from_file);
    std::optional<ExclusiveFile> replaced;
    if (replacing) {
        replaced.emplace(to_file, to);
        // The old database whole in its file: a log left beside it would
        // otherwise be taken for the new file's.
        checkpoint_into_file(to_file);
    }
    std::error_code ec;
    fs::rename(from_file, to_file, ec);
    if (ec) throw DbError(DbError::Kind::Io, "无法替换数据库文件 " + to_file + ": " + ec.message());
    sync_folder(folder_);
    // The moved database's lock file has no database any more; the name it
    // had is gone, and an opener that waits on it finds it removed.
    fs::remove(sqlite::lock_file_of(from_file), ec);
    // Its mark, if any, named the name it left: the database it now is
    // keeps only a mark of that name's.
    fs::remove(mark_file(from), ec);
}

std::unique_ptr<Connection> SqliteServer::connect(std::string_view name) {
    if (!is_valid_database_name(name) || !fs::exists(file_of(name)))
        throw DbError(DbError::Kind::Connection, "数据库不存在: " + std::string(name));
    return std::make_unique<SqliteConnection>(file_of(name), std::string(name), connection_string(name));
}

}  // namespace morvantis::db
