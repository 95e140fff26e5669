/*
 * Fills the caption and total boxes of a list window, from sums over the list's table or from the
 * texts the grid shows. Both public functions gather the totals first and return the result of
 * fill_footer_pairs, so false can also mean that some totals found no pair.
 */
#include "forms/footer_window.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"

namespace morvantis::forms {
namespace {

bool fill_footer_pairs(FieldArrays& form, const std::vector<metadata::FooterTotal>& totals) {
    auto& labels = form.Label1();
    auto& texts = form.Text1();
    // A pair needs both a label and a box, so the shorter array sets the number. With 5 totals and
    // 3 pairs, three are shown, the message names both numbers and the result is false.
    std::size_t pairs = std::min(labels.size(), texts.size());
    for (std::size_t k = 0; k < totals.size() && k < pairs; ++k) {
        labels[k]->setText(QString::fromStdString(totals[k].caption));
        labels[k]->setVisible(true);
        texts[k]->setText(QString::fromStdString(totals[k].text));
        texts[k]->setVisible(true);
    }
    if (totals.size() > pairs) {
        ui::messages().info("合计字段有" + std::to_string(totals.size()) + "个,窗口只有" + std::to_string(pairs) +
                            "个合计栏,其余的合计未显示。");
        return false;
    }
    return true;
}

}  // namespace

bool show_gridoption_totals(FieldArrays& form, ui::DataControl& data_control, ui::Grid& grid, bool visible_only,
                            const std::string& table, const metadata::SqlCondition& condition, std::string_view from) {
    try {
        // Thrown inside the try so that a missing connection is told by the same message as a
        // failed sum.
        if (!data_control.connection()) throw std::runtime_error("数据控件没有连接");
        bool has_rows = data_control.is_open() && !data_control.recordset().eof() && grid.row_count() > 0;
        auto totals = metadata::gridoption_totals(*data_control.connection(), table, visible_only, condition, has_rows,
                                        grid.column_count() + 1, from);
        return fill_footer_pairs(form, totals);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("计算合计失败: ") + e.what());
        return false;
    }
}

// Works on the cell texts as the grid gives them; unlike the function above it catches nothing, so
// an exception reaches the caller.
bool show_grid_column_totals(FieldArrays& form, ui::Grid& grid, int key_columns) {
    metadata::ColumnTexts texts;
    for (int c = 0; c < grid.column_count(); ++c) texts.captions.push_back(grid.caption(c).toStdString());
    for (int r = 0; r < grid.row_count(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grid.column_count(); ++c) row.push_back(grid.text(r, c).toStdString());
        texts.rows.push_back(std::move(row));
    }
    return fill_footer_pairs(form, metadata::grid_column_totals(texts, key_columns));
}

}  // namespace morvantis::forms
