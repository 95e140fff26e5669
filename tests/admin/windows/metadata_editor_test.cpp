/*
 * Drives MetadataEditorWindow through its own widgets and checks what it leaves in the database,
 * on each engine that EngineValues() supplies. Field layouts live as rows of gridoption; the
 * window lists and edits those rows, and its build button turns them into a real table. The
 * fixture prepares one such layout with its table, and the tests then open the window, choose a
 * table, act, and compare the grid, the recorded messages and the stored rows. Messages pile up in
 * a shared recorder, so a test clears it before an action whose messages it wants to count.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "admin/metadata_editor.h"
#include "admin/windows/metadata_editor_window.h"
#include "common/text.h"
#include "forms/forms_test_support.h"
#include "metadata/table_rebuild.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using admin::MetadataEditorWindow;

// Keeps one window at a time in `owned`. The connection, the catalogue and the message recorder
// are inherited, so they outlive any single window and still show what a closed one wrote.
class MetadataEditorTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A plain table "devlist" with one row, made from its layout.
        add_field_rows(c(), "devlist", {{1, "编码", "bm", "VARCHAR(20)"}, {2, "数量", "sl", "NUMERIC(18,2)"}});
        // The layout rows must exist before this call, because the table is made from them. The
        // insert has to follow it, since a rebuild with RebuildData::Empty leaves no rows.
        metadata::rebuild_table(c(), c(), "devlist", metadata::RebuildData::Empty);
        c().execute("insert into devlist (bm, sl) values ('A', 1)");
    }
    // Each call replaces the window in `owned` and destroys the previous one, so a pointer from an
    // earlier call is dangling afterwards.
    MetadataEditorWindow* open() {
        auto* window = new MetadataEditorWindow(*catalog);
        // The unique_ptr owns the window. If Qt also deleted it on close, it would be freed twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        owned.reset(window);
        window->load();
        return window;
    }
    // Setting the combo's text stands in for a user's typing; the explicit call then fills the
    // grid with that table's layout rows.
    void choose(MetadataEditorWindow& w, const QString& table) {
        w.Combo1->setEditText(table);
        w.show_chosen_table();
    }
    // Looks a column up by its caption, so the tests do not depend on the column order. Gives -1
    // when no caption matches.
    int column_of(MetadataEditorWindow& w, const QString& caption) {
        for (int k = 0; k < w.vsgrid1->column_count(); ++k)
            if (w.vsgrid1->caption(k) == caption) return k;
        return -1;
    }
    // Dereferences the result unchecked, so the query must yield a non-null integer, as count(*)
    // does.
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return *c().scalar(sql, params).integer();
    }
    std::unique_ptr<MetadataEditorWindow> owned;
};

TEST_P(MetadataEditorTest, OpeningCleansUpBlankRowsOnlyAndListsTheTables) {
    const auto seeded = count("select count(*) from gridoption");
    c().execute("insert into gridoption (tablename, fieldname, fieldtype) values ('devlist', null, 'int')");
    c().execute("insert into gridoption (tablename, fieldname, fieldtype) values ('devlist', '  ', 'int')");
    c().execute("insert into gridoption (tablename, fieldname, fieldtype) values (null, 'x', '')");
    // A row without table name but with name and type survives.
    c().execute("insert into gridoption (tablename, fieldname, fieldtype) values (null, 'kept', 'int')");
    auto* w = open();
    // Four rows were added after `seeded` was read. Three are removed on opening: the null name,
    // the name of spaces, and the row with neither table name nor type. Only 'kept' remains, hence
    // seeded + 1.
    EXPECT_EQ(count("select count(*) from gridoption"), seeded + 1);
    EXPECT_EQ(w->windowTitle(), "数据浏览");
    EXPECT_EQ(w->lbtitle->text(), "演示公司开发工具");
    EXPECT_TRUE(w->Option1->isChecked());
    EXPECT_FALSE(w->Command2->isEnabled());
    EXPECT_EQ(w->vsgrid1->caption(0), "序号");
    EXPECT_EQ(w->vsgrid1->column_count(), 22);
    EXPECT_GE(w->Combo1->findText("devlist"), 0);
    EXPECT_GE(w->Combo1->findText("addCCD2"), 0);
    choose(*w, "devlist");
    ASSERT_EQ(w->vsgrid1->row_count(), 2);
    EXPECT_EQ(w->vsgrid1->text(0, column_of(*w, "字段名称")), "bm");
}

TEST_P(MetadataEditorTest, EditedFieldNamesAndTypesAreCheckedThenWrittenBackByRow) {
    auto* w = open();
    choose(*w, "devlist");
    const int name = column_of(*w, "字段名称"), type = column_of(*w, "字段类型"), xh = column_of(*w, "序号");
    // The last name has 21 characters, one over the limit. The 20-character name accepted below
    // takes 60 bytes in UTF-8, so the limit counts characters and not bytes.
    for (const char* bad : {"a'b", "a\"b", "  ", "x\tz", "一二三四五六七八九十一二三四五六七八九十一"}) {
        messages->clear();
        EXPECT_FALSE(w->write_cell(0, name, QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(messages->shown.size(), 1u) << bad;
    }
    // The whole text is the type: nothing may follow it.
    for (const char* bad : {"VARCHARX(9)", "VARCHAR(10); drop table company", "NUMERIC(18,2) x", "VARCHAR(10))",
                            "int x"}) {
        messages->clear();
        EXPECT_FALSE(w->write_cell(0, type, QString::fromUtf8(bad))) << bad;
        EXPECT_EQ(messages->texts(), std::vector<std::string>{"字段类型无效: " + std::string(bad)}) << bad;
    }
    // None of the refused edits reached the table: row 0 still has its first name and type.
    EXPECT_EQ(count("select count(*) from gridoption where tablename='devlist' and fieldname='bm' and "
                    "fieldtype='VARCHAR(20)'"),
              1);
    // Twenty characters are taken; the edit lands on its own row.
    messages->clear();
    EXPECT_TRUE(w->write_cell(0, name, QString::fromUtf8("一二三四五六七八九十一二三四五六七八九十")));
    EXPECT_TRUE(w->write_cell(1, type, "NUMERIC(20,4)"));
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(count("select count(*) from gridoption where fieldname=?", {std::string("一二三四五六七八九十一二三四五六七八九十")}),
              1);
    EXPECT_EQ(count("select count(*) from gridoption where tablename='devlist' and fieldname='sl' and fieldtype='NUMERIC(20,4)'"), 1);
    // 排序 shows the new order and stops the edits.
    EXPECT_TRUE(w->write_cell(0, xh, "9"));
    w->Option2->click();
    EXPECT_EQ(w->vsgrid1->text(0, name), "sl");
    EXPECT_FALSE(w->Option1->isChecked());
}

TEST_P(MetadataEditorTest, BuildRecreatesThePlainTableAfterNamingItsRows) {
    auto* w = open();
    w->Command1->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请先选择需要操作的表文件."});

    // An unusable row is named before anything is asked or dropped.
    add_field_rows(c(), "devlist", {{3, "坏", "x;drop", "VARCHAR(5)"}});
    messages->clear();
    w->Combo1->setEditText("devlist");
    w->Command1->click();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("x;drop"), std::string::npos);
    EXPECT_EQ(count("select count(*) from devlist"), 1);
    // The bad row has to go, or it would stop the builds below as well.
    c().execute("delete from gridoption where fieldname='x;drop'");

    // No: nothing changes. Yes: dropped and made again empty, columns in `xh` order and `ID`.
    messages->clear();
    // One No is queued for one question. The next click has no queued answer and the build goes
    // ahead, so an unqueued question counts as agreed.
    messages->answers = {ui::Answer::No};
    w->Command1->click();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "请确认是否要建立当前表?\n表devlist现有1行数据,建表后将全部删除。");
    EXPECT_EQ(count("select count(*) from devlist"), 1);
    add_field_rows(c(), "devlist", {{3, "备注", "bz", "VARCHAR(40)"}});
    messages->clear();
    w->Command1->click();
    EXPECT_EQ(messages->texts().back(), "建表完成！");
    EXPECT_EQ(count("select count(*) from devlist"), 0);
    auto def = c().table_def("devlist");
    ASSERT_TRUE(def);
    std::vector<std::string> names;
    // Names are lowered so that the comparison does not depend on the letter case an engine
    // reports.
    for (auto& column : def->columns) names.push_back(ascii_lower(column.name));
    // `id` comes last and has no layout row: the rebuild adds it itself, as the identity column.
    EXPECT_EQ(names, (std::vector<std::string>{"bm", "sl", "bz", "id"}));
    EXPECT_TRUE(def->has_identity());

    // A name no row carries builds nothing, and says so without "建表完成！".
    messages->clear();
    w->Combo1->setEditText("nosuchtable");
    w->Command1->click();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text, "建表完成！");
}

TEST_P(MetadataEditorTest, BuildOfTheLineLayoutRegeneratesItsProcedureAndDropsNothing) {
    // This row is the witness: it would be lost if the build dropped CCD2.
    c().execute("insert into CCD2 (dh, xh, sl) values ('20240301001', 'M1', 2)");
    auto* w = open();
    w->Combo1->setEditText("addCCD2");
    w->Command1->click();
    ASSERT_EQ(messages->shown.size(), 2u);
    // The question has no line about rows to be deleted, unlike the one for a plain table, because
    // no data is at stake here.
    EXPECT_EQ(messages->shown[0].text, "请确认是否要建立当前表?");
    EXPECT_EQ(messages->shown[1].text, "建表完成！");
    EXPECT_EQ(count("select count(*) from CCD2"), 1);
    EXPECT_FALSE(c().has_table("addCCD2"));
}

TEST_P(MetadataEditorTest, AddAndDeleteRows) {
    auto* w = open();
    choose(*w, "devlist");
    Q_EMIT w->add_record1->pressed();
    ASSERT_EQ(w->vsgrid1->row_count(), 3);
    EXPECT_EQ(w->vsgrid1->current_row(), 2);
    EXPECT_EQ(w->vsgrid1->current_column(), 1);
    // The new row is stored at once, before anything is typed, with these four flags already set
    // to 1.
    EXPECT_EQ(count("select count(*) from gridoption where fieldname is null and vshow=1 and appnull=1 and "
                    "onlyone=1 and appreadonly=1"),
              1);
    // Left without name and type, it goes at the next opening.
    open();
    EXPECT_EQ(count("select count(*) from gridoption where fieldname is null"), 0);

    choose(*owned, "devlist");
    // Index 1 is the second row, which the question names as 序号 2. The first press is answered No
    // and keeps both rows; the second has no queued answer and deletes.
    owned->vsgrid1->set_current(1, 0);
    messages->answers = {ui::Answer::No};
    Q_EMIT owned->uc_delete1->pressed();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"确认要删除序号:2吗?"});
    EXPECT_EQ(count("select count(*) from gridoption where tablename='devlist'"), 2);
    Q_EMIT owned->uc_delete1->pressed();
    EXPECT_EQ(count("select count(*) from gridoption where tablename='devlist'"), 1);
    EXPECT_EQ(owned->vsgrid1->row_count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, MetadataEditorTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
