#pragma once
// The program's own locks on an embedded database live on a file of their
// own beside it, "<database file>-writers", never on the database file, its
// -wal or its -shm. The engine keeps its own POSIX locks on those, and
// closing any descriptor of a file drops every such lock the process holds
// on it: another program's engine would then take itself for the file's
// last user and checkpoint and delete the log under this one. So the
// program opens no descriptor of those files at all; the engine alone does.
//
// Each lock is a lock of one open file description (F_OFD_SETLK) on a byte
// of the lock file: it conflicts with every other open of the file, of this
// process or another, and ends when its descriptor closes or the process
// ends. The bytes:
//   kWritersGate, kWritersShare  the writers' lock (connection.h);
//   kUse  shared by every connection for as long as it is open, taken
//         exclusively by what needs the database unused (a drop, a move),
//         which new connections wait for.
// The lock file goes with its database (a drop or a move removes it while
// it holds the use exclusively). An opener that reached the removed file
// finds it gone once it has its lock, and opens the new one; it may leave
// an empty lock file behind a dropped database, which lists as no database.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>

namespace morvantis::db::sqlite {

std::string lock_file_of(const std::string& database_file);

// Whether `path` (through symbolic links) names a database's file, its
// -wal, -shm or -journal, or its lock file: none is read or written as
// bytes (a backup's file), which would open a descriptor beside the engine.
bool names_database_file(const std::string& path);

inline constexpr off_t kWritersGate = 0;
inline constexpr off_t kWritersShare = 1;
inline constexpr off_t kUse = 2;

// Locks (F_RDLCK, F_WRLCK) or unlocks (F_UNLCK) `length` bytes from `start`
// of the open file `fd` for its open file description, without waiting;
// true when done.
bool lock_bytes(int fd, short type, off_t start, off_t length);

// An open of a database's lock file holding the database's use.
class DatabaseUse {
public:
    // The use shared, as a connection holds it: waits up to `wait` while an
    // exclusive holder has it, and returns nullptr after. A lock file that
    // cannot be opened (a read-only folder) gives a use without locks
    // (fd() < 0): nothing there can be dropped or written anyway.
    static std::unique_ptr<DatabaseUse> share(const std::string& database_file, std::chrono::milliseconds wait);
    // The use exclusive, without waiting: nullptr while any connection, of
    // this process or another, has the database open. Throws DbError(Io)
    // when the lock file cannot be opened for writing.
    static std::unique_ptr<DatabaseUse> try_exclusive(const std::string& database_file);

    ~DatabaseUse();
    DatabaseUse(const DatabaseUse&) = delete;
    DatabaseUse& operator=(const DatabaseUse&) = delete;

    // The lock file's descriptor, for the writers' lock; -1 without one.
    int fd() const { return fd_; }

private:
    explicit DatabaseUse(int fd) : fd_(fd) {}
    static std::unique_ptr<DatabaseUse> take(const std::string& database_file, short type,
                                             std::chrono::milliseconds wait);
    int fd_;
};

}  // namespace morvantis::db::sqlite
