// What the program's windows need of each document kind: its window
// registered from its family, and the three print templates its window
// names (the document's, its query result's and its list's) beside the
// programs. The kind's data in the account set is document_kinds_test.cpp's;
// its menu entry and navigation spot are shell/menu_table_test.cpp's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/program_folder.h"
#include "kinds/document_kinds.h"
#include "orvexa/program_windows.h"
#include "printing/report_workbook.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

class DocumentKindWindowsTest : public WindowTest {};

TEST_P(DocumentKindWindowsTest, EveryKindHasItsWindowAndItsThreePrintTemplates) {
    orvexa::register_program_windows(*catalog);
    // The print templates stand in the program folder beside the programs.
    set_program_folder(std::filesystem::path(template_path()).parent_path().parent_path().string());
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        SCOPED_TRACE(kind.form);
        EXPECT_TRUE(catalog->has(kind.form));
        EXPECT_TRUE(printing::find_template(kind.print_template));
        EXPECT_TRUE(printing::find_template(std::string(kind.window.query_template)));
        EXPECT_TRUE(printing::find_template(std::string(kind.window.list_template)));
    }
    set_program_folder("");
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentKindWindowsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
