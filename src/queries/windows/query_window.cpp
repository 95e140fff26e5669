/*
 * Turns condition rows over one table into a select and a condition, and sends them one of three
 * ways: to a result handler, back to the opener's own list, or to the result window. The
 * constructor builds the panel, prepare() ties the window to an opener, table and mode, and
 * run_query() builds the query and picks the way. All of them share table_, which has to match the
 * field lists on show because the condition is built over that table.
 */
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "queries/windows/query_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/text.h"
#include "forms/footer_window.h"
#include "metadata/grid_select.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_frame.h"
#include "queries/query_condition.h"
#include "queries/windows/condition_window_frame.h"
#include "queries/windows/query_result_window.h"
#include "queries/windows/query_windows.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::queries {
namespace {

void query_failed(const std::exception& e) { ui::messages().info(std::string("查询失败：") + e.what()); }

}  // namespace

QueryWindow::QueryWindow(session::WindowCatalog& catalog, const std::string& table, QWidget* parent)
    : QWidget(parent),
      QueryFilterRows(catalog.context(), this),
      frame1(new QFrame(this)),
      catalog_(catalog),
      context_(catalog.context()) {
    auto [panel, title] =
        lay_out_condition_window(*this, *frame1, kQueryWindowName, QStringLiteral("查询窗口"), QStringLiteral("查询"));
    lbtitle = title;

    auto* rows = new QGridLayout;
    panel->addLayout(rows);
    place_filter_rows(rows, frame1);

    Check1 = new QCheckBox(QStringLiteral("将查询条件设定为查询默认值"), frame1);
    Check1->setObjectName("Check1");
    panel->addWidget(Check1);

    auto [yes, cancel] = add_condition_buttons(*this, *frame1, *panel, [this] { run_query(); });
    uc_yes1 = yes;
    uc_cancel1 = cancel;

    table_ = trim(table);
    // Reads table_, so it comes after the assignment. With the default empty name the lists stay
    // empty until prepare() names a table.
    load_field_lists();
}

void QueryWindow::load_field_lists() {
    // Cleared before the early return, so that without an account or a table name the rows do not
    // go on offering the fields of an earlier table.
    filter.clear_fields();
    if (!context_.account_connection || table_.empty()) return;
    try {
        fill_filter_rows(metadata::Layout::load(*context_.account_connection, table_));
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取查询项目失败：") + e.what());
    }
}

void QueryWindow::prepare(QWidget* opener, const std::string& table, const std::string& mode,
                          const std::string& title) {
    opener_ = opener;
    mode_ = trim(mode);
    lbtitle->setText(QString::fromStdString(title));
    centre_title();
    // A window still open from another table shows that table's fields no more.
    if (trim(table) != table_) {
        // table_ is set first because load_field_lists() reads it. Values entered for the old
        // table go with its fields; when the same table is opened again, this block is skipped and
        // the rows keep what was entered.
        table_ = trim(table);
        load_field_lists();
        filter.clear_values();
    }
}

void QueryWindow::centre_title() {
    lbtitle->adjustSize();
    lbtitle->setAlignment(Qt::AlignHCenter);
}

bool QueryWindow::run_query() {
    if (!context_.account_connection) {
        ui::messages().info("没有打开帐套,不能查询。");
        return false;
    }
    db::Connection& connection = *context_.account_connection;
    std::vector<std::string> captions;
    for (auto& row : filter.rows()) captions.push_back(row.caption);

    forms::QueryCondition condition;
    std::string select;
    try {
        // A kind's lines show their issue costs as priced, computed as they are read.
        source_ = query_source(connection, table_);
        forms::ConditionBuilder builder(connection, table_);
        // The defaults are stored before the condition is built, so an error raised while building
        // it comes after the store. An error in the store itself ends the query through the same
        // catch.
        if (Check1->isChecked()) store_default_query_rows(connection, builder.layout(), captions);
        condition = filter.condition(builder, forms::RowJoin::NestFromLeft);
        // A list reads a page at a time by its hidden key, which the data
        // control adds to a select from the table itself.
        const auto all = metadata::SelectMode::All;
        // An empty source_.from means the table itself is read, where the data control can add the
        // hidden key. Another source needs a select that already carries the key.
        select = source_.from.empty()
                     ? metadata::build_grid_select(connection, builder.layout(), all)
                     : metadata::build_keyed_grid_select(connection, builder.layout(), all, source_.from);
    } catch (const std::exception& e) {
        query_failed(e);
        return false;
    }
    // A handler takes precedence over the modes, so mode_ is not looked at when one is set.
    // Otherwise the first character decides; the check for an empty mode has to stay ahead of
    // front(), which is undefined on an empty string.
    if (result_handler_) return result_handler_(select, condition.where);
    if (mode_.empty()) return false;
    switch (mode_.front()) {
        case '0': return requery_opener(select, condition.where);
        case '1': return show_result(select, condition.where);
        default: return false;
    }
}

bool QueryWindow::requery_opener(const std::string& select, const metadata::SqlCondition& where) {
    // The QPointer reads null once the opener has been destroyed, which leads to the same message
    // as an opener without the two named widgets.
    QWidget* opener = opener_.data();
    auto* data_control = opener ? opener->findChild<ui::DataControl*>("Adodc1") : nullptr;
    auto* grid = opener ? opener->findChild<ui::Grid*>("vsgrid1") : nullptr;
    if (!data_control || !grid) {
        ui::messages().info("打开查询的窗口已经关闭或没有可以查询的列表。");
        return false;
    }
    // A refused query puts the list back as it was.
    std::string old_source = data_control->record_source();
    // Source and parameters are saved as copies and belong together: the old text can only run
    // again with its own values.
    db::Params old_params = data_control->record_source_params();
    try {
        data_control->set_connection(*context_.account_connection);
        data_control->set_record_source(select + where.text, where.params);
        data_control->refresh();
    } catch (const std::exception& e) {
        query_failed(e);
        try {
            data_control->set_record_source(old_source, old_params);
            // A list that had no source before gets the empty one back and is not refreshed. A
            // second failure is swallowed, as the operator has already been told of the first.
            if (!old_source.empty()) data_control->refresh();
        } catch (const std::exception&) {
        }
        return false;
    }
    grid->bind(data_control);
    // Only an opener with field arrays has a footer to fill. The totals take the same table,
    // condition and source as the list, so that both cover the same rows.
    if (auto* footer = dynamic_cast<forms::FieldArrays*>(opener))
        forms::show_gridoption_totals(*footer, *data_control, *grid, false, table_, where, source_.from);
    // Closed first: closing activates another window, and the opener is to end up in front.
    QPointer<QWidget> keep(opener);
    ui::close_window(this);
    // keep turns null if the opener is destroyed during the close. No member of this window is
    // used after it has been closed.
    if (keep) bring_window_to_front(keep);
    return true;
}

bool QueryWindow::show_result(const std::string& select, const metadata::SqlCondition& where) {
    auto* window = dynamic_cast<QueryResultWindow*>(catalog_.open(kQueryResultWindowName));
    if (!window) {
        ui::messages().info("不能打开查询结果窗口。");
        return false;
    }
    // The title grows at each stage: an opener titled "销售" gives "销售查询" here and "销售查询结果" in the
    // result window.
    return window->show_result(table_, lbtitle->text().toStdString() + "结果", select, where);
}

void QueryWindow::set_result_handler(ResultHandler handler) {
    result_handler_ = std::move(handler);
    // Hiding alone would not do: run_query() reads the check state whether or not the box is
    // visible, and a ticked one would still store defaults.
    Check1->setChecked(false);
    Check1->hide();
}

QueryWindow* open_query_window(session::WindowCatalog& catalog, QWidget* opener, const std::string& table,
                               const std::string& mode, const std::string& opener_title) {
    // Captures the arguments by reference, so the catalogue has to call it before open() returns.
    auto prepare = [&](QWidget& w) {
        if (auto* query = dynamic_cast<QueryWindow*>(&w)) query->prepare(opener, table, mode, opener_title + "查询");
    };
    return dynamic_cast<QueryWindow*>(catalog.open(kQueryWindowName, false, false, prepare));
}

}  // namespace morvantis::queries
