#pragma once
// The generic add window `ADD` ("新增窗口") and modify window `modi`
// ("修改窗口"), without the windows: their layout from the shown `gridoption`
// rows of a table and the write through the opening list's data control,
// each field addressed by its caption. A write hands back what it did and
// what to tell the operator; the saves that run the field rules first and
// tell it are add_modify_actions.h.
//
// A list window hands itself over as a ListCaller (typed: its data
// control, its refresh, its own add for a table that stores an add its own
// way) when it opens the window, with the table the window is over.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/records/header_values.h"
#include "forms/records/record_write.h"
#include "metadata/gridoption.h"
#include "platform/db/column_text.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::db {
class Connection;
class PagedRecordset;
class Value;
struct TableDef;
}  // namespace morvantis::db
namespace morvantis::rules {
class RuleHost;
class RecordAccess;
}  // namespace morvantis::rules
namespace morvantis::ui {
class DataControl;
}

namespace morvantis::forms {

inline constexpr const char* kAddWindowName = "ADD";
inline constexpr const char* kModifyWindowName = "modi";
inline constexpr const char* kAddWindowCaption = "新增窗口";
inline constexpr const char* kModifyWindowCaption = "修改窗口";

struct AddModifySlot {
    std::string caption;  // `gridcaption` as stored: the label text
    std::string key;      // trimmed caption: the caller's column and the rules' key
    metadata::FieldClass field_class = metadata::FieldClass::Other;
    bool lookup_button = false;  // `xz` not null, even when empty
};

struct AddModifyLayout {
    std::string table;                 // as handed over: the rules use it
    std::vector<AddModifySlot> fields;  // slot i: the (i + 1)-th shown row, at most 22
    bool truncated = false;            // the table has more shown rows than fields

    int last_field_index() const { return static_cast<int>(fields.size()) - 1; }
    // The add window's outer height in twips: 1700 + 370 x ((last slot + 1) div 2);
    // nullopt (the designed height) when the shown rows did not all fit.
    std::optional<int> add_window_height() const;
};

// The shown rows of `table` in `xh` order, at most 22. Throws FormsError when
// the table has no shown row.
AddModifyLayout add_modify_layout(db::Connection& connection, std::string_view table);

// The modify window's texts: the caller's current record, the column named
// by each slot's trimmed caption; NULL gives an empty text.
std::vector<std::string> current_record_texts(db::PagedRecordset& recordset, const AddModifyLayout& layout);

// Adds one record to the data control's recordset from the fields' texts
// (texts[i] for slot i) and stores it; the new record stays at the end of
// the list, current. A failure ("保存失败,请确认数据的正确性和数据的长度:"
// with the field's caption and text) forgets the new record.
RecordWrite insert_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                                    const std::vector<std::string>& texts);
// Writes the fields' trimmed texts into the current record and stores it;
// failures as for the insert, the record keeps its stored values.
RecordWrite update_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                                    const std::vector<std::string>& texts);

// An add that a table stores its own way (the price list: one row per
// matching goods item), in place of insert_record_from_form: the account
// connection (null when none is open), the window's fields as values
// (field i, checked by the rules), the list to write through and its table.
using AddWriter = std::function<RecordWrite(db::Connection* account_connection, const HeaderValues& fields,
                                            ui::DataControl& target, std::string_view table)>;

// How an add departs from the generic add `ADD`: the rate add window
// (rate_add.h) checks its fields with its own mask and no composite key,
// fills the goods fields on Enter in 型号 in place of the typed-text lookup
// and gives Esc no meaning.
struct AddVariant {
    std::string window_name = kAddWindowName;
    std::string save_mask;  // the field rules' mask on save; empty: the generic add's
    bool composite_key_check = true;
    bool enter_fills_goods = false;
    bool escape_cancels = true;
};

// What the add and modify windows use of the list window that opened them.
class ListCaller {
public:
    virtual ~ListCaller() = default;
    // The list's data control: the add and modify windows write through it.
    virtual ui::DataControl& list_data_control() = 0;
    // Shows the list's recordset again as it stands (rows added or changed).
    virtual void rebind_list() = 0;
    // Recomputes the footer totals of the list's table.
    virtual void show_footer_totals() = 0;
    // The list's own add, when its table stores an add its own way.
    virtual AddWriter add_writer() const { return {}; }
    // After an add stored its rows, the list rebound and its footer redone:
    // a window whose other lists show the same kind of rows reads them again.
    virtual void records_added() {}
    // Asked before an add or a modify stores, once the field rules passed,
    // with the fields' texts (texts[i] for slot i): a message refuses the
    // store; it is shown and nothing is stored.
    virtual std::optional<std::string> refuse_store(const AddModifyLayout& layout,
                                                    const std::vector<std::string>& texts) const {
        return std::nullopt;
    }
};

// --- The steps of a write, for the writers of their own ---

// The fields' texts of the window, slot by slot.
std::vector<std::string> form_texts(rules::RuleHost& form, const AddModifyLayout& layout);
// (list_base_table and assign_by_caption: record_write.h)

}  // namespace morvantis::forms
