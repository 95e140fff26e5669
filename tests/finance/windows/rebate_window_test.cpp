// The rebate window: its opening, the query panel's flat rows and the sums
// it writes, the compute and totals buttons around their services, and the
// totals window with its footer and print.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <algorithm>

#include "finance/rebates/windows/rebate_management_window.h"
#include "finance/rebates/rebate_query.h"
#include "finance/rebates/windows/rebate_totals_window.h"
#include "forms/records/filter_condition.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_action.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace finance::rebates;
using Texts = std::vector<std::string>;

class RebateWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
    }
    // A row of the supplier result: region, name, brand, amount, rebate.
    void result_row(const char* table, const char* dq, const char* name, const char* pp, const char* amount,
                    const char* rebate) {
        c().execute(std::string("insert into ") + table + " values (?, ?, ?, ?, ?, ?, ?, ?)",
                    {std::string(dq), std::string(name), std::string(pp), std::string(""), Decimal::from(amount),
                     Decimal(0), Decimal::from(rebate), std::string("")});
    }
    // A: 华东 甲 PA 100/1, B: 华南 甲 PB 200/2, C: 华东 乙 PA 400/4, D: 华北 乙 PB 800/8.
    void four_supplier_rows() {
        result_row("gysfl", "华东", "甲", "PA", "100", "1");
        result_row("gysfl", "华南", "甲", "PB", "200", "2");
        result_row("gysfl", "华东", "乙", "PA", "400", "4");
        result_row("gysfl", "华北", "乙", "PB", "800", "8");
    }
    RebateManagementWindow& open_window() {
        EXPECT_TRUE(catalog->run_function("返利管理", kRebateManagementWindow));
        auto* window = dynamic_cast<RebateManagementWindow*>(catalog->registry().find(kRebateManagementWindow));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The panel's rows as the operator leaves them: field, operator, value
    // per row (nullptr: untouched), then the three joiners.
    struct Row {
        const char *field, *op, *value;
    };
    static void fill(forms::FilterPanel& f, const std::vector<Row>& rows, const Texts& joiners) {
        for (std::size_t k = 0; k < rows.size(); ++k) {
            f.Combo1[k]->setCurrentText(QString::fromUtf8(rows[k].field));
            f.Combo2[k]->setCurrentText(QString::fromUtf8(rows[k].op));
            f.Text1[k]->setText(QString::fromUtf8(rows[k].value));
        }
        for (std::size_t k = 0; k < joiners.size(); ++k) f.Combo3[k]->setCurrentText(QString::fromStdString(joiners[k]));
    }
    static Texts column(ui::Grid& grid, const char* caption) {
        int col = 0;
        while (col < grid.column_count() && grid.caption(col).toStdString() != caption) ++col;
        Texts out;
        for (int r = 0; r < grid.row_count(); ++r) out.push_back(grid.text(r, col).toStdString());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::pair<std::string, std::string> boxes(RebateManagementWindow& w, RebateKindId kind) {
        return {w.amount_box(kind)->text().toStdString(), w.rebate_box(kind)->text().toStdString()};
    }
};

TEST_P(RebateWindowTest, OpensOnTheSupplierTabOnceWithThreeGridsAHiddenPanelAndEmptyBoxes) {
    four_supplier_rows();
    RebateManagementWindow& w = open_window();
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(w.lbtitle->text().toStdString(), "演示公司返利管理");
    ASSERT_EQ(w.SSTab1->count(), 3);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
    for (const RebateKind& kind : kRebateKinds) {
        EXPECT_EQ(w.SSTab1->tabText(static_cast<int>(kind.id)).toStdString(), kind.tab_caption);
        EXPECT_TRUE(w.data_control(kind.id).is_open()) << kind.result_table;
        EXPECT_EQ(w.grid(kind.id).caption(0).toStdString(), "地区");
    }
    EXPECT_EQ(w.grid(RebateKindId::Supplier).row_count(), 4);
    EXPECT_EQ(w.grid(RebateKindId::Distributor).row_count(), 0);
    EXPECT_TRUE(w.Picture1->isHidden());
    ASSERT_EQ(w.tj1.size(), 6u);
    for (QLineEdit* box : w.tj1) {
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_EQ(w.amount_box(RebateKindId::Supplier), w.tj1[4]);
    EXPECT_EQ(w.rebate_box(RebateKindId::Distributor), w.tj1[1]);

    // Opened again: the same window, not loaded again.
    result_row("gysfl", "华中", "丙", "PC", "1", "0");
    EXPECT_EQ(&open_window(), &w);
    EXPECT_EQ(w.grid(RebateKindId::Supplier).row_count(), 4);
}

// The result has no key: it reads in the order of what a row is the one row
// of (region, name, brand, model), as the run's grouping leaves it on the
// embedded engine, whatever order its rows were last written in.
TEST_P(RebateWindowTest, TheResultReadsInTheOrderOfItsRowsKey) {
    four_supplier_rows();
    c().execute("update gysfl set fdl = 0.01 where gysmc = '甲'");
    RebateManagementWindow& w = open_window();
    ui::Grid& grid = w.grid(RebateKindId::Supplier);
    Texts rows;
    for (int r = 0; r < grid.row_count(); ++r)
        rows.push_back(grid.text(r, 0).toStdString() + grid.text(r, 1).toStdString() + grid.text(r, 2).toStdString());
    EXPECT_EQ(rows, (Texts{"华东乙PA", "华东甲PA", "华北乙PB", "华南甲PB"}));
}

TEST_P(RebateWindowTest, QueryRowsJoinFlatIntoTheNamedKindsSumsAndGrid) {
    four_supplier_rows();
    RebateManagementWindow& w = open_window();
    auto& f = *w.filter;
    const RebateKindId supplier = RebateKindId::Supplier;
    struct Case {
        const char* name;
        std::vector<Row> rows;
        Texts joiners;
        std::pair<std::string, std::string> sums;
        Texts names;  // 供应商名称 of the rows shown
        Texts messages;
    };
    const Row none{"", "=", ""};
    const std::vector<Case> cases = {
        // 华南 or (乙 and PA): the database's precedence, no parentheses.
        {"flat and before or", {{"地区", "=", "华南"}, {"供应商名称", "=", "乙"}, {"品牌", "=", "PA"}, none},
         {"or", "and", "and "}, {"600", "6"}, {"乙", "甲"}, {}},
        {"only row 3", {none, none, none, {"地区", "=", "华东"}}, {"or", "or", "or"}, {"500", "5"}, {"乙", "甲"}, {}},
        // Row 3 joined by the joiner at the end of row 2, not row 0's.
        {"rows 0 and 3", {{"地区", "=", "华南"}, none, none, {"供应商名称", "=", "乙"}}, {"and", "and", "or"},
         {"1400", "14"}, {"乙", "乙", "甲"}, {}},
        // A refused value: its message, and row 2 joined by row 1's joiner.
        // Nothing matches: the sums are 0 and the grid is empty.
        {"refused value, nothing matched",
         {{"地区", "=", "华东"}, {"进货金额", ">", "abc"}, {"品牌", "=", "PB"}, none}, {"or", "and", "and"},
         {"0", "0"}, {}, {"进货金额:字段的数据不符，查询/统计条件被忽略！"}},
        {"no row", {none, none, none, none}, {"and", "and", "and"}, {"1500", "15"}, {"乙", "乙", "甲", "甲"}, {}},
        {"a number and a like", {{"进货金额", ">=", "200"}, {"供应商名称", "%", "%乙%"}, none, none},
         {"and", "and", "and"}, {"1200", "12"}, {"乙", "乙"}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        messages->clear();
        w.open_query(supplier);
        fill(f, test.rows, test.joiners);
        EXPECT_TRUE(ui::run_window_action([&] { w.apply_query(); }));
        EXPECT_TRUE(w.Picture1->isHidden());
        EXPECT_EQ(messages->texts(), test.messages);
        EXPECT_EQ(boxes(w, supplier), test.sums);
        EXPECT_EQ(column(w.grid(supplier), "供应商名称"), test.names);
        EXPECT_EQ(w.grid(supplier).column_count(), 8);  // every described column
    }

    // The same rows nested from the left, ((华南 or 乙) and PA), give other rows.
    forms::ConditionBuilder builder(c(), "gysfl");
    const std::vector<forms::QueryRow> rows{{"地区", "=", "华南"}, {"供应商名称", "=", "乙"}, {"品牌", "=", "PA"}};
    auto nested = builder.build(rows, {"or", "and"}, forms::RowJoin::NestFromLeft).where;
    EXPECT_EQ(rebate_query_sums(c(), rebate_kind(supplier), nested).amount_text, "400");
    auto flat = builder.build(rows, {"or", "and"}, forms::RowJoin::Flat).where;
    EXPECT_EQ(rebate_query_sums(c(), rebate_kind(supplier), flat).amount_text, "600");
}

TEST_P(RebateWindowTest, AJoinerOtherThanAndOrIsRefusedAndNothingIsQueried) {
    four_supplier_rows();
    RebateManagementWindow& w = open_window();
    w.open_query(RebateKindId::Supplier);
    fill(*w.filter, {{"地区", "=", "华东"}, {"品牌", "=", "PA"}}, {"or 1=1 or"});
    emit w.uc_yes1->pressed();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("and或or"), std::string::npos) << messages->shown[0].text;
    EXPECT_FALSE(w.Picture1->isHidden());
    EXPECT_EQ(boxes(w, RebateKindId::Supplier), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(w.grid(RebateKindId::Supplier).row_count(), 4);

    // Cancel keeps the texts; opening again resets only the fields.
    emit w.uc_cancel1->pressed();
    EXPECT_TRUE(w.Picture1->isHidden());
    w.open_query(RebateKindId::Supplier);
    EXPECT_EQ(w.filter->Combo3[0]->currentText().toStdString(), "or 1=1 or");
    EXPECT_EQ(w.filter->Text1[0]->text().toStdString(), "华东");
    EXPECT_EQ(w.filter->Combo1[0]->currentText().toStdString(), "");
    // Twice opened, from two tabs: each field list holds the last kind's captions once.
    w.open_query(RebateKindId::Distributor);
    EXPECT_EQ(w.filter->Combo1[0]->findText("供应商名称"), -1);
    EXPECT_EQ(w.filter->Combo1[0]->count(), 9);  // the empty entry and eight captions
}

TEST_P(RebateWindowTest, ThePanelFiltersTheKindItNamesWhicheverTabIsShowing) {
    four_supplier_rows();
    result_row("jxsfl", "华东", "丁", "PA", "50", "1");
    RebateManagementWindow& w = open_window();
    w.open_query(RebateKindId::Supplier);
    EXPECT_EQ(w.Lcxlb->text().toStdString(), "供应商返利");
    w.SSTab1->setCurrentIndex(2);
    fill(*w.filter, {{"品牌", "=", "PB"}}, {});
    w.apply_query();
    EXPECT_EQ(boxes(w, RebateKindId::Supplier), (std::pair<std::string, std::string>{"1000", "10"}));
    EXPECT_EQ(w.grid(RebateKindId::Supplier).row_count(), 2);
    EXPECT_EQ(boxes(w, RebateKindId::Distributor), (std::pair<std::string, std::string>{"", ""}));
    EXPECT_EQ(w.grid(RebateKindId::Distributor).row_count(), 1);
}

TEST_P(RebateWindowTest, SumsAreShownAsPlainDecimals) {
    EXPECT_EQ(plain_decimal_text(Decimal::from("16000.00")), "16000");
    EXPECT_EQ(plain_decimal_text(Decimal::from("380.50")), "380.5");
    EXPECT_EQ(plain_decimal_text(Decimal::from("-0.10")), "-0.1");
    EXPECT_EQ(plain_decimal_text(Decimal()), "0");
    EXPECT_EQ(rebate_kind_of_tab(" 家装公司返利 ")->result_table, std::string("fgsfl"));
    EXPECT_EQ(rebate_kind_of_tab("返利"), nullptr);
    // Over an empty result table the sums are null: both boxes say 0.
    auto sums = rebate_query_sums(c(), rebate_kind(RebateKindId::HomeDecoration), {});
    EXPECT_EQ(sums.amount_text, "0");
    EXPECT_EQ(sums.rebate_text, "0");
}

// Records each message with what the operator could see when it came: an
// open transaction, the rows of the supplier grid.
class NoticeWatch final : public ui::Messages {
public:
    NoticeWatch(db::Connection& connection, RebateManagementWindow& window) : connection_(connection), window_(window) {}
    ui::Answer show(const ui::Message& message) override {
        shown.push_back(message);
        in_transaction.push_back(connection_.in_transaction());
        grid_rows.push_back(window_.grid(RebateKindId::Supplier).row_count());
        return ui::Answer::Ok;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::vector<ui::Message> shown;
    std::vector<bool> in_transaction;
    std::vector<int> grid_rows;

private:
    db::Connection& connection_;
    RebateManagementWindow& window_;
};

class RebateRunWindowTest : public RebateWindowTest {
protected:
    // The 甲供应商: PA any model and region in the first half of
    // 2024 in two brackets, PB/B1 in 华东 for 2024; a July PA line and a
    // 华南 PB line no rate takes, and a reward-goods line that never counts.
    void supplier_example() {
        auto rate = [&](const char* to, const char* dq, const char* pp, const char* xh, const char* low,
                        const char* high, const char* fdl) {
            c().insert_row("gysfll", {{"rq1", "2024-01-01"}, {"rq2", to}, {"dq", dq}, {"gysbm", "G01"},
                                      {"gysmc", "甲供应商"}, {"pp", pp}, {"xh", xh}, {"jhje1", Decimal::from(low)},
                                      {"jhje2", Decimal::from(high)}, {"fdl", Decimal::from(fdl)}});
        };
        rate("2024-06-30", "", "PA", "", "0", "9999.99", "0.01");
        rate("2024-06-30", "", "PA", "", "10000", "49999.99", "0.02");
        rate("2024-12-31", "华东", "PB", "B1", "0", "99999999", "0.05");
        auto line = [&](const char* day, const char* dq, const char* pp, const char* xh, const char* je,
                        const char* type = "入库单", const char* form = "正常入库") {
            c().insert_row("JCD2", {{"rq", day}, {"dq1", dq}, {"gysbm", "G01"}, {"gysmc", "甲供应商"}, {"pp", pp},
                                    {"xh", xh}, {"je", Decimal::from(je)}, {"djlx", type}, {"jhxs", form}});
        };
        line("2024-02-10", "华东", "PA", "X1", "8000");
        line("2024-03-15", "华北", "PA", "X2", "7000");
        line("2024-04-01", "华北", "PA", "X2", "-1000", "退货单");
        line("2024-07-05", "华东", "PA", "X1", "5000");
        line("2024-05-05", "华东", "PB", "B1", "2000");
        line("2024-08-15", "华南", "PB", "B1", "1000");
        line("2024-03-01", "华东", "PA", "X1", "300", "入库单", "奖励品入库");
    }
    template <typename T>
    static T* child(QWidget& window, const char* name) {
        return window.findChild<T*>(QString::fromUtf8(name));
    }
};

TEST_P(RebateRunWindowTest, ComputeShowsTheNewResultThenEachNoticeAfterTheRunCommitted) {
    supplier_example();
    RebateManagementWindow& w = open_window();
    EXPECT_EQ(w.grid(RebateKindId::Supplier).row_count(), 0);
    NoticeWatch watch(c(), w);
    ui::install_messages(&watch);
    emit child<ui::PictureButton>(w, "uc_refresh1")->pressed();
    ui::install_messages(&messages.service);

    ASSERT_EQ(watch.shown.size(), 2u);
    EXPECT_EQ(watch.shown[0].text, "日期：2024-07-05地区：华东供应商：甲供应商品牌：PA型号X1在返利率管理中未定义，该记录被忽略");
    EXPECT_EQ(watch.shown[1].text, "日期：2024-08-15地区：华南供应商：甲供应商品牌：PB型号B1在返利率管理中未定义，该记录被忽略");
    for (std::size_t i = 0; i < watch.shown.size(); ++i) {
        EXPECT_EQ(watch.shown[i].title, "软件信息");
        EXPECT_EQ(watch.shown[i].icon, ui::Icon::None);
        EXPECT_EQ(watch.shown[i].buttons, ui::Buttons::Ok);
        EXPECT_FALSE(watch.in_transaction[i]);
        EXPECT_EQ(watch.grid_rows[i], 2);  // the new result is on show first
    }
    EXPECT_EQ(w.grid(RebateKindId::Supplier).column_count(), 8);

    // The query without a row: the whole result in the two boxes.
    w.open_query(RebateKindId::Supplier);
    w.apply_query();
    EXPECT_EQ(boxes(w, RebateKindId::Supplier), (std::pair<std::string, std::string>{"16000", "380"}));

    // A run that fails: one message, the grid shows the result it had.
    messages->clear();
    c().execute("delete from gridoption where tablename = 'gysflJCD'");
    emit child<ui::PictureButton>(w, "uc_refresh1")->pressed();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("返利计算失败：", 0), 0u) << messages->shown[0].text;
    EXPECT_EQ(w.grid(RebateKindId::Supplier).row_count(), 2);
    EXPECT_EQ(c().query("select count(*) from gysfl").rows[0][0].text(), "2");
}

TEST_P(RebateRunWindowTest, TotalsOpenTheResultWindowWithItsFooterAndPrintUnderTheRight) {
    supplier_example();
    QMdiArea area;
    catalog->set_mdi_area(&area);
    area.show();
    RebateManagementWindow& w = open_window();
    w.compute(RebateKindId::Supplier);
    messages->clear();
    w.total(RebateKindId::Supplier);
    auto* totals = dynamic_cast<RebateTotalsWindow*>(catalog->registry().find(kRebateTotalsWindow));
    ASSERT_NE(totals, nullptr);
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    EXPECT_EQ(totals->table(), "gysfltj");
    EXPECT_EQ(totals->lbtitle->text().toStdString(), "演示公司返利管理统计结果");
    EXPECT_EQ(totals->vsgrid1->row_count(), 1);
    auto footer = [totals] {
        Texts shown;
        for (int k = 0; k < kRebateTotalsFooterPairs; ++k)
            if (!totals->Text1()[k]->isHidden())
                shown.push_back(totals->Label1()[k]->text().toStdString() + "=" + totals->Text1()[k]->text().toStdString());
        return shown;
    };
    // Earned 380 on 16 000; the reward goods of 300 settled.
    const Texts first{"期初返利=0.00", "进货金额=16000.00", "返利金额=380.00", "已结返利=300.00", "应付返利=80.00"};
    EXPECT_EQ(footer(), first);

    // Each activation sums the table again.
    c().execute("update gysfltj set qcfl = 50");
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w.parentWidget()));
    EXPECT_EQ(footer(), first);
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(totals->parentWidget()));
    EXPECT_EQ(footer().front(), "期初返利=50.00");

    // A second run reuses the one window.
    w.total(RebateKindId::Distributor);
    EXPECT_EQ(catalog->registry().find(kRebateTotalsWindow), totals);
    EXPECT_EQ(totals->table(), "jxsfltj");
    EXPECT_EQ(totals->vsgrid1->row_count(), 0);

    // No print without the right "返利管理打印".
    messages->clear();
    context.current_user = "王五";
    EXPECT_FALSE(totals->print());
    EXPECT_EQ(messages->texts(), Texts{"对不起，你没有进入本功能的权限！"});
    catalog->registry().close_all();
    catalog->set_mdi_area(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, RebateRunWindowTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, RebateWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
