/*
 * Keeps one temporary folder per process and clears the folders of processes that are gone. The
 * first request makes the folder and registers its removal; an flock on a file inside it, held
 * through an open descriptor, shows others that the owner lives. Both the removal of the own
 * folder and the clearing of abandoned ones end in clear_folder, which kills, unlinks the listed
 * sockets and deletes the tree. The process's state is shared by the public functions behind one
 * mutex.
 */
#include "common/own_temp_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/proc_file.h"

namespace morvantis {

namespace fs = std::filesystem;

namespace {

// A folder is made under a name of its own, locked, and only then renamed
// to a name the clearing looks at, so no folder is ever seen unlocked
// while its owner lives.
constexpr const char* kFolderPrefix = "morvantis-own-";
constexpr const char* kNewFolderPrefix = ".morvantis-new-";
constexpr const char* kLockName = "lock";
constexpr const char* kListName = "remove-with-folder";
constexpr const char* kHandoutName = "handout";

// The mutex guards the other fields. `path` is empty until the folder is made, `lock` is the
// descriptor whose closing gives up the flock, and `ended` is set once, by the first removal that
// finds a folder.
struct OwnFolder {
    std::mutex mutex;
    std::string path;
    int lock = -1;
    bool ended = false;
    std::vector<std::function<void()>> steps;
};

OwnFolder& own() {
    // Allocated and not deleted, so the mutex and the steps can still be used by exit handlers
    // that run after static objects have been destroyed.
    static auto* state = new OwnFolder;
    return *state;
}

void run_end() { remove_own_temp_folder(); }

// Only a failed rename leads to another attempt; a failure to make or lock the folder ends the
// loop and throws. On success the caller owns the descriptor put into `lock`.
std::string make_folder(int& lock) {
    const std::string base = QDir::tempPath().toStdString();
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string pattern = base + "/" + kNewFolderPrefix + "XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) break;
        const std::string made = name.data();
        std::error_code ec;
        // O_CLOEXEC keeps the descriptor out of the programs started from here; one that inherited
        // it would hold the lock on after this process had ended.
        const int fd = ::open((made + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0) ::close(fd);
            fs::remove_all(made, ec);
            break;
        }
        // The six characters mkdtemp chose are kept: ".morvantis-new-Ab12Cd" becomes
        // "morvantis-own-Ab12Cd".
        const std::string final_path = base + "/" + kFolderPrefix + made.substr(made.size() - 6);
        // RENAME_NOREPLACE fails when the name is taken, and the next attempt draws other
        // characters. The flock belongs to the open file, so it outlasts the rename.
        if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, final_path.c_str(), RENAME_NOREPLACE) == 0) {
            lock = fd;
            return final_path;
        }
        ::close(fd);
        fs::remove_all(made, ec);
    }
    throw std::runtime_error("无法建立临时文件夹：" + base);
}

// Owned by this user and a real folder or socket, not a link planted in a
// folder every user writes to.
bool owned_here(const std::string& path, mode_t type) {
    struct stat status {};
    // lstat reports on a link itself rather than its target, so a link fails the type test.
    return ::lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type && status.st_uid == ::getuid();
}

// The sockets a folder lists as its own, removed once nothing listens on
// them any more.
void remove_listed(const std::string& folder) {
    std::ifstream list(folder + "/" + kListName);
    for (std::string path; std::getline(list, path);) {
        if (path.empty() || path[0] != '/' || !owned_here(path, S_IFSOCK)) continue;
        ::unlink(path.c_str());
    }
}

// The order matters: the processes end first so they no longer use the folder or its sockets, and
// the list is read before remove_all deletes it along with the rest.
void clear_folder(const std::string& folder) {
    end_processes_started_from(folder);
    remove_listed(folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Whether `command` names `mark` other than as the way to a file this
// process handed out.
bool names_outside_handout(const std::string& command, const std::string& mark) {
    const std::string handout = std::string("/") + kHandoutName;
    // Each mention is looked at, since one outside the handout folder is enough. After the mark,
    // "/handout/a.xls" is inside, but "/handout2/a.xls" is not, because a '2' follows the name
    // instead of a slash, a NUL or the end.
    for (auto at = command.find(mark); at != std::string::npos; at = command.find(mark, at + 1)) {
        const std::size_t after = at + mark.size();
        const bool in_handout = command.compare(after, handout.size(), handout) == 0 &&
                                (after + handout.size() == command.size() ||
                                 command[after + handout.size()] == '/' || command[after + handout.size()] == '\0');
        if (!in_handout) return true;
    }
    return false;
}

std::vector<pid_t> processes_naming(const std::vector<std::string>& marks) {
    std::vector<pid_t> found;
    for (const ProcessCommand& process : running_processes())
        for (const std::string& mark : marks)
            if (names_outside_handout(process.command, mark)) {
                found.push_back(process.pid);
                // A process that matches both the path and its URL form is still listed once.
                break;
            }
    return found;
}

// Gone, or a zombie waiting for its parent: its command line is empty then.
bool process_gone(pid_t pid) { return read_proc_file("/proc/" + std::to_string(pid) + "/cmdline").empty(); }

}  // namespace

std::string own_temp_folder() {
    OwnFolder& state = own();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (state.path.empty()) {
        state.path = make_folder(state.lock);
        // Registered once, with the folder. Qt's routine runs when the application object goes and
        // atexit covers a process without one; if both run, `ended` stops the second.
        std::atexit(run_end);
        if (QCoreApplication::instance()) qAddPostRoutine(run_end);
    }
    return state.path;
}

std::string own_handout_folder() {
    const std::string folder = own_temp_folder() + "/" + kHandoutName;
    std::error_code ec;
    // A folder that already exists is not an error here, so repeated calls return the same path.
    fs::create_directory(folder, ec);
    if (ec) throw std::runtime_error("无法建立临时文件夹：" + folder);
    return folder;
}

void remove_with_own_temp_folder(const std::string& path) {
    // Fetched before the guard below: own_temp_folder locks the same mutex, which is not
    // recursive, and would block under it.
    const std::string folder = own_temp_folder();
    OwnFolder& state = own();
    std::lock_guard<std::mutex> guard(state.mutex);
    std::ofstream(folder + "/" + kListName, std::ios::app) << path << '\n';
}

void before_own_temp_folder_goes(std::function<void()> step) {
    OwnFolder& state = own();
    std::lock_guard<std::mutex> guard(state.mutex);
    // A step may be registered before the folder exists, but runs only if one has been made by the
    // end.
    state.steps.push_back(std::move(step));
}

void remove_own_temp_folder() {
    OwnFolder& state = own();
    std::vector<std::function<void()>> steps;
    std::string folder;
    int lock = -1;
    {
        std::lock_guard<std::mutex> guard(state.mutex);
        if (state.ended || state.path.empty()) return;
        state.ended = true;
        // The steps are taken out under the mutex and run without it, so a step may itself call
        // the functions that lock it.
        steps.swap(state.steps);
        folder = state.path;
        lock = state.lock;
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        try {
            (*step)();
        } catch (...) {
            // The folder goes all the same.
        }
    }
    clear_folder(folder);
    ::close(lock);
}

int end_processes_started_from(const std::string& folder) {
    // A mark such as "/" would be found in nearly any command line and would get unrelated
    // processes killed.
    if (folder.size() < 2 || folder[0] != '/') return 0;
    std::vector<std::string> marks = {folder};
    const std::string url = QUrl::fromLocalFile(QString::fromStdString(folder)).toEncoded().toStdString();
    if (url.find(folder) == std::string::npos) marks.push_back(url);
    const std::vector<pid_t> pids = processes_naming(marks);
    for (pid_t pid : pids) ::kill(pid, SIGKILL);
    // One deadline serves the whole list, so the wait does not grow with the number of processes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (pid_t pid : pids)
        while (!process_gone(pid) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return static_cast<int>(pids.size());
}

int clear_abandoned_temp_folders() {
    const std::string base = QDir::tempPath().toStdString();
    std::string mine;
    {
        OwnFolder& state = own();
        std::lock_guard<std::mutex> guard(state.mutex);
        mine = state.path;
    }
    int cleared = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(base, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string path = it->path().string();
        if (name.rfind(kNewFolderPrefix, 0) == 0 && owned_here(path, S_IFDIR)) {
            // Left between its making and its naming: a moment, so only an
            // old one is a leftover.
            std::error_code time_error;
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(path, time_error);
            if (!time_error && age > std::chrono::hours(1)) fs::remove_all(path, time_error);
            continue;
        }
        if (name.rfind(kFolderPrefix, 0) != 0 || path == mine || !owned_here(path, S_IFDIR)) continue;
        // Without a lock file to open, `fd` is negative and the folder is cleared as abandoned,
        // since a folder gets this prefix only after its lock is held.
        const int fd = ::open((path + "/" + kLockName).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // its process still runs
            continue;
        }
        clear_folder(path);
        // The lock is kept until the clearing is done.
        if (fd >= 0) ::close(fd);
        ++cleared;
    }
    return cleared;
}

}  // namespace morvantis
