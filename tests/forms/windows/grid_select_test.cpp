#include <gtest/gtest.h>

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "metadata/grid_select.h"
#include "forms/list_source.h"
#include "session/login_context.h"
#include "forms/goods_fill.h"
#include "metadata/gridoption.h"
#include "metadata/line_procedure.h"
#include "rules/formula.h"
#include "metadata/table_rebuild.h"
#include "forms/layout_check.h"
#include "metadata/type_mapper.h"
#include "forms/forms_test_support.h"

using namespace morvantis;
using namespace morvantis::forms;
using namespace morvantis::metadata;
using morvantis::testing::add_field_rows;
using morvantis::testing::FieldRow;
using morvantis::testing::FormsTest;

namespace {

TEST(FieldMetadata, ClassesAndShowModulePositions) {
    struct Case {
        const char* fieldtype;
        const char* show_module;  // nullptr: NULL
        FieldClass cls;
        bool in_select;
        bool footer;
    };
    const Case cases[] = {
        {"NUMERIC(18,2)", "20", FieldClass::Number, true, true},
        {" NUMERIC(18,2) ", "01", FieldClass::Number, true, false},
        {"NUMERIC(18,2)", "2", FieldClass::Number, false, true},
        {"NUMERIC(18,2)", nullptr, FieldClass::Number, false, false},
        {"numeric(18,2)", "20", FieldClass::Other, true, false},  // lower case: class "other"
        {"DATETIME", nullptr, FieldClass::Date, true, false},
        {"VARCHAR(20)", "2", FieldClass::Text, true, false},
        {"int", nullptr, FieldClass::Other, true, false},
    };
    for (auto& c : cases) {
        GridOptionRow row;
        row.fieldtype = c.fieldtype;
        if (c.show_module) row.show_module = c.show_module;
        SCOPED_TRACE(std::string(c.fieldtype) + "/" + (c.show_module ? c.show_module : "NULL"));
        EXPECT_EQ(row.field_class(), c.cls);
        EXPECT_EQ(row.in_select_list(), c.in_select);
        EXPECT_EQ(row.has_footer_total(), c.footer);
    }
    GridOptionRow pull;
    pull.xz = "#cgd";
    EXPECT_TRUE(pull.is_pull_field());
    EXPECT_FALSE(pull.has_lookup_button());
    GridOptionRow blank_lookup;
    blank_lookup.xz = "";
    EXPECT_TRUE(blank_lookup.has_lookup_button());
    EXPECT_FALSE(GridOptionRow().has_lookup_button());
}

TEST(FieldMetadata, TypeMapperReadsTheSpellingsOfTheRows) {
    EXPECT_EQ(map_field_type("VARCHAR(20)"), db::ColumnType::text(20));
    EXPECT_EQ(map_field_type("VarChar(100)"), db::ColumnType::text(100));
    EXPECT_EQ(map_field_type("NUMERIC(20,2)"), db::ColumnType::decimal(20, 2));
    EXPECT_EQ(map_field_type("nvarchar (20)"), db::ColumnType::text(20));
    EXPECT_EQ(map_field_type("DATETIME"), db::ColumnType::date());
    EXPECT_EQ(map_field_type("int"), db::ColumnType::integer());
    EXPECT_EQ(map_field_type("bit"), db::ColumnType::integer());
    EXPECT_FALSE(map_field_type("blob"));
    EXPECT_FALSE(map_field_type(""));
    EXPECT_FALSE(map_field_type("identity"));
}

using GridSelectTest = FormsTest;

TEST_P(GridSelectTest, TemplateRowSetsKeepTheRulesTheirReadersRelyOn) {
    auto problems = check_layouts(*connection);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;

    // A broken row set shows each kind of fault.
    connection->execute("create table brk (ID integer primary key, a varchar(10), b varchar(10))");
    add_field_rows(*connection, "brk",
                   {{1, "甲", "a", "VARCHAR(10)"},
                    {3, "甲", "b", "VARCHAR(10)"},        // gap in the numbering, caption twice
                    {4, "丙", "c", "VARCHAR(10)", false},  // not a column
                    {5, "丁", "b", "BLOB(3)"},             // unknown type, shown after a hidden row
                    });
    problems = check_layouts(*connection);
    auto mentions = [&](const std::string& text) {
        for (auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("序号应为2"));
    EXPECT_TRUE(mentions("显示名称重复: 甲"));
    EXPECT_TRUE(mentions("字段c不是表brk的列"));
    EXPECT_TRUE(mentions("类型无法识别: BLOB(3)"));
    EXPECT_TRUE(mentions("排在隐藏行之后"));
}

// A lookup text whose rows the engines would return in an order of their own
// (no order of its own and no table key to take) is caught; one a key or
// its own order puts in order passes, a typed-text base as completed.
TEST_P(GridSelectTest, LookupTextsWithoutADefinedRowOrderAreCaught) {
    connection->execute("create table lkp (ID integer primary key, a varchar(10), b varchar(10), c varchar(10))");
    add_field_rows(*connection, "lkp",
                   {{1, "甲", "a", "VARCHAR(10)"}, {2, "乙", "b", "VARCHAR(10)"}, {3, "丙", "c", "VARCHAR(10)"}});
    const std::string join = "select x.CKMC from ckda x, ckda y where x.ID = y.ID";
    connection->execute("update gridoption set xzfieldname = ?, xzfieldname1 = ? where tablename = 'lkp' and xh = 1",
                        {join, "select x.CKMC from ckda x, ckda y where x.CKMC"});
    connection->execute("update gridoption set xzfieldname = ?, xzfieldname1 = ? where tablename = 'lkp' and xh = 2",
                        {join + " order by x.CKMC", "select CKMC from ckda where CKMC"});
    auto problems = check_layouts(*connection);
    std::vector<std::string> unordered;
    for (auto& p : problems)
        if (p.find("没有确定的行顺序") != std::string::npos) unordered.push_back(p);
    EXPECT_EQ(unordered,
              (std::vector<std::string>{"gridoption(lkp): 字段a的查找语句没有确定的行顺序: " + join,
                                        "gridoption(lkp): 字段a的查找语句没有确定的行顺序: select x.CKMC from ckda x, "
                                        "ckda y where x.CKMC LIKE ?"}));
}

// A lookup's columns fill its field and the fields after it: a partner
// lookup whose class lands on an account field (looked up by its own typed
// code in the chart) is caught, as is one with more columns than fields; a
// region the partner brings into a region field that has only a list of
// its own passes.
TEST_P(GridSelectTest, LookupColumnsThatRunIntoAnotherKeyOrPastTheLastFieldAreCaught) {
    connection->execute("create table spn (ID integer primary key, a varchar(10), b varchar(10), c varchar(10), "
                        "d varchar(10), e varchar(10))");
    add_field_rows(*connection, "spn",
                   {{1, "客户编码", "a", "VARCHAR(10)"},
                    {2, "客户名称", "b", "VARCHAR(10)"},
                    {3, "地区", "c", "VARCHAR(10)"},
                    {4, "科目代码", "d", "VARCHAR(10)"},
                    {5, "科目名称", "e", "VARCHAR(10)"}});
    auto lookup = [&](const char* field, const char* xz, const std::string& list, const std::string& typed) {
        connection->execute("update gridoption set xz = ?, xzfieldname = ?, xzfieldname1 = ? "
                            "where tablename = 'spn' and fieldname = ?",
                            {std::string(xz), list, typed, std::string(field)});
    };
    const std::string partner = "select khbm as 客户编码,khmc as 客户名称,dq as 地区,lb as 客户类别 from khda";
    lookup("a", "khda", partner + " order by khbm", partner + " where khbm");
    lookup("c", "dq", "select MC as 地区 from dq order by MC", "");
    lookup("d", "km_code1", "select CCODE as 科目代码,ccode_name as 科目名称,x1 as 借方 from km_code1 order by CCODE",
           "select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE");
    std::vector<std::string> spans;
    for (auto& p : check_layouts(*connection))
        if (p.rfind("gridoption(spn)", 0) == 0) spans.push_back(p);
    EXPECT_EQ(spans, (std::vector<std::string>{
                         "gridoption(spn): 字段a的查找语句把客户类别填入字段d,该字段由它自己的查找填入: " + partner +
                             " order by khbm",
                         "gridoption(spn): 字段a的查找语句把客户类别填入字段d,该字段由它自己的查找填入: " + partner +
                             " where khbm",
                         "gridoption(spn): 字段d的查找语句有3列,多于它及其后的字段: select CCODE as 科目代码,"
                         "ccode_name as 科目名称,x1 as 借方 from km_code1 order by CCODE"}));
}

// The internal stock documents' row sets and the contracts their windows,
// postings and vouchers rely on beyond the general rules above.
struct InternalKind {
    const char* header;
    const char* lines;
    const char* layout;
    std::vector<std::string> warehouses;             // header captions of the warehouses
    std::vector<std::pair<int, std::string>> totals;  // "#NN" of the lines: header field and caption
};

const InternalKind kInternalKinds[] = {
    {"PSD1", "PSD2", "addPSD2", {"仓库"}, {{4, "总数量"}, {5, "总金额"}}},
    {"ZZD1", "ZZD2", "addZZD2", {"仓库"}, {{12, "总金额"}}},
    {"CFD1", "CFD2", "addCFD2", {"仓库"}, {}},  // the save spreads the header amount over the lines
    {"dbd1", "dbd2", "adddbd2", {"调出库", "调入库"}, {{5, "总数量"}, {6, "总金额"}}},
};

const std::vector<std::string> kGoodsColumns = {"xh", "pp", "gg", "sh", "jb", "dw"};
const std::vector<std::string> kLineCaptions = {"型号", "品牌", "规格", "色号", "等级", "单位", "数量", "单价", "金额"};

// Every formula of a row: "#NN" names a shown number field of the header,
// "AA?BBoCC" numbers fields of `record`.
void expect_formulas_fit(const Layout& rows, const Layout& header, const Layout& record) {
    for (auto& row : rows.rows()) {
        for (auto* text : {&row.calc, &row.calc1, &row.calc2}) {
            std::string formula = trim(*text);
            if (formula.empty()) continue;
            SCOPED_TRACE(rows.table() + "." + row.caption() + " " + formula);
            if (auto total = rules::parse_column_total(formula)) {
                auto* target = header.slot(*total - 1);
                ASSERT_NE(target, nullptr);
                EXPECT_EQ(target->field_class(), FieldClass::Number);
                continue;
            }
            auto two = rules::parse_two_operand(formula);
            ASSERT_TRUE(two);
            for (int field : {two->target, two->first, two->second}) {
                auto* operand = record.slot(field - 1);
                ASSERT_NE(operand, nullptr) << field;
                EXPECT_EQ(operand->field_class(), FieldClass::Number) << field;
            }
        }
    }
}

TEST_P(GridSelectTest, InternalKindRowSetsKeepTheirContracts) {
    auto& c = *connection;
    c.execute("insert into spdamx (ck, xh, pp, GG, SH, JB, DW, xysl, xydj, xyje) "
              "values ('总仓', 'A1', '恒远', '大号', 'S1', '优', '件', 10, 2.5, 25)");
    for (auto& kind : kInternalKinds) {
        SCOPED_TRACE(kind.header);
        Layout header = Layout::load(c, kind.header);
        Layout lines = Layout::load(c, kind.lines);
        Layout layout = Layout::load(c, kind.layout);
        ASSERT_FALSE(header.empty());
        ASSERT_TRUE(layout.is_line_layout());
        // Identity ID (posting order, source line) and the number's index:
        // unique in the header, the lines read by it.
        for (auto* table : {kind.header, kind.lines}) {
            auto def = c.table_def(table);
            ASSERT_TRUE(def && def->column("ID")) << table;
            ASSERT_EQ(def->indexes.size(), 1u) << table;
            EXPECT_EQ(def->indexes[0].columns, std::vector<std::string>{"dh"}) << table;
            EXPECT_EQ(def->indexes[0].unique, table == kind.header) << table;
        }
        for (auto& caption : std::vector<std::string>{"单号", "入帐状态"})
            EXPECT_TRUE(header.find_by_caption(caption)) << caption;
        EXPECT_EQ(header.slot(0)->column(), "dh");
        EXPECT_EQ(header.find_by_caption("入帐状态")->mr_data, "未入帐");

        // The goods columns first, in the order posting reads them, then the
        // quantity, price and amount, in the lines table and the grid alike.
        for (auto* rows : {&lines, &layout}) {
            for (std::size_t i = 0; i < kLineCaptions.size(); ++i) {
                ASSERT_NE(rows->slot(static_cast<int>(i)), nullptr);
                EXPECT_EQ(rows->slot(static_cast<int>(i))->caption(), kLineCaptions[i]) << rows->table();
                if (i < kGoodsColumns.size()) {
                    EXPECT_TRUE(iequals(rows->slot(static_cast<int>(i))->column(), kGoodsColumns[i]));
                }
            }
        }
        auto posting_read = c.query(build_grid_select(c, kind.lines, SelectMode::Shown) + " where dh=?", {"x"});
        ASSERT_GE(posting_read.columns.size(), kLineCaptions.size());
        for (std::size_t i = 0; i < kLineCaptions.size(); ++i)
            EXPECT_EQ(posting_read.columns[i].name, kLineCaptions[i]);
        auto procedure = generate_line_procedure(c, kind.layout);
        ASSERT_TRUE(procedure);
        EXPECT_EQ(std::vector<std::string>(procedure->captions.begin(), procedure->captions.begin() + 9),
                  kLineCaptions);
        c.query(procedure->sql, {"x"});

        // Every header field the lines carry is copied by column name: the
        // number, the date, the warehouses and the state reach the lines.
        for (auto& caption : kind.warehouses) {
            auto* field = header.find_by_caption(caption);
            ASSERT_NE(field, nullptr) << caption;
            EXPECT_TRUE(field->appnull) << caption;
            EXPECT_TRUE(lines.find_by_column(field->column())) << caption;
        }
        for (auto* column : {"dh", "rq", "rzzt"}) EXPECT_TRUE(lines.find_by_column(column)) << column;

        // The header totals of the save and of the grid.
        std::vector<std::pair<int, std::string>> totals;
        for (auto& row : lines.rows())
            if (auto n = rules::parse_column_total(trim(row.calc)))
                totals.emplace_back(*n, header.slot(*n - 1) ? header.slot(*n - 1)->caption() : "?");
        EXPECT_EQ(totals, kind.totals);
        expect_formulas_fit(lines, header, lines);
        expect_formulas_fit(layout, header, layout);
        expect_formulas_fit(header, header, header);

        // The goods query reads the warehouse's stock in the line's order:
        // the goods columns, the quantity left alone, the cost as the price.
        auto goods = goods_query(c, kind.layout, "型号", {{"xh", "A1"}, {"ck", "总仓"}});
        ASSERT_TRUE(goods);
        auto found = c.query(goods->sql, goods->params);
        ASSERT_EQ(found.rows.size(), 1u);
        ASSERT_EQ(found.columns.size(), 8u);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < 6; ++i) texts.push_back(found.rows[0][i].text());
        EXPECT_EQ(texts, (std::vector<std::string>{"A1", "恒远", "大号", "S1", "优", "件"}));
        EXPECT_TRUE(found.rows[0][6].is_null());
        EXPECT_EQ(found.rows[0][7].decimal(), Decimal::from("2.5"));
        auto elsewhere = goods_query(c, kind.layout, "型号", {{"xh", "A1"}, {"ck", "分仓"}});
        ASSERT_TRUE(elsewhere);
        EXPECT_TRUE(c.query(elsewhere->sql, elsewhere->params).rows.empty());
    }

    // The product of the assembly and the split, from header slot 4 on.
    const std::vector<std::string> product = {"ZZXH", "zzpp", "zzsh", "zzjb", "zzgg", "ZZDw", "DWCB", "ZZSL", "ZJE"};
    for (auto* table : {"ZZD1", "CFD1"}) {
        Layout header = Layout::load(c, table);
        for (std::size_t i = 0; i < product.size(); ++i)
            EXPECT_EQ(header.slot(static_cast<int>(3 + i))->column(), product[i]) << table;
        EXPECT_EQ(header.find_by_caption("总金额")->column(), "ZJE") << table;
    }
    // The split's product lookup, restricted to the header's warehouse,
    // fills the product's fields through its unit cost.
    const Layout split_header = Layout::load(c, "CFD1");
    auto stock = c.query(trim(split_header.slot(3)->xzfieldname) + " where ck=?", {"总仓"});
    ASSERT_EQ(stock.rows.size(), 1u);
    ASSERT_EQ(stock.columns.size(), 7u);
    EXPECT_EQ(stock.rows[0][0].text(), "A1");
    EXPECT_EQ(stock.rows[0][2].text(), "S1");   // 色号 into zzsh
    EXPECT_EQ(stock.rows[0][4].text(), "大号");  // 规格 into zzgg
    EXPECT_EQ(stock.rows[0][6].decimal(), Decimal::from("2.5"));
    // The assembly's product comes from the goods master.
    const Layout assembly_header = Layout::load(c, "ZZD1");
    c.query(trim(assembly_header.slot(3)->xzfieldname));

    // The cost adjustment list: the adjustment amount in column 11 of both
    // selects, the computed columns read-only, the stock lookup filling the
    // warehouse, goods, quantity and old cost.
    Layout cbtz = Layout::load(c, "CBTZ");
    for (auto mode : {SelectMode::Shown, SelectMode::All}) {
        auto list = c.query(build_grid_select(c, "CBTZ", mode) + " order by ck,pp,xh");
        ASSERT_GE(list.columns.size(), 11u);
        EXPECT_EQ(list.columns[10].name, "调整金额");
    }
    EXPECT_EQ(cbtz.column_for_caption("调整金额"), "tzje");
    for (auto* caption : {"调整金额", "单价差额", "入帐状态"}) EXPECT_TRUE(cbtz.find_by_caption(caption)->appreadonly);
    EXPECT_EQ(cbtz.find_by_caption("入帐状态")->mr_data, "未入帐");
    for (auto& row : cbtz.rows()) EXPECT_FALSE(row.has_footer_total()) << row.caption();
    expect_formulas_fit(cbtz, cbtz, cbtz);
    auto picked = c.query(trim(cbtz.slot(0)->xzfieldname));
    ASSERT_EQ(picked.rows.size(), 1u);
    const std::vector<std::string> filled = {"ck", "pp", "xh", "gg", "sh", "jb", "dw", "xysl", "ydj"};
    ASSERT_EQ(picked.columns.size(), filled.size());
    for (std::size_t i = 0; i < filled.size(); ++i)
        EXPECT_EQ(cbtz.slot(static_cast<int>(i))->column(), filled[i]);
    EXPECT_EQ(picked.rows[0][8].decimal(), Decimal::from("2.5"));

    // The kinds' settings rows and rights, each kind with its print right.
    for (auto* kind : {"破损单", "组装单", "拆分单", "调拨单"})
        EXPECT_EQ(c.scalar("select count(*) from setting where djmc=?", {kind}).integer(), 1) << kind;
    for (auto* kind : {"破损单", "组装单", "拆分单", "调拨单", "成本调整"}) {
        EXPECT_EQ(c.scalar("select count(*) from qxsz where x1=? and x2 is null", {kind}).integer(), 1) << kind;
        EXPECT_EQ(c.scalar("select count(*) from qxsz where x1=? and x2=?", {kind, std::string(kind) + "打印"})
                      .integer(),
                  1)
            << kind;
    }
}

TEST_P(GridSelectTest, SelectListsNameEveryColumnByItsCaption) {
    add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
    rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
    connection->execute("insert into lsda (bm, mc, sl, je, dj, rq) values ('01', 'A', 1.5, 10, 2.125, '2024-01-02')");

    auto shown = connection->query(build_grid_select(*connection, "lsda ", SelectMode::Shown));
    std::vector<std::string> names;
    for (auto& c : shown.columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"编码", "名称/规格", "数量", "单价"}));
    ASSERT_EQ(shown.rows.size(), 1u);
    EXPECT_EQ(shown.rows[0][2].decimal(), Decimal::from("1.5"));

    auto all = connection->query(build_grid_select(*connection, "LSDA", select_mode_of("2")) + " where bm=?", {"01"});
    names.clear();
    for (auto& c : all.columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"编码", "名称/规格", "数量", "单价", "日期"}));
    EXPECT_EQ(all.rows.at(0)[4].text(), "2024-01-02");

    // The layout's caption-to-column map and header slots come from the same rows.
    Layout layout = Layout::load(*connection, "lsda ");
    EXPECT_EQ(layout.column_for_caption(" 数量 "), "sl");
    ASSERT_NE(layout.slot(3), nullptr);
    EXPECT_EQ(layout.slot(3)->caption(), "金额");
    EXPECT_EQ(layout.slot(5), nullptr);
}

TEST_P(GridSelectTest, UnusableSelectListsGiveAClearMessage) {
    add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
    // No table behind the rows yet.
    EXPECT_THROW(build_grid_select(*connection, "lsda", SelectMode::Shown), FormsError);
    rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
    // No rows at all, and only excluded rows.
    EXPECT_THROW(build_grid_select(*connection, "nothing", SelectMode::All), FormsError);
    add_field_rows(*connection, "jeonly", {{1, "金额", "je", "NUMERIC(18,2)", true, "2"}});
    connection->execute("create table jeonly (ID integer primary key, je numeric(18,2))");
    try {
        build_grid_select(*connection, "jeonly", SelectMode::All);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_NE(std::string(e.what()).find("没有可显示的字段"), std::string::npos);
    }
    // A field row naming a column the table lacks.
    add_field_rows(*connection, "lsda", {{7, "备注", "bz", "VARCHAR(10)"}});
    EXPECT_THROW(build_grid_select(*connection, "lsda", SelectMode::Shown), FormsError);
}

TEST_P(GridSelectTest, FooterTotalsSumTheWholeFilteredTable) {
    add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
    rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
    for (auto& [bm, sl, je] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"01", "1.10", "2.67"}, {"02", "2.20", "0.01"}, {"01", "0.01", "1"}})
        connection->execute("insert into lsda (bm, sl, je) values (?, ?, ?)",
                            {bm, Decimal::from(sl), Decimal::from(je)});

    auto totals = gridoption_totals(*connection, "lsda", false, {}, true, 10);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].caption, "数量");
    EXPECT_EQ(totals[0].text, "3.31");
    EXPECT_EQ(totals[1].caption, "金额");
    EXPECT_EQ(totals[1].text, "3.68");

    totals = gridoption_totals(*connection, "lsda", false, {" where bm=?", {"01"}}, true, 10);
    EXPECT_EQ(totals[0].text, "1.11");
    // An empty list or one at its end: "0.00" without a sum.
    totals = gridoption_totals(*connection, "lsda", false, {" where no_such_column=1", {}}, false, 10);
    EXPECT_EQ(totals[0].text, "0.00");
    EXPECT_EQ(totals[1].text, "0.00");
    // The walk takes one row per grid column: three columns reach the quantity only.
    EXPECT_EQ(gridoption_totals(*connection, "lsda", false, {}, true, 3).size(), 1u);
}

TEST(FieldMetadata, SqlLiteralsFollowTheServerType) {
    struct Case {
        const char* server_type;
        const char* sql_true;
        const char* sql_false;
    };
    for (auto c : {Case{"SQLSERVER", "1", "0"}, Case{"ACCESS", "true", "false"}, Case{"sqlserver", "x", "y"}}) {
        session::LoginContext context;
        context.server_type = c.server_type;
        context.sql_true = "x";
        context.sql_false = "y";
        refresh_sql_literals(context);
        EXPECT_EQ(context.sql_true, c.sql_true) << c.server_type;
        EXPECT_EQ(context.sql_false, c.sql_false) << c.server_type;
    }
}

TEST(FooterTotals, StatisticsColumnsAfterTheKeys) {
    ColumnTexts grid;
    grid.captions = {"仓库", "品牌", "数量", "金额", "成本"};
    grid.rows = {{"A", "X", "1", "0", "2.5"}, {"B", "Y", "2", "0.00", "1.005"}};
    auto totals = grid_column_totals(grid, 2);
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0].caption, "数量");
    EXPECT_EQ(totals[0].text, "3.00");
    EXPECT_EQ(totals[1].text, "0");
    EXPECT_EQ(totals[2].text, "3.51");
}

INSTANTIATE_TEST_SUITE_P(Engines, GridSelectTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
