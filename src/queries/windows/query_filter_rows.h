#pragma once
// The four filter rows of the query and statistics windows with their row
// labels and lookup buttons: a window built on them is the slots of the
// lookup rule (the value boxes are its fields, the field chosen in a row is
// that field's caption), and the lookup button of row i lists the values
// already stored in the chosen field's column.
#include <string>

#include "forms/field_slots.h"
#include "forms/filter_panel.h"

class QGridLayout;
class QWidget;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::metadata {
class Layout;
}

namespace morvantis::queries {

inline constexpr const char* kChooseFieldFirstMessage = "请先选择需要查询的项目！";

class QueryFilterRows : public forms::FieldSlots<> {
public:
    // The four rows; their value boxes are the slots' Text1().
    forms::FilterPanel filter;

    // The lookup button of row i: the values already stored in the field's
    // column, or a message when the row has no field yet.
    void lookup(int row);

    std::string field_caption(int index) const override;
    bool field_visible(int index) const override;
    void show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                        const db::Params& params) override;

protected:
    // `window`: the window built on the rows, whose actions the buttons run.
    QueryFilterRows(session::LoginContext& context, QWidget* window);
    virtual ~QueryFilterRows() = default;

    // The rows one a line into `rows` on `panel`: label, field, operator,
    // value, lookup button and the joiner after the row; in the tab order
    // after `previous` (none: from the first row's field on). Returns the
    // last box of the tab order.
    QWidget* place_filter_rows(QGridLayout* rows, QWidget* panel, QWidget* previous = nullptr);
    // The field lists from the table's field rows, with the default rows preset.
    void fill_filter_rows(const metadata::Layout& layout);
    // The table whose fields the rows offer.
    virtual std::string filter_table() const = 0;

private:
    session::LoginContext& rows_context_;
    QWidget* window_;
};

}  // namespace morvantis::queries
