#pragma once
// A document window for the tests of the shared document windows: the
// header record of a kind in a real data control (`Adodc2`, "select * from
// <header> where dh=?"), its lines through the kind's line procedure
// (`Adodc1`, "addX2 'dh'") shown in a real grid, and the header slots as
// label and value-box vectors filled from the header record (slot i the row
// with xh = i + 1, whose column it remembers). It records
// what the shared windows ask of it.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "forms/document_form.h"
#include "kinds/document_kinds.h"
#include "metadata/gridoption.h"
#include "forms/list_source.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "rules/rule_host.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

class FakeDocumentForm : public QWidget, public forms::DocumentForm {
public:
    FakeDocumentForm(session::LoginContext& context, const std::string& kind)
        : context_(context), kind_(*kinds::find_document_kind(kind)) {
        Adodc1 = new ui::DataControl(this);
        Adodc2 = new ui::DataControl(this);
        vsgrid1 = new ui::Grid(this);
        lines_ = std::make_unique<rules::RecordsetLines>(Adodc1->recordset());
        for (int i = 0; i < kind_.header_slots; ++i) {
            labels.push_back(new QLabel(this));
            texts.push_back(new QLineEdit(this));
        }
    }

    // --- DocumentForm ---
    const kinds::DocumentKind& document_kind() const override { return kind_; }
    session::LoginContext& context() override { return context_; }
    QWidget* widget() override { return this; }
    ui::DataControl& header_control() override { return *Adodc2; }
    ui::DataControl& lines_control() override { return *Adodc1; }
    ui::Grid& lines_grid() override { return *vsgrid1; }

    std::optional<std::string> document_number() override {
        if (!Adodc2->is_open() || Adodc2->recordset().bof() || Adodc2->recordset().eof()) return std::nullopt;
        db::Value dh = Adodc2->recordset().value("dh");
        if (dh.is_null()) return std::nullopt;
        return dh.text();
    }

    void load_document(const std::string& number) override {
        set_busy(true);
        loaded.push_back(number);
        forms::open_data_control(*Adodc2, context_, "select * from " + kind_.header_table + " where dh=?", {number});
        open_lines(number);
        metadata::Layout header = metadata::Layout::load(*context_.account_connection, kind_.header_table);
        auto& record = Adodc2->recordset();
        columns.assign(texts.size(), std::string());
        for (auto& row : header.rows()) {
            int i = row.xh - 1;
            if (i < 0 || i >= static_cast<int>(texts.size())) continue;
            columns[i] = row.column();
            labels[i]->setText(QString::fromStdString(row.caption()));
            bool has = !record.bof() && !record.eof() && record.field_index(row.column()) >= 0;
            texts[i]->setText(has ? QString::fromStdString(record.value(row.column()).text()) : QString());
        }
        set_busy(false);
    }

    int slot_of_column(const std::string& column) const override {
        for (int i = 0; i < static_cast<int>(columns.size()); ++i)
            if (iequals(columns[i], column)) return i;
        return -1;
    }
    void rebind_lines() override {
        ++rebinds;
        open_lines(document_number().value_or(""));
    }
    void refresh_lines() override {
        ++refreshes;
        vsgrid1->rebind();
    }

    // --- FieldArrays ---
    std::vector<QLabel*>& Label1() override { return labels; }
    std::vector<QLineEdit*>& Text1() override { return texts; }

    // --- RuleHost ---
    int field_count() const override { return static_cast<int>(texts.size()); }
    std::string field_text(int index) const override { return texts.at(index)->text().toStdString(); }
    void set_field_text(int index, const std::string& text) override {
        changes.push_back({index, text});
        busy_while_changed.push_back(busy());
        texts.at(index)->setText(QString::fromStdString(text));
    }
    std::string field_caption(int index) const override { return labels.at(index)->text().toStdString(); }
    bool field_enabled(int index) const override { return texts.at(index)->isEnabled(); }
    void set_field_enabled(int index, bool enabled) override { texts.at(index)->setEnabled(enabled); }
    bool field_visible(int) const override { return true; }
    void focus_field(int) override {}
    void show_pick_list(int, const std::string&, const std::string&, const db::Params&) override {}
    rules::LineHost* lines() override { return Adodc1->is_open() ? lines_.get() : nullptr; }

    // The line fields' values of line `line` (from 0), as stored.
    db::Value line_value(int line, const std::string& caption) {
        auto& rows = Adodc1->recordset();
        return rows.row(line).at(rows.field_index(caption));
    }
    // Puts the lines' current record on line `line` (from 0).
    void go_to_line(int line) { Adodc1->recordset().move_to(line); }

    ui::DataControl* Adodc1;
    ui::DataControl* Adodc2;
    ui::Grid* vsgrid1;
    std::vector<QLabel*> labels;
    std::vector<QLineEdit*> texts;
    std::vector<std::string> columns;  // the header column of each slot, from the last load
    std::vector<std::pair<int, std::string>> changes;
    std::vector<bool> busy_while_changed;
    std::vector<std::string> loaded;
    int rebinds = 0;
    int refreshes = 0;

private:
    void open_lines(const std::string& number) {
        std::string quoted;
        for (char c : number) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        forms::open_data_control(*Adodc1, context_, kind_.line_procedure + " '" + quoted + "'");
        vsgrid1->bind(Adodc1);
    }

    session::LoginContext& context_;
    const kinds::DocumentKind& kind_;
    std::unique_ptr<rules::RecordsetLines> lines_;
};

// A database made from the template, the login context on it (working date
// 2024-03-15, operator 张三) and scripted messages.
class DocumentFormTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        context.account_connection = test_server->connect(name);
        context.account_connection_string = context.account_connection->connection_string();
        context.work_date = {2024, 3, 15};
        context.current_user = "张三";
    }
    void TearDown() override {
        context.account_connection.reset();
        AccountSetTest::TearDown();
    }
    void insert(const std::string& table, const std::vector<std::pair<std::string, db::Value>>& values) {
        connection->insert_row(table, values);
    }
    db::Value scalar(const std::string& sql, const db::Params& params = {}) { return connection->scalar(sql, params); }

    const std::string& database = name;
    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

}  // namespace morvantis::testing
