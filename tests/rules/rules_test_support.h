#pragma once
// A window faked for the rule engine, and a template database with the
// engine's rule rows, for the tests of the field rules. Engine only: the
// window's part (showing an outcome's messages, moving the focus) is played
// by the fixture that makes the fake.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/db/connection.h"
#include "rules/field_rules.h"
#include "rules/pick_list.h"
#include "rules/rule_host.h"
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
        if (rule_context && !change_table.empty() && field.visible) {
            ++change_steps;
            auto outcome = rules::apply_field_rules(rule_context(), *this, nullptr, index + 1, change_table,
                                                    field.caption, rules::masks::kHeaderChange);
            if (show_outcome) show_outcome(outcome, *this);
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
        call.rows = rule_context().connection->query(select, params).rows;
        pick_lists.push_back(call);
        if (pick_row && *pick_row < static_cast<int>(call.rows.size())) {
            std::vector<std::string> texts;
            for (auto& value : call.rows[*pick_row]) texts.push_back(value.text());
            for (auto& [box, text] : rules::pick_targets(texts, lookup_field_index, field_count()))
                set_field_text(box, text);
        }
    }

    rules::LineHost* lines() override { return line_host; }

    std::string text(int field_number) const { return fields.at(field_number - 1).text; }

    std::vector<FakeField> fields;
    // What the change steps and the pick list run on, and how the window
    // shows a change step's outcome: the fixture that makes the window sets
    // them (none: no change handling, no pick list).
    std::function<rules::RuleContext()> rule_context;
    std::function<void(const rules::RuleOutcome&, rules::RuleHost&)> show_outcome;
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

// The messages of the rule calls' outcomes in the order a window would have
// shown them; `messages->` reads like the scripted message service of the
// window tests.
struct ShownRuleMessages {
    std::vector<rules::RuleMessage> shown;

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& message : shown) out.push_back(message.text);
        return out;
    }
    void clear() { shown.clear(); }
    ShownRuleMessages* operator->() { return this; }
};

// A template database on each engine, the rule engine's view of a session
// on it (the working date 2024-03-05, the operator 张三), and the outcomes'
// messages recorded where a window would show them.
class RulesTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        context = {connection.get(), CivilDate{2024, 3, 5}, "张三"};
    }
    rules::RuleContext rules_context() const { return context; }

    // Takes in a rule call's outcome as the window would (its messages in
    // order, the focus moved to the field it asks for), and hands it on.
    rules::RuleOutcome show_outcome(rules::RuleOutcome outcome, rules::RuleHost& form) {
        messages.shown.insert(messages.shown.end(), outcome.messages.begin(), outcome.messages.end());
        if (outcome.focus_field && *outcome.focus_field < form.field_count()) form.focus_field(*outcome.focus_field);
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

    // A window over the session, behaving like a document window when
    // `change_table` is given.
    FakeWindow window(std::vector<FakeField> fields, const std::string& change_table = "") {
        FakeWindow w(std::move(fields));
        w.rule_context = [this] { return context; };
        w.show_outcome = [this](const rules::RuleOutcome& outcome, rules::RuleHost& form) {
            show_outcome(outcome, form);
        };
        w.change_table = change_table;
        return w;
    }

    const std::string& database = name;
    rules::RuleContext context;
    ShownRuleMessages messages;
};

}  // namespace morvantis::testing
