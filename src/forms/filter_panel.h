#pragma once
// The four filter rows that the query window, the document browse window
// and the goods pickers show: per row a field list (`Combo1(k)`), an
// operator list (`Combo2(k)`) and a value box (`Text1(k)`), and between two
// rows a joiner list (`Combo3(k)`, the joiner before row k + 1). The panel
// makes the boxes on its parent, fills the field lists from a table's field
// rows, and turns what the operator chose into a condition
// (filter_condition.h). Where the boxes stand is the window's: two rows a
// line at designed places (place_two_per_line), or the window's own layout.
#include <string>
#include <vector>

#include "forms/records/filter_condition.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace morvantis::forms {

class FilterPanel {
public:
    // Makes the boxes as children of `parent`: each operator list holds the
    // operators with "=" chosen, each joiner list the joiners with "and".
    explicit FilterPanel(QWidget* parent);

    std::vector<QComboBox*> Combo1;  // field of row k
    std::vector<QComboBox*> Combo2;  // operator of row k
    std::vector<QLineEdit*> Text1;   // value of row k
    std::vector<QComboBox*> Combo3;  // joiner before row k + 1

    // Rows 0 and 1 on the line at `first_top`, rows 2 and 3 on the line at
    // `second_top` (twips, from the parent's left edge); the joiners of rows
    // 0-1 and 2-3 between them, the joiner of rows 1-2 at the left on
    // `middle_top`.
    void place_two_per_line(int first_top, int second_top, int middle_top);

    // Puts the boxes, row by row and then the joiners, in the tab order
    // right after `previous`.
    void tab_after(QWidget* previous);

    // The field lists: an empty entry first (so a row can be left without a
    // field again), then every caption; each row shows its preset, or the
    // empty entry without one.
    void fill_fields(const QueryFieldLists& lists);
    void clear_fields();
    void clear_values();

    // The rows and joiners as chosen.
    std::vector<QueryRow> rows() const;
    std::vector<std::string> joiner_texts() const;

    // The condition of the rows over the builder's table, joined as `join`
    // says; the message of every row dropped because its value did not fit
    // is shown. Throws FormsError as ConditionBuilder::build does.
    QueryCondition condition(const ConditionBuilder& builder, RowJoin join = RowJoin::NestFromLeft) const;
};

// Shows the mismatch message of every dropped row (information box, "软件信息").
void report_mismatches(const QueryCondition& condition);

}  // namespace morvantis::forms
