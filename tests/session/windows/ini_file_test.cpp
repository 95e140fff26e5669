#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/ui/messages.h"
#include "session/ini_file.h"
#include "support/test_databases.h"

using namespace morvantis;
using morvantis::session::read_ini_value;
using morvantis::session::write_ini_value;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        return path;
    }
    std::string content() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string read(const std::string& key) { return read_ini_value(path, "DataBase", key); }

    morvantis::testing::TempFolder folder;
    std::string path = folder.path() + "/morvantis.ini";
    ui::ScopedScriptedMessages messages;
};

const char* kCanonical = "[DataBase]\r\nServerType=SQLSERVER\r\nDataBaseName=morvantis\r\nServerName=(local)\r\n";

TEST_F(IniFileTest, ReadsTheCanonicalFile) {
    write(kCanonical);
    EXPECT_EQ(read("ServerType"), "SQLSERVER");
    EXPECT_EQ(read("DataBaseName"), "morvantis");
    EXPECT_EQ(read("ServerName"), "(local)");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(IniFileTest, ValuesKeepBlanksAndEqualsSigns) {
    write("[DataBase]\r\nServerType= SQLSERVER \r\nDataBaseName=a=b c\r\nServerName=\r\n");
    EXPECT_EQ(read("ServerType"), " SQLSERVER ");
    EXPECT_EQ(read("DataBaseName"), "a=b c");
    EXPECT_EQ(read("ServerName"), "");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_F(IniFileTest, KeyLinesMustFollowTheSectionDirectly) {
    struct Case {
        const char* file;
        const char* key;
        const char* expected;
    } cases[] = {
        // A blank line joins the key name with the line end: unreadable.
        {"[DataBase]\r\n\r\nServerType=SQLSERVER\r\n", "ServerType", ""},
        {"[DataBase]\r\n;note\r\nServerType=SQLSERVER\r\n", "ServerType", ""},
        // A blank after "]" spoils the first key only.
        {"[DataBase] \r\nServerType=SQLSERVER\r\nServerName=srv\r\n", "ServerType", ""},
        {"[DataBase] \r\nServerType=SQLSERVER\r\nServerName=srv\r\n", "ServerName", "srv"},
        // Names compare exactly.
        {"[database]\r\nServerType=SQLSERVER\r\n", "ServerType", ""},
        {"[DataBase]\r\nservertype=SQLSERVER\r\n", "ServerType", ""},
        // A key of a later section is found, unless it is that section's first line.
        {"[DataBase]\r\nServerType=x\r\n[Other]\r\nA=1\r\nServerName=late\r\n", "ServerName", "late"},
        {"[DataBase]\r\nServerType=x\r\n[Other]\r\nServerName=first\r\n", "ServerName", ""},
        // Files written with bare line feeds read the same.
        {"[DataBase]\nServerType=SQLSERVER\nServerName=srv\n", "ServerName", "srv"},
        {"[DataBase]\r\nServerName=end", "ServerName", "end"},
    };
    for (auto& c : cases) {
        write(c.file);
        messages->clear();
        EXPECT_EQ(read(c.key), c.expected) << c.file;
        bool reported = std::string(c.expected).empty();
        EXPECT_EQ(messages->shown.size(), reported ? 1u : 0u) << c.file;
    }
}

TEST_F(IniFileTest, MissingFileSectionOrKeyIsReportedAndReadsEmpty) {
    EXPECT_EQ(read("ServerType"), "");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "节点未找到");
    EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::Ok);

    // A missing section or key: the box with Abort, Retry and Ignore.
    for (const char* file : {"[Other]\r\nServerType=SQLSERVER\r\n", kCanonical}) {
        write(file);
        messages->clear();
        EXPECT_EQ(read(std::string(file) == kCanonical ? "Missing" : "ServerType"), "") << file;
        ASSERT_EQ(messages->shown.size(), 1u) << file;
        EXPECT_EQ(messages->shown[0].text, "在文件中没有找到所要查找的字段");
        EXPECT_EQ(messages->shown[0].title, "错误信息");
        EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::AbortRetryIgnore);
    }
}

TEST_F(IniFileTest, RetryAndIgnoreComeBackToTheBoxUntilAbort) {
    write(kCanonical);
    messages->answers = {ui::Answer::Retry, ui::Answer::Ignore, ui::Answer::Ignore, ui::Answer::Abort};
    EXPECT_EQ(read("Missing"), "");
    EXPECT_EQ(messages->shown.size(), 4u);
    EXPECT_TRUE(messages->answers.empty());
}

// Answers Retry after adding the missing key to the file, as an operator
// who mends the file while the box is open.
class MendingMessages final : public ui::Messages {
public:
    explicit MendingMessages(std::function<void()> mend) : mend_(std::move(mend)) {}
    ui::Answer show(const ui::Message& message) override {
        shown.push_back(message);
        mend_();
        return ui::Answer::Retry;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::vector<ui::Message> shown;

private:
    std::function<void()> mend_;
};

TEST_F(IniFileTest, RetryReadsTheMendedFile) {
    write("[DataBase]\r\nServerType=SQLSERVER\r\n");
    MendingMessages mending([&] { write(kCanonical); });
    ui::install_messages(&mending);
    const std::string value = read("ServerName");
    ui::install_messages(&messages.service);
    EXPECT_EQ(value, "(local)");
    ASSERT_EQ(mending.shown.size(), 1u);
    EXPECT_EQ(mending.shown[0].buttons, ui::Buttons::AbortRetryIgnore);
}

TEST_F(IniFileTest, WriterReplacesTheKeyLine) {
    write(kCanonical);
    write_ini_value(path, "DataBase", "ServerName", "db-host");
    EXPECT_EQ(content(), "[DataBase]\r\nServerType=SQLSERVER\r\nDataBaseName=morvantis\r\nServerName=db-host\r\n");
    EXPECT_EQ(read("ServerName"), "db-host");
    EXPECT_EQ(read("ServerType"), "SQLSERVER");
}

TEST_F(IniFileTest, WriterEdgeCases) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        // No key in the section: the key line is appended at the end.
        {"[DataBase]\r\nServerType=SQLSERVER\r\n", "[DataBase]\r\nServerType=SQLSERVER\r\nServerName=v\r\n"},
        // No section: content unchanged, line ends made CR LF.
        {"[Other]\nA=1\n", "[Other]\r\nA=1\r\n"},
        // A key whose name merely contains the key name is replaced.
        {"[DataBase]\r\nOldServerName=x\r\nServerName=y\r\n", "[DataBase]\r\nServerName=v\r\nServerName=y\r\n"},
    };
    for (auto& c : cases) {
        write(c.before);
        write_ini_value(path, "DataBase", "ServerName", "v");
        EXPECT_EQ(content(), c.after) << c.before;
    }
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
    write(kCanonical);
    // The temporary file cannot be created (a folder stands in its way), as
    // if the write had died before the rename.
    std::filesystem::create_directory(folder.path() + "/xj.tmp");
    EXPECT_THROW(write_ini_value(path, "DataBase", "ServerName", "new"), std::runtime_error);
    EXPECT_EQ(content(), kCanonical);
    std::filesystem::remove(folder.path() + "/xj.tmp");

    // A stale temporary file from an earlier crash is simply replaced.
    { std::ofstream stale(folder.path() + "/xj.tmp"); stale << "garbage"; }
    write_ini_value(path, "DataBase", "ServerName", "new");
    EXPECT_EQ(read("ServerName"), "new");
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/xj.tmp"));

    EXPECT_THROW(write_ini_value(folder.path() + "/none.ini", "DataBase", "ServerName", "x"), std::runtime_error);
}

}  // namespace
