// What the end of a process's own temporary folder ends: the programs
// started from it, but not the desktop's programs that were handed one of
// its files (a printout opened in the spreadsheet program), which the clerk
// may still be working in.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/own_temp_folder.h"
#include "support/office_processes.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::testing;
namespace fs = std::filesystem;

namespace {

TEST(OwnTempFolderEnd, EndsTheProgramsStartedFromItButNotThoseGivenAHandedOutFile) {
    // A folder of the test's own stands for the process's own folder.
    TempFolder folder;
    const std::string handout = folder.path() + "/" + fs::path(own_handout_folder()).filename().string();
    const std::string printout = handout + "/1/report.xlsx";
    const std::string printout_url = QUrl::fromLocalFile(QString::fromStdString(printout)).toString().toStdString();
    struct Case {
        const char* program;
        std::string argument;
        bool ended;
    };
    const Case cases[] = {
        {"a spreadsheet program given a printout", printout, false},
        {"the same given the printout's URL", printout_url, false},
        {"a program started from the folder", folder.path() + "/office-1/profile", true},
        {"one naming the folder and a printout", folder.path() + "/office-1 " + printout, true},
        {"one naming a folder beside the handout folder", handout + "s/1/report.xlsx", true},
    };
    std::vector<qint64> pids;
    for (const Case& c : cases) {
        qint64 pid = 0;
        // The shell's command line names the argument for as long as it waits.
        ASSERT_TRUE(QProcess::startDetached("sh", {"-c", "sleep 60; :", QString::fromStdString(c.argument)}, {}, &pid));
        pids.push_back(pid);
    }
    for (qint64 pid : pids) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (process_command(static_cast<int>(pid)).find("sleep 60") == std::string::npos &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    EXPECT_EQ(end_processes_started_from(folder.path()), 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].program);
        EXPECT_EQ(process_command(static_cast<int>(pids[i])).empty(), cases[i].ended);
        ::kill(static_cast<pid_t>(pids[i]), SIGKILL);
    }
}

}  // namespace
