#include "platform/db/sqlite/sqlite_server.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/text.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace fs = std::filesystem;

namespace morvantis::db {
namespace {
constexpr std::string_view suffix = ".sqlite";
}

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

void SqliteServer::create_empty(std::string_view name) {
    if (!is_valid_database_name(name))
        throw DbError(DbError::Kind::Invalid, "数据库名称无效: " + std::string(name));
    if (exists(name)) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(name));
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string file = folder_ + "/" + std::string(name) + std::string(suffix);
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
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw DbError(DbError::Kind::Io, "无法打开数据库文件: " + file);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        throw DbError(DbError::Kind::InUse, "数据库 " + std::string(name) + " 正在被其他用户使用,不能删除.");
    }
    std::error_code ec;
    fs::remove(file + "-wal", ec);
    fs::remove(file + "-shm", ec);
    fs::remove(writers_lock_file(file), ec);
    bool removed = fs::remove(file, ec);
    ::close(fd);
    if (!removed) throw DbError(DbError::Kind::Io, "无法删除数据库文件: " + file);
}

std::unique_ptr<Connection> SqliteServer::connect(std::string_view name) {
    if (!is_valid_database_name(name) || !fs::exists(file_of(name)))
        throw DbError(DbError::Kind::Connection, "数据库不存在: " + std::string(name));
    return std::make_unique<SqliteConnection>(file_of(name), std::string(name), connection_string(name));
}

}  // namespace morvantis::db
