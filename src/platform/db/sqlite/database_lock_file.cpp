/*
 * Lets users of a database file share it, or one of them have it alone, through a lock on one byte
 * of a file beside it. A use opens that file, locks the byte and then checks that the path still
 * names the file it locked, beginning again if not. The lock lasts as long as the returned object,
 * whose descriptor carries it.
 */
#include "platform/db/sqlite/database_lock_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/db/errors.h"

namespace morvantis::db::sqlite {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw DbError(DbError::Kind::Io, what + path + ": " + std::strerror(error));
}

// Whether the open file `fd` is still the one at `path`.
bool still_named(int fd, const std::string& path) {
    // Device and inode together identify a file, so one deleted and made again under the same path
    // is told apart.
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

std::string lock_file_of(const std::string& database_file) { return database_file + "-writers"; }

bool names_database_file(const std::string& path) {
    std::error_code ec;
    // Follows links and accepts a path whose last parts do not exist yet, so a link with a
    // harmless name is judged by its target; on an error the path is taken as written.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
    if (ec) resolved = path;
    const std::string name = resolved.filename().string();
    for (std::string_view ending : {".sqlite", ".sqlite-wal", ".sqlite-shm", ".sqlite-journal", ".sqlite-writers"})
        if (name.size() > ending.size() && name.ends_with(ending)) return true;
    return false;
}

bool lock_bytes(int fd, short type, off_t start, off_t length) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = start;
    range.l_len = length;
    // An OFD lock belongs to the open file and not to the process, so two uses within one process
    // also exclude each other. F_OFD_SETLK does not wait, and it requires the l_pid left zero by
    // the braces.
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

std::unique_ptr<DatabaseUse> DatabaseUse::share(const std::string& database_file, std::chrono::milliseconds wait) {
    return take(database_file, F_RDLCK, wait);
}

std::unique_ptr<DatabaseUse> DatabaseUse::try_exclusive(const std::string& database_file) {
    return take(database_file, F_WRLCK, std::chrono::milliseconds(0));
}

std::unique_ptr<DatabaseUse> DatabaseUse::take(const std::string& database_file, short type,
                                               std::chrono::milliseconds wait) {
    const std::string path = lock_file_of(database_file);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // A few rounds at most: each one after the first found the file it
    // locked removed by a drop or a move that has ended since.
    for (int round = 0; round < 100; ++round) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // A shared lock needs read access alone, an exclusive one needs write access. Where even
        // reading fails, the caller gets a use that holds no lock.
        if (fd < 0 && type == F_RDLCK) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return std::unique_ptr<DatabaseUse>(new DatabaseUse(-1));
        }
        if (fd < 0) fail("无法打开文件 ", path, errno);
        while (!lock_bytes(fd, type, kUse, 1)) {
            // Saved at once, because close may overwrite errno.
            const int error = errno;
            // The lock is tried before the clock is read, so a wait of zero still makes one
            // attempt. Running out of time gives nullptr; other errors throw.
            if ((error != EAGAIN && error != EACCES) || std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                if (error == EAGAIN || error == EACCES) return nullptr;
                fail("无法锁定文件 ", path, error);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Must come after the lock: a file removed between open and lock would leave this use
        // holding a byte nobody else looks at.
        if (still_named(fd, path)) return std::unique_ptr<DatabaseUse>(new DatabaseUse(fd));
        ::close(fd);
    }
    return nullptr;
}

DatabaseUse::~DatabaseUse() {
    // Closing the descriptor lets the lock go; -1 marks a use without one.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace morvantis::db::sqlite
