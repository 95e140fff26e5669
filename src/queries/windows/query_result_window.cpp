/*
 * Shows the rows of a query in a read-only grid with totals below, and prints them. show_result()
 * does the main work: it finds the table's source, runs the select, and only after success changes
 * titles, column formats and totals. A failed query puts the former record source back. Printing
 * takes what is on screen, with the window title naming the template and the visible footer pairs
 * forming the totals line, so those texts are state that later calls rely on.
 */
#include "queries/windows/query_result_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

#include "common/text.h"
#include "forms/footer_window.h"
#include "metadata/grid_select.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_keys.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/footer_total_text.h"
#include "queries/query_condition.h"
#include "queries/windows/query_print.h"
#include "queries/windows/query_windows.h"
#include "session/login_context.h"

namespace morvantis::queries {

QueryResultWindow::QueryResultWindow(session::LoginContext& context, QWidget* parent)
    : QueryResultWindow(context, ResultWindowLook{}, parent) {}

QueryResultWindow::QueryResultWindow(session::LoginContext& context, const ResultWindowLook& look, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(look.name);
    setWindowTitle(QString::fromUtf8(look.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(look.width, look.height);

    auto* outer = new QVBoxLayout(this);
    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    outer->addWidget(frame1);
    auto* panel = new QVBoxLayout(frame1);

    lbtitle = ui::make_title_label(frame1, QString::fromUtf8(look.title), look.title_points,
                                   QString::fromUtf8(look.title_colour));
    panel->addWidget(lbtitle);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(false);
    panel->addWidget(vsgrid1, 1);

    auto* footer = new QGridLayout;
    panel->addLayout(footer);
    // Each pair takes two grid columns. With three pairs to a row, k = 4 lands in row 4 / 3 = 1
    // with its label in column (4 % 3) * 2 = 2 and its total in column 3. pairs_per_row must not
    // be zero when there are pairs.
    for (int k = 0; k < look.footer_pairs; ++k) {
        auto* label = new QLabel(frame1);
        label->setObjectName(QString("Label1_%1").arg(k));
        auto* total = new QLineEdit(frame1);
        total->setObjectName(QString("Text1_%1").arg(k));
        total->setReadOnly(true);
        total->setAlignment(Qt::AlignRight);
        total->setMaximumWidth(look.total_width);
        label1_.push_back(label);
        text1_.push_back(total);
        footer->addWidget(label, k / look.pairs_per_row, (k % look.pairs_per_row) * 2, Qt::AlignRight);
        footer->addWidget(total, k / look.pairs_per_row, (k % look.pairs_per_row) * 2 + 1);
    }
    hide_footer();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uc_print1 = new ui::PictureButton(ui::ButtonFace::Print, frame1);
    uc_print1->setObjectName("uc_print1");
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    buttons->addWidget(uc_print1);
    buttons->addWidget(uc_exit1);
    panel->addLayout(buttons);
    connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action([this] { print(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    // Esc closes the result, as 退出 does.
    ui::set_escape_button(*this, *uc_exit1->Command1);
}

// Clears the totals as well as hiding them, so no figure of an earlier query can come back when a
// box is shown again.
void QueryResultWindow::hide_footer() {
    for (auto* label : label1_) label->setVisible(false);
    for (auto* total : text1_) {
        total->clear();
        total->setVisible(false);
    }
}

bool QueryResultWindow::show_result(const std::string& table, const std::string& title, const std::string& select,
                                    const metadata::SqlCondition& where, const std::string& order) {
    if (!context_.account_connection) return false;
    // Looked up before the data control is touched, so a failure here leaves the result on screen
    // as it was.
    QuerySource source;
    try {
        source = query_source(*context_.account_connection, table);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("查询失败：") + e.what());
        return false;
    }
    // Kept so that a failing select can be undone below.
    std::string old_source = Adodc1->record_source();
    db::Params old_params = Adodc1->record_source_params();
    try {
        Adodc1->set_connection(*context_.account_connection);
        // The three parts are joined as they stand, so the condition and the order must each bring
        // their own leading space.
        Adodc1->set_record_source(select + where.text + order, where.params);
        Adodc1->refresh();
    } catch (const std::exception& e) {
        ui::messages().info(std::string("查询失败：") + e.what());
        // Goes back to the former query. An empty old source means there was none to run again. A
        // second failure is swallowed because the operator has already been told of the first, and
        // false is returned either way.
        try {
            Adodc1->set_record_source(old_source, old_params);
            if (!old_source.empty()) Adodc1->refresh();
        } catch (const std::exception&) {
        }
        return false;
    }
    // The window title has to be the table name, as template_name() builds the template's file
    // name from it. The surrounding frame, where there is one, gets the same title.
    setWindowTitle(QString::fromStdString(table));
    if (QWidget* frame = ui::window_frame(this); frame != this) frame->setWindowTitle(windowTitle());
    lbtitle->setText(QString::fromStdString(title));
    vsgrid1->bind(Adodc1);
    // Computed columns are matched by trimmed caption, ignoring case, and shown with their own
    // decimals: 2 places give "0.00" and 0 places give "0". The other columns are set to an empty
    // format.
    for (int c = 0; c < vsgrid1->column_count(); ++c) {
        std::string caption = trim(vsgrid1->caption(c).toStdString()), format;
        for (auto& [computed, places] : source.computed_places)
            if (iequals(caption, trim(computed))) format = places > 0 ? "0." + std::string(places, '0') : "0";
        vsgrid1->set_column_format(c, format);
    }
    // The old totals go first, so that only pairs filled for this table remain visible. The totals
    // get the same condition and source as the rows, which keeps them in step with the grid.
    hide_footer();
    forms::show_gridoption_totals(*this, *Adodc1, *vsgrid1, false, table, where, source.from);
    bring_window_to_front(this);
    return true;
}

std::string QueryResultWindow::totals_line() const {
    std::vector<std::pair<std::string, std::string>> shown;
    // isHidden() tells whether the label itself was hidden; isVisible() would also be false while
    // the whole window is not shown, and the totals would be lost.
    for (std::size_t k = 0; k < label1_.size() && k < text1_.size(); ++k)
        if (!label1_[k]->isHidden()) shown.emplace_back(label1_[k]->text().toStdString(), text1_[k]->text().toStdString());
    return printing::footer_total_text(shown);
}

// A window titled SZRBB prints through "SZRBBcxjg.xls". Until show_result() succeeds the title is
// still the caption from the look.
std::string QueryResultWindow::template_name() const { return trim(windowTitle().toStdString()) + "cxjg.xls"; }

bool QueryResultWindow::print() {
    return print_query_result(context_, template_name(), *vsgrid1, lbtitle->text().toStdString(), totals_line());
}

}  // namespace morvantis::queries
