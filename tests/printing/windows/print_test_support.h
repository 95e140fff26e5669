#pragma once
// The prints' tests: an account set made from the template and a program
// folder of the test's own holding a stand-in for the template, where the
// print finds it and writes report.xlsx; workbooks are recorded, the
// output and the messages too, so nothing opens and nothing blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/program_folder.h"
#include "platform/db/connection.h"
#include "platform/excel/recording_workbook.h"
#include "platform/excel/xlsx_workbook.h"
#include "platform/ui/messages.h"
#include "printing/print_output.h"
#include "printing/report_workbook.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

// A recorded sheet's cells by their address ("A1").
inline std::map<std::string, excel::CellValue> by_address(const excel::RecordingSheet& sheet) {
    std::map<std::string, excel::CellValue> out;
    for (auto& [cell, value] : sheet.cells) out[excel::cell_address(cell)] = value;
    return out;
}

// The four edges of a range drawn as a continuous line.
inline std::vector<excel::RecordedBorder> frame(const std::string& range) {
    auto r = *excel::parse_range(range);
    using excel::Edge;
    using excel::LineStyle;
    return {{r, Edge::Left, LineStyle::Continuous},
            {r, Edge::Right, LineStyle::Continuous},
            {r, Edge::Top, LineStyle::Continuous},
            {r, Edge::Bottom, LineStyle::Continuous}};
}

// The build's program folder, where the build installs the print templates.
inline std::filesystem::path built_program_folder() {
    return std::filesystem::path(template_path()).parent_path().parent_path();
}

// Each named template is found in the build's program folder and opens as a
// workbook whose active sheet is "sheet1".
inline void expect_templates_installed(std::initializer_list<const char*> names) {
    set_program_folder(built_program_folder().string());
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto path = printing::find_template(std::string(name) + ".xls");
        ASSERT_TRUE(path);
        excel::XlsxApplication app;
        auto& book = app.open_workbook(*path);
        ASSERT_NE(book.sheet("sheet1"), nullptr);
        EXPECT_EQ(book.active_sheet().name(), "sheet1");
    }
    set_program_folder("");
}

// Any fixture made a print fixture: the program folder is the test's own,
// holding a stand-in for each template the test prints through, and the
// workbooks and the output are recorded.
template <class Base>
class RecordedPrintFixture : public Base {
protected:
    // The template files the prints look for in the program folder.
    virtual std::vector<std::string> stub_templates() const = 0;

    void SetUp() override {
        Base::SetUp();
        set_program_folder(folder.path());
        for (const std::string& name : stub_templates()) std::ofstream(in_folder(name)) << "template";
    }
    void TearDown() override {
        set_program_folder("");
        Base::TearDown();
    }
    std::string in_folder(const std::string& name) const {
        return (std::filesystem::path(folder.path()) / name).string();
    }
    // Some cell of the last printout's sheet1 holds exactly this text.
    bool cell_holds(const std::string& text) {
        for (const auto& [cell, value] : workbooks.sheet1().cell_texts())
            if (value == text) return true;
        return false;
    }

    TempFolder folder;
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;
};

// The print operations' own tests: one template and a connection of their own.
class PrintTest : public RecordedPrintFixture<AccountSetTest> {
protected:
    // The template the print looks for, in the program folder.
    virtual std::string template_file() const = 0;
    std::vector<std::string> stub_templates() const override { return {template_file()}; }

    // A failed print: the one message, no output.
    void expect_print_error() {
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, "打印时打开Miscrsot Excel错误。");
        EXPECT_EQ(messages->shown[0].title, "软件信息");
        EXPECT_EQ(messages->shown[0].icon, ui::Icon::None);
        EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::Ok);
        EXPECT_TRUE(output->requests.empty());
    }

    ui::ScopedScriptedMessages messages;
};

}  // namespace morvantis::testing
