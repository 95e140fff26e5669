/*
 * Creates the labels and lookup buttons of the filter rows, places them with the filter panel's
 * boxes and answers the lookup rule's questions about them. A derived window constructs the rows,
 * calls place_filter_rows() to put them in its grid, and fill_filter_rows() to offer a table's
 * fields. A button press runs lookup(), which passes this object to the field rules as their
 * slots; a pick list they ask for opens through show_pick_list().
 */
#include "queries/windows/query_filter_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/text.h"
#include "forms/pick_list_window.h"
#include "forms/rule_messages.h"
#include "metadata/gridoption.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_action.h"
#include "rules/field_rules.h"

namespace morvantis::queries {
namespace {

// One caption per row: raising kQueryRowCount without adding a text here would leave a null
// pointer in the array.
const char* const kFilterRowCaptions[forms::kQueryRowCount] = {"查询条件一：", "查询条件二：", "查询条件三：",
                                                               "查询条件四："};

}  // namespace

QueryFilterRows::QueryFilterRows(session::LoginContext& context, QWidget* window)
    : filter(window), rows_context_(context), window_(window) {
    texts_ = filter.Text1;  // the value boxes are the lookup rule's fields
    for (int i = 0; i < forms::kQueryRowCount; ++i) {
        auto suffix = QString("_%1").arg(i);
        auto* label = new QLabel(QString::fromUtf8(kFilterRowCaptions[i]), window);
        label->setObjectName("Label1" + suffix);
        labels_.push_back(label);
        auto* button = new QPushButton(QStringLiteral("…"), window);
        button->setObjectName("Command1" + suffix);
        button->setFixedWidth(28);
        // Keeps Enter from pressing a lookup button by auto-default in a dialog, where it should
        // reach the window's own default button.
        button->setAutoDefault(false);
        buttons_.push_back(button);
        // i is captured by value, so each button keeps its own row after the loop has moved on.
        QObject::connect(button, &QPushButton::clicked, window, ui::window_action([this, i] { lookup(i); }));
    }
}

QWidget* QueryFilterRows::place_filter_rows(QGridLayout* rows, QWidget* panel, QWidget* previous) {
    // Chains each box behind the one before it and moves previous along. With no starting widget
    // the first call only records its box, and the chain begins there.
    auto tab = [&previous](QWidget* next) {
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 0; i < forms::kQueryRowCount; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(labels_[i]), static_cast<QWidget*>(filter.Combo1[i]),
                           static_cast<QWidget*>(filter.Combo2[i]), static_cast<QWidget*>(texts_[i]),
                           static_cast<QWidget*>(buttons_[i])})
            w->setParent(panel);
        filter.Combo1[i]->setMinimumWidth(150);
        texts_[i]->setMinimumWidth(150);
        rows->addWidget(labels_[i], i, 0);
        rows->addWidget(filter.Combo1[i], i, 1);
        rows->addWidget(filter.Combo2[i], i, 2);
        rows->addWidget(texts_[i], i, 3);
        rows->addWidget(buttons_[i], i, 4);
        tab(filter.Combo1[i]);
        tab(filter.Combo2[i]);
        tab(texts_[i]);
        tab(buttons_[i]);
        // A joiner stands between two rows, so the last row has none: four rows use Combo3[0] to
        // Combo3[2].
        if (i < forms::kQueryRowCount - 1) {
            filter.Combo3[i]->setParent(panel);
            rows->addWidget(filter.Combo3[i], i, 5);
            tab(filter.Combo3[i]);
        }
    }
    return previous;
}

void QueryFilterRows::fill_filter_rows(const metadata::Layout& layout) {
    // Cleared before filling, so that fields of a table shown earlier are not offered beside the
    // new ones.
    filter.clear_fields();
    filter.fill_fields(forms::query_field_lists(layout));
}

void QueryFilterRows::lookup(int row) {
    if (row < 0 || row >= forms::kQueryRowCount) return;
    std::string caption = trim(filter.Combo1[row]->currentText().toStdString());
    if (caption.empty()) {
        ui::messages().info(kChooseFieldFirstMessage);
        return;
    }
    // The rule takes the row counted from 1, so row 0 goes in as 1. The table comes from the
    // derived window, and the mask limits the rules applied to the lookup of stored values.
    forms::show_rule_outcome(rules::apply_field_rules(forms::rule_context(rows_context_), *this, nullptr, row + 1,
                                                      filter_table(), caption, rules::masks::kValuesInUse),
                             *this);
}

std::string QueryFilterRows::field_caption(int index) const { return filter.Combo1.at(index)->currentText().toStdString(); }

// The filter rows are never hidden one by one, so the rule may treat each slot as visible.
bool QueryFilterRows::field_visible(int) const { return true; }

void QueryFilterRows::show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                                     const db::Params& params) {
    forms::show_pick_list(rows_context_, window_, lookup_field_index, caption, select, params);
}

}  // namespace morvantis::queries
