// Indexes on every engine: made with their table, read back from the
// catalogue, made by the schema text, and present in every database made
// from the template, where the lookups of posting use them.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text.h"
#include "platform/db/sql_script.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;

namespace {

class EngineIndex : public morvantis::testing::EngineDatabaseTest {};

const TableDef kStock{"t_stock",
                      {{"ID", ColumnType::identity()},
                       {"xh", ColumnType::text(30)},
                       {"ck", ColumnType::text(40)},
                       {"dh", ColumnType::text(20)},
                       {"sl", ColumnType::decimal(20, 2)}},
                      {{"ix_t_stock_dh", {"dh"}, true}, {"t_stock_goods", {"xh", "ck"}, false}}};

TEST_P(EngineIndex, TableDefGivesBackTheIndexesTheTableWasMadeWith) {
    c().create_table(kStock);
    // An expression index has no place in a TableDef and is left out, as is
    // the identity's primary key.
    c().execute("create index t_stock_lower on t_stock (lower(xh))");
    auto def = c().table_def("T_STOCK");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->indexes, kStock.indexes);

    // The unique index compares as the column does: letter case and
    // trailing blanks ignored.
    c().execute("insert into t_stock (xh, dh) values (?, ?)", {"A", "J001"});
    EXPECT_THROW(c().execute("insert into t_stock (xh, dh) values (?, ?)", {"B", "j001 "}), DbError);
}

TEST_P(EngineIndex, SchemaTextMakesIndexesThroughTheEngine) {
    // Unnamed indexes on same-named columns of two tables: their derived
    // names differ, as the server's one namespace of names needs.
    run_script(c(),
               "create table h1 (dh varchar(20), rq date, ID identity);\n"
               "create table h2 (dh varchar(20), xh varchar(30), ID identity);\n"
               "create index on h1 (dh);\n"
               "create index on h2 (DH);\n"
               "create unique index h2_line on h2 (dh, xh);");
    EXPECT_EQ(c().table_def("h1")->indexes, (std::vector<IndexDef>{{"ix_h1_dh", {"dh"}, false}}));
    EXPECT_EQ(c().table_def("h2")->indexes,
              (std::vector<IndexDef>{{"h2_line", {"dh", "xh"}, true}, {"ix_h2_dh", {"dh"}, false}}));
    EXPECT_THROW(run_script(c(), "create index h1_day on h1 (substr(rq, 1, 7))"), DbError);
    EXPECT_THROW(run_script(c(), "create index on missing (dh)"), DbError);
}

// The text of the engine's plan for a query.
std::string plan_of(Connection& c, const std::string& sql, const Params& params) {
    std::string explain = "explain query plan ";
    if (c.engine() == Engine::PostgreSql) {
        // A table of a few rows is read whole otherwise.
        c.execute("set enable_seqscan = off");
        explain = "explain ";
    }
    std::string text;
    for (auto& row : c.query(explain + sql, params).rows)
        for (auto& field : row) text += field.text() + "\n";
    return text;
}

TEST_P(EngineIndex, TemplateAccountSetsHaveTheLookupIndexes) {
    auto account = test_server->connect(test_server->create_from_template());
    struct Expected {
        const char* table;
        std::vector<std::string> columns;
        bool unique = false;
    };
    // A document header's number is unique in its table.
    const Expected expected[] = {
        {"spdamx", {"xh", "ck"}},   {"sptz", {"xh", "ck"}},         {"spda", {"xh"}},
        {"spda", {"pp", "xh"}},     {"khda", {"khbm"}},             {"khda", {"lb", "khbm"}},
        {"gysda", {"gysbm"}},       {"km_code1", {"CCODE"}, true},  {"bjb", {"khbm", "xh"}},
        {"cgd1", {"dh"}, true},     {"cgd2", {"dh"}},               {"cgd2", {"xh", "gysbm"}},
        {"JCD1", {"dh"}, true},     {"JCD2", {"dh"}},               {"JCD2", {"xh", "gysbm"}},
        {"xsdj1", {"dh"}, true},    {"xsdj2", {"dh"}},              {"CCD1", {"dh"}, true},
        {"CCD2", {"dh"}},           {"CCD2", {"xh", "khbm"}},       {"maxdh", {"rq", "lb"}},
        {"jzpz1", {"j1"}},          {"jzpz2", {"j0"}},              {"gridoption", {"tablename"}},
        {"comparetable", {"tablename", "Ctablename"}},              {"setting", {"djmc"}},
    };
    for (auto& e : expected) {
        auto def = account->table_def(e.table);
        ASSERT_TRUE(def) << e.table;
        const std::string name = IndexDef::derived_name(e.table, e.columns);
        auto index = std::find_if(def->indexes.begin(), def->indexes.end(), [&](auto& i) { return i.name == name; });
        ASSERT_NE(index, def->indexes.end()) << name;
        EXPECT_EQ(index->unique, e.unique) << e.table;
        ASSERT_EQ(index->columns.size(), e.columns.size()) << e.table;
        for (std::size_t i = 0; i < e.columns.size(); ++i)
            EXPECT_TRUE(iequals(index->columns[i], e.columns[i])) << e.table << "." << index->columns[i];
    }
    // The lookups of posting, as it writes them, find their rows through them.
    EXPECT_NE(plan_of(*account, "select id, xysl from spdamx where xh=? and ck=? order by id", {"SP1", "总仓"})
                  .find("ix_spdamx_xh_ck"),
              std::string::npos);
    EXPECT_NE(plan_of(*account, "select * from JCD2 where dh=? order by ID", {"J000001"}).find("ix_jcd2_dh"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineIndex, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
