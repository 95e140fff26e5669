#pragma once
// The generic add window `ADD` ("新增窗口") and modify window `modi`
// ("修改窗口"), without the windows: their layout from the shown `gridoption`
// rows of a table, the save (field rules, composite key, write) and the
// write itself through the opening list's data control, each field
// addressed by its caption.
//
// A list window hands itself over in the login context: `caller_form` (a
// QWidget that implements ListCaller), `current_table_name` and
// `caller_data_control` (its ui::DataControl).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/gridoption.h"

namespace morvantis::db {
class Connection;
class PagedRecordset;
}  // namespace morvantis::db
namespace morvantis::rules {
class RuleHost;
class RecordAccess;
}  // namespace morvantis::rules
namespace morvantis::shell {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
}

namespace morvantis::forms {

inline constexpr int kAddModifySlotCount = 22;
inline constexpr const char* kAddWindowName = "ADD";
inline constexpr const char* kModifyWindowName = "modi";
inline constexpr const char* kAddWindowCaption = "新增窗口";
inline constexpr const char* kModifyWindowCaption = "修改窗口";
inline constexpr const char* kRecordSavedMessage = "保存成功!";
inline constexpr const char* kRecordSaveFailedMessage = "保存失败,请确认数据的正确性和数据的长度:";
// The price list: an add for it stores one row per matching goods item. The
// name is compared exactly, letter case included.
inline constexpr const char* kPriceListTable = "BJB";

// What the add and modify windows use of the list window that opened them.
class ListCaller {
public:
    virtual ~ListCaller() = default;
    // Shows the list's recordset again as it stands (rows added or changed).
    virtual void rebind_list() = 0;
    // Recomputes the footer totals of the list's table.
    virtual void show_footer_totals() = 0;
};

struct AddModifySlot {
    std::string caption;  // `gridcaption` as stored: the label text
    std::string key;      // trimmed caption: the caller's column and the rules' key
    FieldClass field_class = FieldClass::Other;
    bool lookup_button = false;  // `xz` not null, even when empty
};

struct AddModifyLayout {
    std::string table;                 // as handed over: the rules and the price-list test use it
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
// the list, current. On a failure shows "保存失败,请确认数据的正确性和数据的
// 长度:" with the field's caption and text, forgets the new record (the list
// stays as it was) and returns false. On success shows "保存成功!".
bool insert_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                             const std::vector<std::string>& texts);
// Writes the fields' trimmed texts into the current record and stores it;
// failures as for the insert, the record keeps its stored values.
bool update_record_from_form(ui::DataControl& target, const AddModifyLayout& layout,
                             const std::vector<std::string>& texts);

// The saves. `form` is the window (slot i is its field i); `caller` the
// opening list's data control. The field rules run over every visible field
// ("11100011" adding, "11200011" modifying; every failing field reports),
// then the composite key ("001", "002"), then the write: an add on table
// "BJB" stores one row per matching goods item. True when stored; the
// context's `validation_passed` tells the same.
bool save_add_form(shell::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                   ui::DataControl& caller);
bool save_modify_form(shell::LoginContext& context, rules::RuleHost& form, const AddModifyLayout& layout,
                      ui::DataControl& caller);

// The price-list insert: the window's brand and model fields (the shown rows
// whose column is PP and XH) select the goods items of `spda` (both given:
// exactly that item; one given: a LIKE pattern as typed) and one row is
// stored per item, with the item's brand and model and the window's other
// values, all in one transaction. Refuses an empty brand and model, and says
// so when no goods item matched; nothing is stored then. Returns the number
// of rows stored (0 after a refusal or a failure, with `validation_passed`
// cleared).
int insert_price_list_rows(shell::LoginContext& context, rules::RuleHost& form, ui::DataControl& target,
                           std::string_view table_name);

inline constexpr const char* kNoBrandOrModelMessage = "品牌和型号不能都为空!";
inline constexpr const char* kNoGoodsMatchedMessage = "没有找到符合品牌和型号的商品,没有保存任何记录。";

}  // namespace morvantis::forms
