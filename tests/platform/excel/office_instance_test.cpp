// The office suite kept running for a client's prints, with the real
// LibreOffice: one office converts one print after another; one that
// crashed or hangs is replaced; and nothing it started or wrote outlives
// the client, whether the client ends, is killed, or is killed together
// with the office's go-between (then the next program that starts clears
// it). A client is a process of its own here, its temporary folder one the
// test gives it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/own_temp_folder.h"
#include "platform/excel/pdf_export.h"
#include "support/child_process.h"
#include "support/office_processes.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::testing;
namespace fs = std::filesystem;

namespace {

bool office_wrote_pdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char head[5] = {};
    in.read(head, 4);
    return std::string(head) == "%PDF";
}

class KeptOffice : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why_not;
        if (!kept_office_usable(why_not)) GTEST_SKIP() << why_not;
    }
    std::string sample(const std::string& name, const std::string& text) {
        const std::string path = (fs::path(folder.path()) / name).string();
        write_office_sample(path, text);
        return path;
    }
    std::string out(const std::string& name) const { return (fs::path(folder.path()) / name).string(); }

    TempFolder folder;
    excel::PdfExporter exporter;
};

TEST_F(KeptOffice, ConvertsOnePrintAfterAnotherInTheOfficeTheFirstStarted) {
    const std::string first = exporter.convert(sample("甲.xlsx", "甲方"), out("one"));
    const std::vector<int> offices = own_office_processes();
    ASSERT_EQ(offices.size(), 1u) << "no office kept after the first print";
    const std::string second = exporter.convert(sample("乙.xlsx", "乙方"), out("two"));
    EXPECT_EQ(own_office_processes(), offices);
    EXPECT_EQ(fs::path(first).filename(), "甲.pdf");
    EXPECT_TRUE(office_wrote_pdf(first));
    EXPECT_TRUE(office_wrote_pdf(second));
}

TEST_F(KeptOffice, AnOfficeThatCrashedIsStartedAnewForTheNextPrint) {
    exporter.convert(sample("a.xlsx", "一"), out("one"));
    const std::vector<int> offices = own_office_processes();
    ASSERT_EQ(offices.size(), 1u);
    ::kill(offices[0], SIGKILL);
    const std::string pdf = exporter.convert(sample("b.xlsx", "二"), out("two"));
    EXPECT_TRUE(office_wrote_pdf(pdf));
    const std::vector<int> now = own_office_processes();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], offices[0]);
}

TEST_F(KeptOffice, AnOfficeThatHangsTimesOutAndTheNextPrintStartsAnew) {
    exporter.convert(sample("a.xlsx", "一"), out("one"));
    const std::vector<int> offices = own_office_processes();
    ASSERT_EQ(offices.size(), 1u);
    ::kill(offices[0], SIGSTOP);
    excel::PdfExporter impatient;
    impatient.timeout_seconds = 3;
    try {
        impatient.convert(sample("b.xlsx", "二"), out("two"));
        ADD_FAILURE() << "a hung office converted";
    } catch (const excel::PdfExportError& e) {
        EXPECT_EQ(e.kind(), excel::PdfExportError::Kind::TimedOut);
        EXPECT_STREQ(e.what(), "LibreOffice 转换超时");
    }
    EXPECT_TRUE(process_command(offices[0]).empty()) << "the hung office still runs";
    EXPECT_TRUE(office_wrote_pdf(exporter.convert(sample("c.xlsx", "三"), out("three"))));
}

// Before a print, an office grown past the bound is ended and a new one
// converts; one within it converts again.
TEST_F(KeptOffice, AnOfficeGrownPastItsBoundIsStartedAnewForTheNextPrint) {
    struct Case {
        const char* office;
        std::int64_t bound_megabytes;
        bool started_anew;
    };
    for (const Case& c : {Case{"within the bound", excel::kOfficeMemoryBoundMegabytes, false},
                          Case{"grown past the bound", 1, true}}) {
        SCOPED_TRACE(c.office);
        exporter.office_memory_bound_megabytes = c.bound_megabytes;
        exporter.convert(sample("a.xlsx", "一"), out("one"));
        const std::vector<int> offices = own_office_processes();
        ASSERT_EQ(offices.size(), 1u);
        EXPECT_TRUE(office_wrote_pdf(exporter.convert(sample("b.xlsx", "二"), out("two"))));
        const std::vector<int> now = own_office_processes();
        ASSERT_EQ(now.size(), 1u);
        EXPECT_EQ(now[0] != offices[0], c.started_anew);
        EXPECT_EQ(process_command(offices[0]).empty(), c.started_anew);
    }
}

// A client: its temporary files in the folder given, it prints once and
// ends as told. Where it can, it notes the sockets its office listens on.
ChildRoutineRegistration kept_office_client_routine("office_client", [](const std::vector<std::string>& arguments) {
    const std::string& temp = arguments.at(0);
    const std::string& end = arguments.at(1);
    const std::string& notes = arguments.at(2);
    ::setenv("TMPDIR", temp.c_str(), 1);
    if (end == "killed while its office converts") {
        // Killed from beside the print, as soon as an office runs for it.
        std::thread([temp] {
            while (processes_naming(temp).size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::raise(SIGKILL);
        }).detach();
    }
    const std::string workbook = (fs::path(notes).parent_path() / "client.xlsx").string();
    write_office_sample(workbook, "客户");
    excel::PdfExporter().convert(workbook, (fs::path(notes).parent_path() / "pages").string());
    {
        std::ofstream list(notes);
        for (const std::string& socket : listening_sockets(processes_naming(temp))) list << socket << '\n';
    }
    if (end == "ended") std::exit(0);
    if (end == "killed with its go-between") {
        for (int pid : processes_naming(temp))
            if (process_command(pid).find("office_bridge.py") != std::string::npos) ::kill(pid, SIGKILL);
    }
    ::raise(SIGKILL);
});

// The next program that starts, with the same temporary folder.
ChildRoutineRegistration kept_office_next_start_routine("office_next_start", [](const std::vector<std::string>& arguments) {
    ::setenv("TMPDIR", arguments.at(0).c_str(), 1);
    clear_abandoned_temp_folders();
});

// The processes still naming `text`, for a failure's message.
std::string office_processes_left(const std::string& text) {
    std::string running;
    for (int pid : processes_naming(text)) running += process_command(pid) + "\n";
    return running;
}

TEST(ClientEnd, LeavesNoOfficeProcessNorFileBehind) {
    std::string why_not;
    if (!kept_office_usable(why_not)) GTEST_SKIP() << why_not;
    enum class NextStart { None, OnceTheOfficeIsGone, AtOnce };
    struct Case {
        const char* end;
        NextStart next_start;  // what is left lying is cleared by the next program that starts
    };
    for (const Case& c : {Case{"ended", NextStart::None}, Case{"killed", NextStart::OnceTheOfficeIsGone},
                          Case{"killed while its office converts", NextStart::OnceTheOfficeIsGone},
                          Case{"killed with its go-between", NextStart::AtOnce}}) {
        SCOPED_TRACE(c.end);
        TempFolder temp;
        TempFolder notes_folder;
        const std::string notes = (fs::path(notes_folder.path()) / "sockets").string();
        const ChildEnd client = run_child_routine("office_client", {temp.path(), c.end, notes});
        EXPECT_FALSE(client.timed_out);
        if (std::string(c.end) == "ended") {
            EXPECT_EQ(client.exit_code, 0);
        } else {
            EXPECT_EQ(client.signal, SIGKILL);
        }
        if (c.next_start == NextStart::AtOnce) {
            EXPECT_EQ(run_child_routine("office_next_start", {temp.path()}).exit_code, 0);
        }
        EXPECT_TRUE(wait_until_none_names(temp.path(), 20)) << office_processes_left(temp.path());
        if (c.next_start == NextStart::OnceTheOfficeIsGone) {
            EXPECT_EQ(run_child_routine("office_next_start", {temp.path()}).exit_code, 0);
        }
        EXPECT_EQ(files_under(temp.path()), std::vector<std::string>{});
        std::ifstream list(notes);
        for (std::string socket; std::getline(list, socket);) EXPECT_FALSE(fs::exists(socket)) << socket;
    }
}

}  // namespace
