#pragma once
// A window faked for the rule engine, and a template database with the
// engine's rule rows, for the tests of the field rules.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "forms/pick_list.h"
#include "forms/rule_messages.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "rules/field_rules.h"
#include "rules/rule_host.h"
#include "session/login_context.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {

struct FakeField {
    std::string caption;
    std::string text;
    bool enabled = true;
    bool visible = true;
};

struct PickListCall {
    int lookup_field_index = 0;
    std::string caption;
    std::string select;
    db::Params params;
    std::vector<db::Row> rows;  // what the list showed
};

// A window with header fields and, optionally, lines. With `change_table`
// set it behaves like a document window: writing a visible field runs the
// field's header formula step ("0000001") before the write returns.
class FakeWindow : public rules::RuleHost {
public:
    explicit FakeWindow(std::vector<FakeField> fields_in) : fields(std::move(fields_in)) {}

    int field_count() const override { return static_cast<int>(fields.size()); }
    std::string field_text(int index) const override { return fields.at(index).text; }
    void set_field_text(int index, const std::string& text) override {
        auto& field = fields.at(index);
        if (field.text == text) return;
        field.text = text;
        writes.push_back(index);
        if (context && !change_table.empty() && field.visible) {
            ++change_steps;
            forms::show_rule_outcome(rules::apply_field_rules(forms::rule_context(*context), *this, nullptr, index + 1,
                                                              change_table, field.caption, rules::masks::kHeaderChange),
                                     *this);
        }
    }
    std::string field_caption(int index) const override { return fields.at(index).caption; }
    bool field_enabled(int index) const override { return fields.at(index).enabled; }
    void set_field_enabled(int index, bool enabled) override { fields.at(index).enabled = enabled; }
    bool field_visible(int index) const override { return fields.at(index).visible; }
    void focus_field(int index) override { focused = index; }

    // Runs the select as the pick list would, records what it showed, then
    // copies row `pick_row` (when set) into the fields like a double-click.
    void show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                        const db::Params& params) override {
        PickListCall call{lookup_field_index, caption, select, params, {}};
        call.rows = context->account_connection->query(select, params).rows;
        pick_lists.push_back(call);
        if (pick_row && *pick_row < static_cast<int>(call.rows.size())) {
            std::vector<std::string> texts;
            for (auto& value : call.rows[*pick_row]) texts.push_back(value.text());
            for (auto& [box, text] : forms::pick_targets(texts, lookup_field_index, field_count()))
                set_field_text(box, text);
        }
    }

    rules::LineHost* lines() override { return line_host; }

    std::string text(int field_number) const { return fields.at(field_number - 1).text; }

    std::vector<FakeField> fields;
    session::LoginContext* context = nullptr;
    std::string change_table;  // empty: no change handling (the add and modify windows)
    int change_steps = 0;
    std::vector<int> writes;
    int focused = -1;
    std::optional<int> pick_row;
    std::vector<PickListCall> pick_lists;
    rules::LineHost* line_host = nullptr;
};

// Fields captioned 字段1 .. 字段n, all empty.
inline std::vector<FakeField> numbered_fields(int count) {
    std::vector<FakeField> fields;
    for (int i = 1; i <= count; ++i) fields.push_back({"字段" + std::to_string(i), ""});
    return fields;
}

// One `gridoption` row; empty texts are stored as null.
struct RuleRow {
    int xh = 1;
    std::string table;
    std::string caption;
    std::string field;
    std::string type = "VARCHAR(20)";
    bool appnull = false;
    bool onlyone = false;
    bool appreadonly = false;
    std::optional<std::string> xz;
    std::string calc;
    std::string calc1;
    std::string calc2;
    std::string xzfieldname;
    std::string xzfieldname1;
    std::string mr_data;
    std::optional<int> bmlength;
    std::string someonly;
    std::string formname;
};

inline db::Value text_or_null(const std::string& text) { return text.empty() ? db::Value() : db::Value(text); }

inline void add_rule(db::Connection& connection, const RuleRow& r) {
    connection.execute(
        "insert into gridoption (xh, formname, tablename, gridcaption, fieldname, fieldtype, vshow, appnull, onlyone, "
        "appreadonly, xz, calc, calc1, calc2, xzfieldname, xzfieldname1, mr_data, bmlength, someonly) "
        "values (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.xh, text_or_null(r.formname), r.table, r.caption, r.field, r.type, r.appnull ? 1 : 0, r.onlyone ? 1 : 0,
         r.appreadonly ? 1 : 0, r.xz ? db::Value(*r.xz) : db::Value(), text_or_null(r.calc), text_or_null(r.calc1),
         text_or_null(r.calc2), text_or_null(r.xzfieldname), text_or_null(r.xzfieldname1), text_or_null(r.mr_data),
         r.bmlength ? db::Value(*r.bmlength) : db::Value(), text_or_null(r.someonly)});
}

// A template database on each engine, its connection in the login context
// as the account-set connection, and messages recorded instead of shown.
class RulesTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        context.account_connection = std::move(connection);
        context.work_date = CivilDate{2024, 3, 5};
        context.current_user = "张三";
    }
    void TearDown() override {
        context.account_connection.reset();
        AccountSetTest::TearDown();
    }
    db::Connection& c() { return *context.account_connection; }
    rules::RuleContext rules_context() const { return forms::rule_context(context); }

    // Shows a rule call's outcome as the window would, and hands it on.
    rules::RuleOutcome show_outcome(rules::RuleOutcome outcome, rules::RuleHost& form) {
        forms::show_rule_outcome(outcome, form);
        return outcome;
    }

    // A table of the test's own in place of the template's table of that
    // name and its field rows.
    void replace_table(const db::TableDef& table) {
        if (c().has_table(table.name)) c().drop_table(table.name);
        c().execute("delete from gridoption where tablename=?", {table.name});
        c().create_table(table);
    }

    // Takes the template's field rows of these tables away, so a test's own
    // rows stand alone.
    void clear_rows(std::initializer_list<const char*> tables) {
        for (const char* table : tables) c().execute("delete from gridoption where tablename=?", {table});
    }

    // A window over the context, behaving like a document window when
    // `change_table` is given.
    FakeWindow window(std::vector<FakeField> fields, const std::string& change_table = "") {
        FakeWindow w(std::move(fields));
        w.context = &context;
        w.change_table = change_table;
        return w;
    }

    const std::string& database = name;
    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

}  // namespace morvantis::testing
