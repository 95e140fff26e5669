// On the server the tables a posting rewrites (every posting kind's header
// and lines, the stock balances) keep room on their pages for the rows' new
// versions, once asked; asking again changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text.h"
#include "documents/posting/posted_tables.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class PostedTablesTest : public AccountSetTest {
protected:
    // The storage setting and the catalogue row's version of each table.
    std::vector<std::string> storage_of(const std::vector<std::string>& tables) {
        std::vector<std::string> found;
        for (const std::string& table : tables) {
            auto rows = c().query("select coalesce(array_to_string(reloptions, ','), '') || ' ' || xmin::text "
                                  "from pg_class where relname = ? and relkind = 'r'",
                                  {ascii_lower(table)});
            found.push_back(rows.rows.empty() ? table + " missing" : table + " " + rows.rows[0][0].text());
        }
        return found;
    }
};

TEST_P(PostedTablesTest, TheTablesAPostingRewritesKeepRoomOnTheirPages) {
    const std::vector<std::string> tables = documents::tables_rewritten_by_posting();
    for (const char* expected : {"CCD1", "CCD2", "JCD2", "spdamx"})
        EXPECT_NE(std::find(tables.begin(), tables.end(), expected), tables.end()) << expected;
    EXPECT_EQ(std::find(tables.begin(), tables.end(), "sptz"), tables.end()) << "the ledger only grows";
    if (GetParam() != "postgresql") GTEST_SKIP() << "the embedded engine keeps no room";

    documents::keep_room_in_posted_tables(c());
    const std::vector<std::string> kept = storage_of(tables);
    for (const std::string& table : kept) EXPECT_NE(table.find(" fillfactor=50 "), std::string::npos) << table;
    documents::keep_room_in_posted_tables(c());
    EXPECT_EQ(storage_of(tables), kept) << "asked again, the tables are left alone";
    EXPECT_EQ(storage_of({"sptz"}).front().find("fillfactor"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostedTablesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
