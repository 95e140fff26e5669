/*
 * Reads the state of other processes from /proc and prepares input for office conversions.
 * Processes are found by command line or by following parent ids up to this process, and their
 * open sockets are matched by inode with the kernel's table of Unix sockets. Each answer is a
 * snapshot: a process can end between being listed and being read, so lookups of a single process
 * yield an empty or zero result instead of failing the test.
 */
#include "support/office_processes.h"

#include <unistd.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "common/proc_file.h"
#include "platform/excel/office_instance.h"
#include "platform/excel/pdf_export.h"
#include "platform/excel/xlsx_workbook.h"

namespace morvantis::testing {

namespace fs = std::filesystem;

namespace {

// For "812 (a b) S 640 ..." the rest after the name is " S 640 ...", which gives state "S" and
// parent 640. The result 0 matches no process in a family built from real ids.
int parent_of(int pid) {
    // "pid (name) state ppid ...": the name may hold blanks, the last ')' ends it.
    const std::string stat = read_proc_file("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    int parent = 0;
    rest >> state >> parent;
    return parent;
}

}  // namespace

bool kept_office_usable(std::string& why_not) {
    if (excel::find_office_program().empty()) {
        why_not = "LibreOffice is not installed";
        return false;
    }
    const std::string python = excel::bridge_python();
    // QProcess::execute waits for Python to end and returns a negative number when it cannot start
    // or crashes, so comparing with 0 covers those cases as well as a failed import.
    if (python.empty() ||
        QProcess::execute(QString::fromStdString(python), {"-I", "-c", "import uno"}) != 0) {
        why_not = "the office suite's Python binding (python3-uno) is not installed";
        return false;
    }
    return true;
}

// An empty `text` is found in every command line and so matches every process listed.
std::vector<int> processes_naming(const std::string& text) {
    std::vector<int> found;
    for (const ProcessCommand& process : running_processes())
        if (process.command.find(text) != std::string::npos) found.push_back(process.pid);
    return found;
}

std::string process_command(int pid) {
    std::string command = read_proc_file("/proc/" + std::to_string(pid) + "/cmdline");
    // The kernel ends each argument with a zero byte, so the result normally has a blank at its
    // end too.
    std::replace(command.begin(), command.end(), '\0', ' ');
    return command;
}

std::vector<int> own_office_processes() {
    std::set<int> family = {::getpid()};
    // Parents come before their children often, not always: until nothing
    // new is found.
    for (bool grew = true; grew;) {
        grew = false;
        // With this process as 100, its child 200 and grandchild 300 listed in the order 300, 200,
        // the first pass adds 200, the second adds 300 and the third adds nothing and ends the
        // loop.
        for (const ProcessCommand& process : running_processes())
            if (!family.count(process.pid) && family.count(parent_of(process.pid)))
                grew = family.insert(process.pid).second || grew;
    }
    std::vector<int> offices;
    for (int pid : family)
        if (pid != ::getpid() && process_command(pid).find("soffice.bin") != std::string::npos)
            offices.push_back(pid);
    return offices;
}

std::vector<std::string> listening_sockets(const std::vector<int>& pids) {
    std::set<std::string> inodes;
    for (int pid : pids) {
        std::error_code ec;
        // A process that has gone, or whose descriptors may not be read, sets ec and adds no
        // inodes; the others are still looked at.
        for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            std::error_code link_error;
            const std::string target = fs::read_symlink(it->path(), link_error).string();
            // "socket:[48213]" has 14 characters: 8 go before the number and 1 after it, so
            // substr(8, 5) leaves "48213".
            if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    // /proc/net/unix: "Num RefCount Protocol Flags Type St Inode Path".
    std::vector<std::string> paths;
    std::istringstream table(read_proc_file("/proc/net/unix"));
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string num, refs, protocol, flags, type, state, inode, path;
        fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path;
        // Unbound sockets have no path and abstract ones are shown with a leading '@'; both are
        // left out.
        if (!path.empty() && path[0] == '/' && inodes.count(inode)) paths.push_back(path);
    }
    // Several sockets can show the same path, as accepted connections carry their listener's.
    // unique drops only neighbours, so the sort must come first.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

bool wait_until_none_names(const std::string& text, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The processes are looked at before the clock, so even a limit of 0 seconds gets one look.
    while (!processes_naming(text).empty()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

void write_office_sample(const std::string& path, const std::string& text) {
    // The sheet name must be the one looked up below; the filled workbook is then saved over the
    // blank one.
    excel::write_blank_workbook(path, {"sheet1"});
    excel::XlsxApplication app;
    auto& book = app.open_workbook(path);
    book.sheet("sheet1")->set_value("A1", excel::CellValue(text));
    book.save_as(path);
}

std::vector<std::string> files_under(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list. The order of iteration is unspecified,
    // hence the sort below.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        found.push_back(fs::relative(it->path(), folder, ec).string());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace morvantis::testing
