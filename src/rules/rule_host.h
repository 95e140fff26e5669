#pragma once
// What the rule engine needs of a window. The engine works on a window's
// header fields (the value boxes `Text1()` with their captions `Label1()`,
// indexed from 0), on the modal pick list, and on a document window's lines
// (the lines recordset and the grid bound to it) only through these small
// interfaces, so it runs without a window; the metadata windows implement
// them over their widgets and tests fake them.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace morvantis::db {
class PagedRecordset;
}  // namespace morvantis::db

namespace morvantis::rules {

// A document window's lines: the lines recordset (one field per shown line
// column, named by its caption, in `xh` order; the current record is the
// current line) and the grid that shows it (grid column c shows field c - 1).
class LineHost {
public:
    virtual ~LineHost() = default;

    // --- The lines recordset ---
    virtual bool has_current_line() = 0;
    virtual int line_field_count() = 0;
    // Field `field` counted from 0.
    virtual std::string line_field_name(int field) = 0;
    virtual db::Value line_value(int field) = 0;
    // Assigns a field of the current line without storing it.
    virtual void set_line_value(int field, const db::Value& value) = 0;
    // Stores the current line in the lines table at once; throws db::DbError
    // when the database refuses it.
    virtual void store_line() = 0;
    // Forgets what was assigned to the current line and not stored.
    virtual void discard_line_changes() = 0;

    // --- The grid ---
    // Lines shown (the caption row not counted).
    virtual int grid_line_count() = 0;
    // What grid line `line` (from 1) shows in grid column `column` (from 1).
    virtual db::Value grid_value(int line, int column) = 0;
};

// The window whose header fields the rules treat. Field indices count from 0
// (element i of `Text1()`); the engine's field numbers count from 1.
class RuleHost {
public:
    virtual ~RuleHost() = default;

    virtual int field_count() const = 0;
    virtual std::string field_text(int index) const = 0;
    // Counts as a change of the field, exactly like typing: a document window
    // runs the field's change handling (its header formula step) before this
    // returns. Setting the text a field already holds is no change.
    virtual void set_field_text(int index, const std::string& text) = 0;
    virtual std::string field_caption(int index) const = 0;
    virtual bool field_enabled(int index) const = 0;
    virtual void set_field_enabled(int index, bool enabled) = 0;
    virtual bool field_visible(int index) const = 0;
    virtual void focus_field(int index) = 0;

    // Shows the pick list ("列表选择") modal over the rows of `select` on the
    // account-set connection, with the looked-up field's caption, and returns
    // when it has closed. A chosen row is written into this window's fields
    // from field number `lookup_field_index` on (columns past the last field
    // are dropped). Throws db::DbError when the select is refused.
    virtual void show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                                const db::Params& params) = 0;

    // The window's lines, nullptr when it has none.
    virtual LineHost* lines() { return nullptr; }
};

// The record a window edits, as the rules read it from the window's data
// control (the header record of a document, the list window's current
// record when modifying).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    // The current record's value of the named column (letter case ignored);
    // nullopt without a current record or without such a column.
    virtual std::optional<db::Value> current_value(std::string_view column) = 0;
};

// The current record of a recordset, as a data control holds it.
class PagedRecordAccess final : public RecordAccess {
public:
    explicit PagedRecordAccess(db::PagedRecordset& recordset) : recordset_(recordset) {}
    std::optional<db::Value> current_value(std::string_view column) override;

private:
    db::PagedRecordset& recordset_;
};

// The lines part of a document window over its lines recordset, with the
// grid taken as showing the recordset's rows as they stand. A window whose
// grid shows something else overrides the grid methods.
class RecordsetLines : public LineHost {
public:
    explicit RecordsetLines(db::PagedRecordset& recordset) : recordset_(recordset) {}

    bool has_current_line() override;
    int line_field_count() override;
    std::string line_field_name(int field) override;
    db::Value line_value(int field) override;
    void set_line_value(int field, const db::Value& value) override;
    void store_line() override;
    void discard_line_changes() override;
    int grid_line_count() override;
    db::Value grid_value(int line, int column) override;

protected:
    db::PagedRecordset& recordset_;
};

}  // namespace morvantis::rules
