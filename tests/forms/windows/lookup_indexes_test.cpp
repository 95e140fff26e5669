// The lookups that run while an operator types or picks read through the
// template's indexes, as their callers write them, on every engine; and a
// table rebuilt from its layout rows keeps those indexes, so the lookups
// still find them afterwards.
#include <gtest/gtest.h>

#include "common/text.h"
#include "documents/trade/sale_price.h"
#include "documents/trade/windows/trade_history.h"
#include "forms/records/document_navigation.h"
#include "forms/forms_test_support.h"
#include "forms/goods_fill.h"
#include "metadata/gridoption.h"
#include "metadata/line_procedure.h"
#include "metadata/table_rebuild.h"

using namespace morvantis;
using namespace morvantis::forms;
using namespace morvantis::metadata;
using morvantis::metadata::GridOptionRow;
using morvantis::metadata::Layout;

namespace {

struct Lookup {
    std::string what;
    std::string sql;
    db::Params params;
    std::string index;  // the index its plan must name
    // The index gives the rows in the order asked for, so one step reads
    // the first: no sort of the matching rows.
    bool ordered = false;
};

// The lookup select of a header field (the pick list) and its completion of
// a typed code ("=?").
GridOptionRow lookup_row(db::Connection& c, const std::string& table, const std::string& column) {
    Layout layout = Layout::load(c, table);
    const GridOptionRow* row = layout.find_by_column(column);
    if (!row) throw std::runtime_error("no layout row " + table + "." + column);
    return *row;
}

std::vector<Lookup> typed_lookups(db::Connection& c) {
    using documents::TradeHistory;
    std::vector<Lookup> lookups;
    auto history = [&](const char* what, TradeHistory which, std::optional<std::string> partner, const char* index) {
        auto query = documents::trade_history_query(which, std::string("A100"), partner);
        lookups.push_back({what, query->sql, query->params, index});
    };
    history("cost", TradeHistory::Cost, std::nullopt, "ix_spdamx_xh_ck");
    history("goods purchases", TradeHistory::GoodsPurchases, std::nullopt, "ix_cgd2_xh_gysbm");
    history("supplier purchases", TradeHistory::SupplierPurchases, "G01", "ix_cgd2_xh_gysbm");
    history("goods receipts", TradeHistory::GoodsReceipts, std::nullopt, "ix_jcd2_xh_gysbm");
    history("supplier receipts", TradeHistory::SupplierReceipts, "G01", "ix_jcd2_xh_gysbm");
    history("goods issues", TradeHistory::GoodsIssues, std::nullopt, "ix_ccd2_xh_khbm");
    history("customer issues", TradeHistory::CustomerIssues, "K01", "ix_ccd2_xh_khbm");

    // The stock-out line's price from the customer's latest sale, as the
    // settings' source select gets its condition.
    std::string source = trim(c.scalar("select xsjgsql from setting where djmc=?", {"出仓单"}).text());
    lookups.push_back({"stock-out price", source + " where khbm=? and xh=? order by dh", {"K01", "A100"},
                       "ix_ccd2_xh_khbm"});
    lookups.push_back(
        {"price list", "select * from BJB where khbm=? and xh=? order by ID", {"K01", "A100"}, "ix_bjb_khbm_xh"});

    auto goods = goods_query(c, "addCCD2", "型号", {{"xh", typed_code("a100")}});
    lookups.push_back({"goods by code", goods->sql, goods->params, "ix_spda_xh"});
    auto partner = [&](const char* what, const char* table, const char* column, const char* index,
                       const char* pick_index) {
        GridOptionRow row = lookup_row(c, table, column);
        lookups.push_back({std::string(what) + " by code", trim(row.xzfieldname1) + "=?", {"X01"}, index});
        // The pick list opens on its first page.
        lookups.push_back({std::string(what) + " pick list", trim(row.xzfieldname) + " limit 201", {}, pick_index});
    };
    partner("customer", "CCD1", "khbm", "ix_khda_khbm", "ix_khda_lb_khbm");
    partner("supplier", "JCD1", "gysbm", "ix_gysda_gysbm", "ix_gysda_gysbm");
    partner("account", "JCD1", "ccode", "ix_km_code1_ccode", "ix_km_code1_ccode");
    lookups.push_back({"goods pick list", trim(lookup_row(c, "spdamx", "xh").xzfieldname) + " limit 201", {},
                       "ix_spda_pp_xh"});

    auto lines = generate_line_procedure(c, "addCCD2");
    lookups.push_back({"document lines", lines->sql, {"20240305001"}, "ix_ccd2_dh"});
    lookups.push_back({"document header", "select * from CCD1 where dh = ?", {"20240305001"}, "ix_ccd1_dh"});
    lookups.push_back({"previous document", "select max(dh) from CCD1 where dh < ?", {"20240305001"}, "ix_ccd1_dh"});
    lookups.push_back({"next document", "select min(dh) from CCD1 where dh > ?", {"20240305001"}, "ix_ccd1_dh"});

    // As the stock-out fill and the document arrows ask them; the arrows read
    // the first row in the index's order.
    lookups.push_back({"latest sale price", documents::latest_sale_select(source), {"K01", "A100"}, "ix_ccd2_xh_khbm"});
    for (bool previous : {true, false}) {
        auto neighbour = neighbour_document_query(c, "CCD1", "20240305001", previous);
        lookups.push_back({previous ? "document arrow back" : "document arrow forward", neighbour.sql,
                           neighbour.params, "ix_ccd1_dh", true});
    }
    return lookups;
}

// The engine's plan. The server is told to read a table whole only when
// nothing else serves, so that a usable index shows in the plan of a table
// of a few rows.
std::string plan_of(db::Connection& c, const Lookup& lookup) {
    const bool server = c.engine() == db::Engine::PostgreSql;
    if (server) c.execute("set enable_seqscan = off");
    std::string text;
    for (auto& row : c.query((server ? "explain " : "explain query plan ") + lookup.sql, lookup.params).rows)
        text += row.back().text() + "\n";
    return ascii_lower(text);
}

void expect_lookups_use_their_indexes(db::Connection& c) {
    for (auto& lookup : typed_lookups(c)) {
        std::string plan = plan_of(c, lookup);
        EXPECT_NE(plan.find(lookup.index), std::string::npos) << lookup.what << ": " << lookup.sql << "\n" << plan;
        // No whole-table read beside the index (the embedded engine says "SCAN t" without an index).
        if (c.engine() != db::Engine::Embedded) continue;
        if (lookup.ordered) {
            EXPECT_EQ(plan.find("temp b-tree"), std::string::npos) << lookup.what << ": " << plan;
        }
        for (auto& line : split(plan, '\n')) {
            if (line.find("scan ") == std::string::npos) continue;
            EXPECT_NE(line.find("using"), std::string::npos) << lookup.what << ": " << plan;
        }
    }
}

// Enough customers that the code's own index beats walking the pick list's.
class LookupIndexesTest : public morvantis::testing::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        connection->execute(
            "insert into khda (lb, khbm, khmc) with recursive n(i) as (select 1 union all select i + 1 from n "
            "where i < 300) select '门市', 'K' || i, '客户' from n");
    }
};

TEST_P(LookupIndexesTest, TypedLookupsReadThroughAnIndex) { expect_lookups_use_their_indexes(*connection); }

TEST_P(LookupIndexesTest, TableRebuiltFromItsLayoutKeepsTheLookupIndexes) {
    db::Connection& c = *connection;
    c.execute("insert into khda (lb, khbm, khmc) values ('门市', 'K01', '东方建材')");
    c.execute("insert into CCD2 (dh, xh, khbm, sl) values ('20240305001', 'A100', 'K01', 2)");
    const char* tables[] = {"CCD2", "JCD2", "cgd2", "khda", "gysda", "spda", "bjb"};
    for (const char* table : tables) {
        ASSERT_FALSE(Layout::load(c, table).empty()) << table;
        auto before = c.table_def(table)->indexes;
        ASSERT_FALSE(before.empty()) << table;
        EXPECT_TRUE(rebuild_table(c, c, table, RebuildData::Keep).empty()) << table;
        EXPECT_EQ(c.table_def(table)->indexes, before) << table;
    }
    EXPECT_EQ(c.scalar("select khbm from CCD2 where xh=? and khbm=?", {"A100", "K01"}).text(), "K01");
    EXPECT_EQ(c.scalar("select khmc from khda where khbm=?", {"K01"}).text(), "东方建材");
    // Emptied and made again, as the group rebuild does, the table keeps them too.
    auto before = c.table_def("CCD2")->indexes;
    rebuild_table(c, c, "CCD2", RebuildData::Empty);
    EXPECT_EQ(c.table_def("CCD2")->indexes, before);
    expect_lookups_use_their_indexes(c);
}

INSTANTIATE_TEST_SUITE_P(Engines, LookupIndexesTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
