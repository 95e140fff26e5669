/*
 * Builds four rows of query controls and turns what is chosen in them into a condition. The
 * constructor creates the boxes; placement, tab order and field lists are set by separate calls
 * afterwards. rows() and joiner_texts() read the boxes afresh on each call and keep no copy, so
 * condition() works on what is shown at that moment. It hands both to the builder and then reports
 * the rows whose value did not fit.
 */
#include "forms/filter_panel.h"

#include <QComboBox>
#include <QLineEdit>

#include "common/text.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"

namespace morvantis::forms {

namespace {

std::string combo_text(const QComboBox* box) { return box->currentText().toStdString(); }

QRect filter_rect(int left, int top, int width, int height) {
    return QRect(ui::twips_to_pixels(left), ui::twips_to_pixels(top), ui::twips_to_pixels(width),
                 ui::twips_to_pixels(height));
}

}  // namespace

FilterPanel::FilterPanel(QWidget* parent) {
    for (int k = 0; k < kQueryRowCount; ++k) {
        auto suffix = QString("_%1").arg(k);
        auto* field = new QComboBox(parent);
        field->setObjectName("Combo1" + suffix);
        Combo1.push_back(field);

        auto* op = new QComboBox(parent);
        op->setObjectName("Combo2" + suffix);
        for (auto* o : kQueryOperators) op->addItem(QString::fromUtf8(o));
        op->setCurrentIndex(0);
        Combo2.push_back(op);

        auto* value = new QLineEdit(parent);
        value->setObjectName("Text1" + suffix);
        Text1.push_back(value);
    }
    for (int k = 0; k < kQueryRowCount - 1; ++k) {
        auto* joiner = new QComboBox(parent);
        joiner->setObjectName(QString("Combo3_%1").arg(k));
        for (auto* j : kJoiners) joiner->addItem(QString::fromUtf8(j));
        // The default joiner is trimmed before the search because findText compares whole texts; a
        // text that is not in the list gives -1, which leaves the box with nothing chosen.
        joiner->setCurrentIndex(joiner->findText(QString::fromStdString(trim(kDefaultJoiner))));
        Combo3.push_back(joiner);
    }
}

void FilterPanel::place_two_per_line(int first_top, int second_top, int middle_top) {
    const int row_left[kQueryRowCount] = {120, 5040, 120, 5040};
    const int row_top[kQueryRowCount] = {first_top, first_top, second_top, second_top};
    // Boxes within a row stand 60 twips apart: row 0 has its field list from 120 to 1820, its
    // operator from 1880 to 2580 and its value from 2640 to 4140. The joiner from 4230 to 4950
    // then fits before row 1 at 5040.
    for (int k = 0; k < kQueryRowCount; ++k) {
        Combo1[k]->setGeometry(filter_rect(row_left[k], row_top[k], 1700, 330));
        Combo2[k]->setGeometry(filter_rect(row_left[k] + 1760, row_top[k], 700, 330));
        Text1[k]->setGeometry(filter_rect(row_left[k] + 2520, row_top[k], 1500, 330));
    }
    Combo3[0]->setGeometry(filter_rect(4230, first_top, 720, 330));
    Combo3[1]->setGeometry(filter_rect(120, middle_top, 720, 330));
    Combo3[2]->setGeometry(filter_rect(4230, second_top, 720, 330));
}

void FilterPanel::tab_after(QWidget* previous) {
    // previous is captured by reference, so each call links the next box to the one linked before
    // it.
    auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int k = 0; k < kQueryRowCount; ++k) {
        chain(Combo1[k]);
        chain(Combo2[k]);
        chain(Text1[k]);
    }
    for (auto* joiner : Combo3) chain(joiner);
}

// Entries are appended, so a refill needs clear_fields() first or the captions stand twice. A
// preset that is no caption makes findText return -1, which max turns into entry 0, the empty one.
void FilterPanel::fill_fields(const QueryFieldLists& lists) {
    for (int k = 0; k < kQueryRowCount; ++k) {
        QComboBox* box = Combo1[k];
        box->addItem(QString());
        for (auto& caption : lists.captions) box->addItem(QString::fromStdString(caption));
        box->setCurrentIndex(std::max(0, box->findText(QString::fromStdString(lists.presets[k]))));
    }
}

void FilterPanel::clear_fields() {
    for (auto* box : Combo1) box->clear();
}

void FilterPanel::clear_values() {
    for (auto* value : Text1) value->clear();
}

std::vector<QueryRow> FilterPanel::rows() const {
    std::vector<QueryRow> rows;
    for (int k = 0; k < kQueryRowCount; ++k)
        rows.push_back({combo_text(Combo1[k]), combo_text(Combo2[k]), Text1[k]->text().toStdString()});
    return rows;
}

std::vector<std::string> FilterPanel::joiner_texts() const {
    std::vector<std::string> texts;
    for (auto* box : Combo3) texts.push_back(combo_text(box));
    return texts;
}

QueryCondition FilterPanel::condition(const ConditionBuilder& builder, RowJoin join) const {
    QueryCondition condition = builder.build(rows(), joiner_texts(), join);
    report_mismatches(condition);
    return condition;
}

void report_mismatches(const QueryCondition& condition) {
    for (auto& caption : condition.mismatched) ui::messages().info(mismatch_message(caption));
}

}  // namespace morvantis::forms
