/*
 * Turns the chosen group fields, summed fields and filter rows into one statement and hands it to
 * the result window. prepare_statistics has to name the table first, because the lists, the filter
 * rows and the request all work from table_. On OK, run_statistics collects the choices, has
 * build_statistics make the statement, and opens the result window through the catalog. Each step
 * that fails tells the operator and returns false without touching the choices.
 */
#include "queries/windows/statistics_window.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/text.h"
#include "metadata/gridoption.h"
#include "platform/ui/document_background.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "queries/query_condition.h"
#include "queries/statistics.h"
#include "queries/windows/condition_window_frame.h"
#include "queries/windows/statistics_result_window.h"
#include "session/login_context.h"

namespace morvantis::queries {
namespace {

const char* const kStatisticsLevelCaptions[3] = {"第一级条件", "第二级条件", "第三级条件"};

QComboBox* statistics_list(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(150);
    return box;
}

// An empty entry first, so that a choice can be taken back.
void fill_statistics_list(QComboBox* box, const std::vector<std::string>& captions) {
    box->clear();
    box->addItem(QString());
    for (auto& caption : captions) box->addItem(QString::fromStdString(caption));
}

// Gives the caption as shown, not a column name; the blank entry and an unfilled list both give an
// empty string.
std::string chosen(const QComboBox* box) { return box->currentText().toStdString(); }

}  // namespace

// Builds the window with its lists still empty, since no table is known yet; prepare_statistics
// fills them.
StatisticsWindow::StatisticsWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent),
      QueryFilterRows(catalog.context(), this),
      frame1(new QFrame(this)),
      catalog_(catalog),
      context_(catalog.context()) {
    auto [panel, title] = lay_out_condition_window(*this, *frame1, kStatisticsWindowName,
                                                   QStringLiteral("统计查询分析"), QStringLiteral("统计查询"));
    lbtitle = title;

    auto* choices = new QHBoxLayout;
    panel->addLayout(choices);
    auto* groups = new QGroupBox(QStringLiteral("汇总类别"), frame1);
    auto* group_rows = new QGridLayout(groups);
    Combo12 = statistics_list(groups, "Combo12");
    Combo13 = statistics_list(groups, "Combo13");
    Combo14 = statistics_list(groups, "Combo14");
    QComboBox* levels[3] = {Combo12, Combo13, Combo14};
    for (int i = 0; i < 3; ++i) {
        group_rows->addWidget(new QLabel(QString::fromUtf8(kStatisticsLevelCaptions[i]), groups), i, 0);
        group_rows->addWidget(levels[i], i, 1);
    }
    choices->addWidget(groups);

    auto* sums = new QGroupBox(QStringLiteral("汇总字段"), frame1);
    auto* sum_rows = new QVBoxLayout(sums);
    Combo4 = statistics_list(sums, "Combo4");
    Combo5 = statistics_list(sums, "Combo5");
    Combo6 = statistics_list(sums, "Combo6");
    for (QComboBox* box : {Combo4, Combo5, Combo6}) sum_rows->addWidget(box);
    choices->addWidget(sums);

    auto* filters = new QGroupBox(QStringLiteral("过滤条件"), frame1);
    auto* rows = new QGridLayout(filters);
    // Each call puts the second box right after the first, so the chain runs from front to back:
    // group levels, then sums. Its last link, Combo6, is passed on to place_filter_rows.
    QWidget::setTabOrder(Combo12, Combo13);
    QWidget::setTabOrder(Combo13, Combo14);
    QWidget::setTabOrder(Combo14, Combo4);
    QWidget::setTabOrder(Combo4, Combo5);
    QWidget::setTabOrder(Combo5, Combo6);
    place_filter_rows(rows, filters, Combo6);
    panel->addWidget(filters);

    auto [yes, cancel] = add_condition_buttons(*this, *frame1, *panel, [this] { run_statistics(); });
    uc_yes1 = yes;
    uc_cancel1 = cancel;
}

void StatisticsWindow::prepare_statistics(const std::string& table) {
    // Names are compared trimmed, so reopening the window for the same table returns here and
    // keeps the choices made.
    if (trim(table) == table_) return;
    // Set before load_lists, which reads table_ and not a parameter.
    table_ = trim(table);
    load_lists();
    filter.clear_values();
}

void StatisticsWindow::load_lists() {
    // Emptied before anything can return or throw, so that captions of the previous table never
    // stay beside the new table_.
    filter.clear_fields();
    for (QComboBox* box : {Combo12, Combo13, Combo14, Combo4, Combo5, Combo6}) box->clear();
    if (!context_.account_connection || table_.empty()) return;
    try {
        // One layout serves the filter rows and both kinds of list, so they all describe the same
        // state of the table's fields.
        const metadata::Layout layout = metadata::Layout::load(*context_.account_connection, table_);
        fill_filter_rows(layout);
        const StatisticsFieldLists lists = statistics_field_lists(layout);
        for (QComboBox* box : {Combo12, Combo13, Combo14}) fill_statistics_list(box, lists.group_by);
        for (QComboBox* box : {Combo4, Combo5, Combo6}) fill_statistics_list(box, lists.sums);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取统计项目失败：") + e.what());
    }
}

bool StatisticsWindow::run_statistics() {
    if (!context_.account_connection) {
        ui::messages().info("没有打开帐套,不能统计。");
        return false;
    }
    StatisticsRequest request;
    request.table = table_;
    // Both lists always carry three entries, blanks included: a choice in Combo12 alone gives that
    // caption and two empty strings.
    request.group_by = {chosen(Combo12), chosen(Combo13), chosen(Combo14)};
    request.sums = {chosen(Combo4), chosen(Combo5), chosen(Combo6)};
    request.rows = filter.rows();
    request.joiners = filter.joiner_texts();
    StatisticsStatement statement;
    // Building can fail in two ways: an exception, reported with its text, or a refusal returned
    // in the statement, which has a message of its own.
    try {
        statement = build_statistics(*context_.account_connection, request);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("统计失败：") + e.what());
        return false;
    }
    if (statement.refusal != StatisticsRefusal::None) {
        ui::messages().info(statistics_refusal_message(statement.refusal));
        return false;
    }
    // A mismatch is only reported, one message per caption; the statistic still runs afterwards.
    for (auto& caption : statement.mismatched) ui::messages().info(forms::mismatch_message(caption));

    // The cast gives null both when the catalog opens nothing and when it opens a window of
    // another type, so one test covers both.
    auto* result = dynamic_cast<StatisticsResultWindow*>(catalog_.open(kStatisticsResultWindowName));
    if (!result) {
        ui::messages().info("不能打开统计结果窗口。");
        return false;
    }
    // The group column count comes from the built statement, not from the three boxes, and tells
    // the result window where the sums begin. A label reading "统计查询" gives the title "统计查询结果".
    return result->show_statistics(lbtitle->text().toStdString() + "结果", statement.sql, statement.params,
                                   statement.group_columns, statement.sum_places);
}

}  // namespace morvantis::queries
