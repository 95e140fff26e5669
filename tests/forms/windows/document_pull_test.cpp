/*
 * Pulls a source order into a receiving document, purchase orders into stock-in and sales orders
 * into stock-out, and checks what changes on both sides. prepare_pull_list turns a header field
 * into a list of open order lines, PullWindow offers that list or takes a typed number, and
 * import_source_document is also called directly for single outcomes. A pull replaces blank lines,
 * appends the order's lines, fills header fields through the form and may mark the order complete.
 * Questions take their replies from messages->answers in order, so these must be queued before
 * each pull. Refused and failed pulls have to leave tables and form as they were.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "common/text.h"
#include "forms/document_pull_actions.h"
#include "forms/windows/fake_document_form.h"
#include "forms/records/forms_error.h"
#include "forms/pull_window.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"

using namespace morvantis;
using namespace morvantis::forms;
using morvantis::testing::FakeDocumentForm;
using ui::Answer;

namespace {

class DocumentPullTest : public morvantis::testing::DocumentFormTest {
protected:
    void SetUp() override {
        DocumentFormTest::SetUp();
        // P1: three lines, one of them already complete; P2: one open line.
        insert("cgd1", {{"dh", "P1"}, {"gysbm", "G01"}, {"gysmc", "华美"}, {"ck", "总仓"}, {"ywy", db::Value()},
                        {"djzt", "未完成"}});
        // The states are mixed on purpose: the list offers only the open lines with 10 and 30,
        // while a pull copies the complete one with 20 as well.
        purchase_line("P1", "AB-1", "LUX", 10, "未完成");
        purchase_line("P1", "CD-2", "NOVA", 20, "已完成");
        purchase_line("P1", "EF-3", "NOVA", 30, "未完成");
        insert("cgd1", {{"dh", "P2"}, {"gysbm", "G02"}, {"djzt", "未完成"}});
        purchase_line("P2", "GH-4", "LUX", 5, "未完成");
        // The receiving stock-in: a line without brand (removed by the pull) and a complete one.
        insert("JCD1", {{"dh", "J1"}, {"rzzt", "未入帐"}, {"ywy", "李四"}});
        // The brand is two blanks, not null. The line counts as blank although it has a model, so
        // ZZ-9 must vanish in a pull.
        insert("JCD2", {{"dh", "J1"}, {"xh", "ZZ-9"}, {"pp", "  "}});
        insert("JCD2", {{"dh", "J1"}, {"xh", "KEEP"}, {"pp", "LUX"}, {"sl", 1}});
    }
    // The price is fixed at 2 and the amount follows from it, so 20 pieces give 40. The state
    // belongs to the line and is independent of the header's djzt.
    void purchase_line(const std::string& dh, const std::string& xh, const std::string& pp, int sl,
                       const std::string& state) {
        insert("cgd2", {{"dh", dh}, {"xh", xh}, {"pp", pp}, {"gg", "60x60"}, {"sl", sl}, {"dj", 2},
                        {"je", 2 * sl}, {"gysmc", "华美"}, {"djzt", state}});
    }
    // The table name is joined into the text because a name cannot be bound as a parameter; the
    // number is bound. Ordering by ID puts kept lines before those appended later.
    std::vector<std::string> receiving_models(const std::string& table, const std::string& number) {
        std::vector<std::string> models;
        for (auto& row : connection->query("select xh from " + table + " where dh=? order by ID", {number}).rows)
            models.push_back(trim(row[0].text()));
        return models;
    }
    // Each row adds its state and a semicolon, so the result shows the number of rows too: three
    // complete lines read 已完成;已完成;已完成; and no rows give an empty text.
    std::string order_state(const std::string& table, const std::string& number) {
        std::string states;
        for (auto& row : connection->query("select djzt from " + table + " where dh=? order by ID", {number}).rows)
            states += trim(row[0].text()) + ";";
        return states;
    }
};

TEST_P(DocumentPullTest, PickListListsTheOpenOrderLinesUnderTheMappedCaptions) {
    // The source table is the prefix cgd with 2 appended. Names are quoted by the connection
    // itself, so one expectation serves whichever engine is running.
    EXPECT_EQ(build_import_picker_select(*connection, "JCD2", "cgd"),
              std::string("select ") + connection->quote_identifier("dh") + " as " +
                  connection->quote_identifier("单号") + ", " + connection->quote_identifier("xh") + " as " +
                  connection->quote_identifier("型号") + ", " + connection->quote_identifier("pp") + " as " +
                  connection->quote_identifier("品牌") + ", " + connection->quote_identifier("gg") + " as " +
                  connection->quote_identifier("规格") + ", " + connection->quote_identifier("sl") + " as " +
                  connection->quote_identifier("数量") + ", " + connection->quote_identifier("dj") + " as " +
                  connection->quote_identifier("单价") + ", " + connection->quote_identifier("je") + " as " +
                  connection->quote_identifier("金额") + ", " + connection->quote_identifier("gysmc") + " as " +
                  connection->quote_identifier("供应商名称") + " from " + connection->quote_identifier("cgd2"));

    // The list follows Cxh, not xh; a numeric row without 0 or 1 second leaves no trace.
    connection->execute("update comparetable set Cxh=9 where tablename='ADDJCD2' and fieldname='xh'");
    // In 020 the second character is 2, so the numeric dj drops out and eight captions become
    // seven. The Cxh of 9 set just before moves 型号 behind 供应商名称.
    connection->execute("update comparetable set SHOW_MODULE='020' where tablename='ADDJCD2' and fieldname='dj'");
    // The select is run, not compared as text: the captions come back as column names in list
    // order.
    db::ResultSet listed = connection->query(build_import_picker_select(*connection, "JCD2", "cgd"));
    std::vector<std::string> captions;
    for (auto& column : listed.columns) captions.push_back(column.name);
    EXPECT_EQ(captions, (std::vector<std::string>{"单号", "品牌", "规格", "数量", "金额", "供应商名称", "型号"}));

    // A listed source column the order lacks.
    connection->execute("update comparetable set xzfieldname='nosuch' where tablename='ADDJCD2' and fieldname='gg'");
    // The error comes from building the select, before a caller could run it against the missing
    // column.
    EXPECT_THROW(build_import_picker_select(*connection, "JCD2", "cgd"), FormsError);
}

TEST_P(DocumentPullTest, DoubleClickPullsTheWholeOrderAndAsksForCompletion) {
    FakeDocumentForm form(context, "进仓单");
    // The receiving document is the one the form shows, so it must be loaded before the list is
    // prepared.
    form.load_document("J1");
    auto list = prepare_pull_list(form, "CGDH");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->source_prefix, "cgd");

    PullWindow window(form);
    EXPECT_EQ(window.windowTitle().toStdString(), "调单选择");
    window.show_list(*list);
    // One row per open line: P1 twice (its complete line is not listed), P2 once.
    ASSERT_EQ(window.vsgrid1->row_count(), 3);
    EXPECT_EQ(window.vsgrid1->caption(0).toStdString(), "单号");
    // Rows 0 and 1 are both lines of P1, so picking either one pulls the same order.
    EXPECT_EQ(trim(window.vsgrid1->text(1, 0).toStdString()), "P1");

    // The first answer confirms the pull, the second declines to mark the order complete.
    messages->answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(window.pick_row(1));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text, "确定要把单号：P1的单据转入？");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::None);
    EXPECT_EQ(messages->shown[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages->shown[1].text, "调入单据完成，请确认是否将此采购设定为单据完成状态？");
    EXPECT_EQ(messages->shown[1].icon, ui::Icon::Question);

    // The blank line went, the complete one stays, every line of P1 follows (the complete one too).
    EXPECT_EQ(receiving_models("JCD2", "J1"), (std::vector<std::string>{"KEEP", "AB-1", "CD-2", "EF-3"}));
    // CD-2 was already complete on the order and is still copied with its 20 pieces. The pull
    // writes the order's number into ydh, which links the line to its source.
    auto pulled = connection->query("select sl, ydh, gysmc from JCD2 where dh='J1' and xh='CD-2'");
    ASSERT_EQ(pulled.rows.size(), 1u);
    EXPECT_EQ(pulled.rows[0][0].decimal(), Decimal(20));
    EXPECT_EQ(trim(pulled.rows[0][1].text()), "P1");
    EXPECT_EQ(trim(pulled.rows[0][2].text()), "华美");

    // Header fields by mapping order, through the window's change handling, while busy.
    EXPECT_EQ(form.changes, (std::vector<std::pair<int, std::string>>{
                                {2, "入库单"}, {3, "正常入库"}, {4, "G01"}, {5, "华美"}, {7, "总仓"}, {15, "P1"}}));
    // Six changes, one flag for each: the form must be busy during every one and free again
    // afterwards. Fields 2 and 3 receive texts that P1's header does not hold, so they come from
    // the mapping's defaults.
    EXPECT_EQ(form.busy_while_changed, std::vector<bool>(6, true));
    EXPECT_FALSE(form.busy());
    // 业务员: the order's null leaves the field as it was.
    EXPECT_EQ(form.texts[8]->text().toStdString(), "李四");
    EXPECT_EQ(form.rebinds, 1);
    // The kept line plus three pulled ones, already visible because the pull rebinds the grid.
    EXPECT_EQ(form.vsgrid1->row_count(), 4);
    // The header is stored only by the window's save.
    EXPECT_TRUE(scalar("select gysbm from JCD1 where dh='J1'").is_null());
    // Answered No: the order stays open and listed.
    EXPECT_EQ(order_state("cgd1", "P1"), "未完成;");

    // Typed again and completed: the lines come once more, and the order is done.
    PullWindow again(form);
    again.show_list(*prepare_pull_list(form, "CGDH"));
    // The blanks around the number must not matter; the order is still found as P1.
    again.Text1->setText(" P1 ");
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    EXPECT_TRUE(again.pull_typed_number());
    // 4 lines before plus 3 pulled again make 7. A repeated pull is not checked for duplicates,
    // and the earlier lines have a brand, so none is removed as blank.
    EXPECT_EQ(receiving_models("JCD2", "J1").size(), 7u);
    EXPECT_EQ(order_state("cgd1", "P1"), "已完成;");
    // Yes completes the header and each of its lines, including the one that already was; P2 keeps
    // its state.
    EXPECT_EQ(order_state("cgd2", "P1"), "已完成;已完成;已完成;");
    EXPECT_EQ(order_state("cgd2", "P2"), "未完成;");
    // The prepared select takes the wanted state as its parameter. With P1 done, only the single
    // line of P2 is left.
    EXPECT_EQ(connection->query(prepare_pull_list(form, "CGDH")->select, {"未完成"}).rows.size(), 1u);

    // A completed order can still be typed in.
    PullWindow third(form);
    third.show_list(*prepare_pull_list(form, "CGDH"));
    third.Text1->setText("P1");
    messages->answers = {Answer::Yes, Answer::No};
    EXPECT_TRUE(third.pull_typed_number());
    // 7 lines plus another 3. Typing a number reaches orders that the list no longer offers.
    EXPECT_EQ(receiving_models("JCD2", "J1").size(), 10u);
}

TEST_P(DocumentPullTest, RefusedPullsChangeNothingAndKeepTheListOpen) {
    insert("cgd1", {{"dh", "P3"}, {"djzt", "未完成"}});  // a header without lines
    FakeDocumentForm form(context, "进仓单");
    form.load_document("J1");
    PullWindow window(form);
    window.show_list(*prepare_pull_list(form, "CGDH"));
    // QDialog emits finished on accept and on reject alike, so a count of 0 proves that the window
    // closed in neither way.
    int closed = 0;
    QObject::connect(&window, &QDialog::finished, [&] { ++closed; });
    // This includes the blank line ZZ-9, so a refused pull that had already cleared blank lines
    // would be noticed.
    const auto before = receiving_models("JCD2", "J1");

    // One typed number, the answers queued for it and the texts expected in order. P9 has no rows
    // at all and P3 has only a header, yet both get the same refusal: an order without lines
    // counts as missing.
    struct Case {
        const char* typed;
        std::vector<Answer> answers;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"P1", {Answer::No}, {"确定要把单号：P1的单据转入？"}},
        {"P9", {Answer::Yes}, {"确定要把单号：P9的单据转入？", "原单号不存在，不能转入。"}},
        {"P3", {Answer::Yes}, {"确定要把单号：P3的单据转入？", "原单号不存在，不能转入。"}},
    };
    // The cases share one window and one form, so a refusal must also leave nothing behind that
    // disturbs the next attempt.
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages->clear();
        messages->answers.assign(c.answers.begin(), c.answers.end());
        window.Text1->setText(c.typed);
        EXPECT_FALSE(window.pull_typed_number());
        EXPECT_EQ(messages->texts(), c.said);
        EXPECT_EQ(receiving_models("JCD2", "J1"), before);
        EXPECT_TRUE(form.changes.empty());
        EXPECT_FALSE(form.busy());
        EXPECT_EQ(closed, 0);  // still open
    }

    // The cancel button closes the list without a pull.
    window.uc_cancel1->Command1->click();
    // Closing by the button is the first finished signal, after three refusals that gave none.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(receiving_models("JCD2", "J1"), before);

    // A window that shows no document.
    FakeDocumentForm empty(context, "进仓单");
    messages->clear();
    messages->answers = {Answer::Yes};
    // The form was given no document, so there is no number to pull into. The queued Yes is not
    // used: the refusal is the only text, so the check comes before the question.
    EXPECT_EQ(import_source_document(empty, "cgd", "P1"), PullOutcome::NoReceiver);
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"目标单据中的单号为空，不能转入。"}));

    // A field that is no pull field, or a mask without the pull variant: nothing at all.
    messages->clear();
    EXPECT_FALSE(prepare_pull_list(form, "gysbm"));
    // The same field gives a list under the default mask, so the third argument alone turns the
    // pull off here.
    EXPECT_FALSE(prepare_pull_list(form, "CGDH", "0001000"));
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(order_state("cgd1", "P1"), "未完成;");
}

TEST_P(DocumentPullTest, PostedReceivingDocumentIsNotPulledInto) {
    // Posted before the form loads it, so the table and the form agree on the state.
    connection->execute("update JCD1 set rzzt='已入帐' where dh='J1'");
    FakeDocumentForm form(context, "进仓单");
    form.load_document("J1");
    const auto before = receiving_models("JCD2", "J1");

    EXPECT_FALSE(prepare_pull_list(form, "CGDH"));
    EXPECT_EQ(import_source_document(form, "cgd", "P1"), PullOutcome::Posted);
    // One text from prepare_pull_list and one from import_source_document: each checks the state
    // itself, so a direct call cannot get round the list's refusal. No question appears between
    // them.
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"该单据已入帐,不能新增！", "该单据已入帐,不能新增！"}));
    EXPECT_EQ(receiving_models("JCD2", "J1"), before);
    EXPECT_TRUE(form.changes.empty());
    EXPECT_FALSE(form.busy());
}

TEST_P(DocumentPullTest, AFailingInsertUndoesTheWholePull) {
    // The first pulled line repeats the brand of the line kept, which this index refuses.
    connection->execute("create unique index jcd2_once on JCD2 (dh, pp)");
    FakeDocumentForm form(context, "进仓单");
    form.load_document("J1");
    const auto before = receiving_models("JCD2", "J1");
    // KEEP already holds the pair J1 and LUX, and AB-1 would bring it again. One answer is enough,
    // because the failure comes before any question about completing the order.
    messages->answers = {Answer::Yes};
    EXPECT_EQ(import_source_document(form, "cgd", "P1"), PullOutcome::Failed);
    ASSERT_EQ(messages->shown.size(), 1u);
    // Only the fixed part of the text is looked for, so the rest may differ between engines.
    EXPECT_NE(messages->shown[0].text.find("调入单据失败"), std::string::npos);
    // The blank line is back and nothing was appended; the header untouched.
    EXPECT_EQ(receiving_models("JCD2", "J1"), before);
    EXPECT_TRUE(form.changes.empty());
    EXPECT_FALSE(form.busy());
    EXPECT_EQ(order_state("cgd1", "P1"), "未完成;");
}

TEST_P(DocumentPullTest, StockOutPullWritesDefaultsAndNarrowsTheMarkerColumn) {
    // djbz is null and khmc is filled, which lets the mappings below show both outcomes of a
    // default.
    insert("xsdj1", {{"dh", "S1"}, {"khbm", "K01"}, {"khmc", "东方"}, {"ck", "总仓"}, {"djbz", db::Value()},
                     {"djzt", "未完成"}});
    insert("xsdj2", {{"dh", "S1"}, {"xh", "AB-1"}, {"pp", "LUX"}, {"sl", 3}, {"dj", 8}, {"je", 24},
                     {"djzt", "未完成"}});
    insert("CCD1", {{"dh", "C1"}, {"rzzt", "未入帐"}});
    // Further header rows: the working date and operator, and a default that a source value replaces.
    const char* row =
        "insert into comparetable (tablename, Ctablename, xh, fieldname, xzfieldname, Cxh, mr_data) "
        "values ('CCD1', 'xsdj', ?, ?, ?, 0, ?)";
    // The bound values are xh, the receiving field, the source column and the default. Without a
    // source column the default alone is written; #WORKTIME becomes the working date 2024-03-15
    // and #WORKNAME the operator 张三.
    connection->execute(row, {2, "rq", db::Value(), "#WORKTIME"});
    connection->execute(row, {22, "zdr", db::Value(), "#WORKNAME"});
    // This mapping and the next have both a source and a default. The null djbz keeps 无备注, while
    // 东方 from khmc replaces 原.
    connection->execute(row, {23, "djbz", "djbz", "无备注"});
    connection->execute(row, {20, "ydh", "khmc", "原"});

    FakeDocumentForm form(context, "出仓单");
    form.load_document("C1");
    ASSERT_TRUE(prepare_pull_list(form, "GDH"));
    messages->answers = {Answer::Yes};
    EXPECT_EQ(import_source_document(form, "xsdj", "S1"), PullOutcome::Pulled);

    // The index is the mapping's xh less one: rq with xh 2 is texts[1], zdr with 22 is texts[21].
    EXPECT_EQ(form.texts[1]->text().toStdString(), "2024-03-15");
    EXPECT_EQ(form.texts[21]->text().toStdString(), "张三");
    EXPECT_EQ(form.texts[22]->text().toStdString(), "无备注");  // the order's null: the default stays
    EXPECT_EQ(form.texts[19]->text().toStdString(), "东方");    // the order's value replaces the default
    EXPECT_EQ(form.texts[18]->text().toStdString(), "S1");
    EXPECT_EQ(form.texts[3]->text().toStdString(), "正常出库");
    auto line = connection->query("select xh, cbdj, jjfs, ydh, dh from CCD2 where dh='C1'");
    // C1 had no lines before, so this row can only come from the pull.
    ASSERT_EQ(line.rows.size(), 1u);
    EXPECT_EQ(trim(line.rows[0][0].text()), "AB-1");
    // The order line has no cbdj or jjfs, and the pulled line carries 0 in both.
    EXPECT_EQ(line.rows[0][1].decimal(), Decimal(0));
    EXPECT_EQ(line.rows[0][2].decimal(), Decimal(0));
    EXPECT_EQ(trim(line.rows[0][3].text()), "S1");
    // A twip is 1/1440 inch, so ten of them are about 0.67 pixel at 96 dots per inch; the column
    // keeps a width of one pixel.
    EXPECT_EQ(form.vsgrid1->view()->verticalHeader()->maximumWidth(), 1);  // 10 twips
    EXPECT_EQ(order_state("xsdj2", "S1"), "已完成;");
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentPullTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
