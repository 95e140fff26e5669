// A list's rows come in the order its select gives and, where it gives none
// or leaves rows tied, in the order they were entered, on every engine: the
// server, which returns rows in the order of their last write, too.
#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/db/key_order.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineDatabaseTest;

namespace {

class EngineKeyOrder : public EngineDatabaseTest {
protected:
    void SetUp() override {
        EngineDatabaseTest::SetUp();
        c().create_table({"kmlist",
                          {{"ID", ColumnType::identity()},
                           {"code", ColumnType::text(20)},
                           {"grp", ColumnType::text(10)},
                           {"je", ColumnType::decimal(20, 2)}}});
        for (auto [code, grp] : {std::pair{"101", "B"}, {"102", "A"}, {"113", "B"}, {"123", "A"}, {"202", "B"}})
            c().execute("insert into kmlist (code, grp) values (?, ?)", {code, grp});
        // Written again after they were entered: the server now finds them last.
        c().execute("update kmlist set je = 1 where code in ('101', '113')");
    }
    std::vector<std::string> first_column(const std::string& sql) {
        std::vector<std::string> texts;
        for (auto& row : c().query(sql).rows) texts.push_back(trim(row.at(0).text()));
        return texts;
    }
};

struct OrderCase {
    const char* select;
    std::vector<std::string> rows;  // the first column, in order
};

TEST_P(EngineKeyOrder, RowsComeInTheOrderGivenThenInTheOrderTheyWereEntered) {
    const OrderCase cases[] = {
        {"select code from kmlist", {"101", "102", "113", "123", "202"}},
        {"select code as 科目代码 from KMLIST where grp = 'B';", {"101", "113", "202"}},
        {"select code from kmlist where code like '1%'", {"101", "102", "113", "123"}},
        // Tied rows of the given order in the order they were entered.
        {"select code from kmlist order by grp", {"102", "123", "101", "113", "202"}},
        {"select code from kmlist order by grp desc, ID", {"101", "113", "202", "102", "123"}},
        // Each value of a distinct list where it first stands.
        {"select distinct grp from kmlist", {"B", "A"}},
        {"select distinct grp from kmlist where code <> '101'", {"A", "B"}},
        // Groups in the order of what they are grouped by.
        {"select grp, count(*) from kmlist group by grp", {"A", "B"}},
        // A select standing in for the table under its name.
        {"select code, ID from (select ID, code, grp from kmlist) as kmlist where grp = 'B'", {"101", "113", "202"}},
        // No table: as written.
        {"select 'y' as v union all select 'x'", {"y", "x"}},
    };
    for (const OrderCase& k : cases) {
        SCOPED_TRACE(k.select);
        auto ordered = key_ordered_select(c(), k.select);
        ASSERT_TRUE(ordered);
        EXPECT_EQ(first_column(*ordered), k.rows);
        // Ordering it again changes nothing.
        EXPECT_EQ(key_ordered_select(c(), *ordered), ordered);
    }
}

TEST_P(EngineKeyOrder, ASelectWithoutAKeyToOrderByIsLeftAsItStands) {
    c().create_table({"notes", {{"txt", ColumnType::text(10)}}});
    for (const char* select : {"select a.code from kmlist a, kmlist b where a.ID = b.ID", "select txt from notes",
                               "select code from kmlist union select txt from notes"}) {
        SCOPED_TRACE(select);
        EXPECT_FALSE(key_ordered_select(c(), select));
        EXPECT_EQ(in_key_order(c(), select), select);
    }
    // What orders itself stays so.
    EXPECT_EQ(in_key_order(c(), "select txt from notes order by txt"), "select txt from notes order by txt");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineKeyOrder, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
