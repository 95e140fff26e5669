/*
 * Builds the list window of the formula items and hands its edits to the generic record forms. The
 * constructor only makes the widgets and wires the buttons; load() has to follow, as it sets the
 * heading and opens the data control the grid is bound to. For adding and modifying, the window
 * passes itself along as the list's owner, the interface through which its data control, a rebind
 * of the grid and the check in refuse_store() are reached.
 */
#include "ledger/statements/windows/formula_items_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/text.h"
#include "forms/add_modify_window.h"
#include "forms/list_record_actions.h"
#include "forms/list_source.h"
#include "ledger/statements/formula_item_expression.h"
#include "ledger/statements/report_formula.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger::statements {

namespace {

constexpr const char* kFormulaItemsTitle = "报表公式定义";
// The caption under which the add and modify windows hold the expression.
constexpr const char* kFormulaItemsExpressionCaption = "公式";
constexpr const char* kFormulaItemsSyntax[] = {
    "符号表示:1、第一个字母为Y则表示本列合计数-对应列为负数的合计；",
    "2、K表示取该科目及其子科目的合计数；",
    "3、Z表示取该科目的合计数（不包括其子科目）",
};

}  // namespace

FormulaItemsWindow::FormulaItemsWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), context_(catalog.context()) {
    setObjectName(kFormulaItemsWindowName);
    setWindowTitle(QString::fromUtf8(kFormulaItemsTitle));
    // Closing the window deletes it, so it must be created with new, and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(720, 480);

    auto* layout = new QVBoxLayout(this);
    lbtitle = ui::make_title_label(this, QString::fromUtf8(kFormulaItemsTitle), 16);
    layout->addWidget(lbtitle);
    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(this);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(false);
    vsgrid1->set_heading_sort(true);
    layout->addWidget(vsgrid1, 1);
    // The bound is written out and must match the number of strings in kFormulaItemsSyntax: a
    // larger one would read past the array, a smaller one would drop a help line.
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromUtf8(kFormulaItemsSyntax[k]), this);
        label->setObjectName(QString("Label1_%1").arg(k));
        layout->addWidget(label);
        Label1.push_back(label);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    add_record1 = new ui::PictureButton(ui::ButtonFace::AddRecord, this);
    add_record1->setObjectName("add_record1");
    uc_modi1 = new ui::PictureButton(ui::ButtonFace::Modify, this);
    uc_modi1->setObjectName("uc_modi1");
    uc_delete1 = new ui::PictureButton(ui::ButtonFace::Delete, this);
    uc_delete1->setObjectName("uc_delete1");
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    for (auto* button : {add_record1, uc_modi1, uc_delete1, uc_exit1}) buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(add_record1, &ui::PictureButton::pressed, this, ui::window_action(this, &FormulaItemsWindow::add_record));
    connect(uc_modi1, &ui::PictureButton::pressed, this, ui::window_action(this, &FormulaItemsWindow::modify_record));
    connect(uc_delete1, &ui::PictureButton::pressed, this,
            ui::window_action(this, &FormulaItemsWindow::delete_record));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

// The grid still exists here: QWidget's own destructor deletes the child widgets after this body
// has run.
FormulaItemsWindow::~FormulaItemsWindow() { vsgrid1->detach_from(this); }

void FormulaItemsWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + kFormulaItemsTitle));
    // Without an account connection the heading is set but the data control stays closed, the
    // state add_record() tests for.
    if (!context_.account_connection) return;
    forms::open_data_control(*Adodc1, context_, kFormulaItemsSelect);
    vsgrid1->bind(Adodc1);
}

void FormulaItemsWindow::add_record() {
    if (!Adodc1->is_open()) return;
    forms::open_add_window(context_, *this, this, kFormulaItemsTable);
}

void FormulaItemsWindow::modify_record() {
    forms::modify_selected_record(context_, *this, *vsgrid1, this, kFormulaItemsTable);
}

void FormulaItemsWindow::delete_record() { forms::delete_selected_record(*Adodc1, *vsgrid1); }

void FormulaItemsWindow::rebind_list() { vsgrid1->rebind(); }

std::optional<std::string> FormulaItemsWindow::refuse_store(const forms::AddModifyLayout& layout,
                                                            const std::vector<std::string>& texts) const {
    // Fields and texts are matched by position, and the loop ends at the shorter of the two. The
    // expression is found by its caption, so a caption changed in the layout but not in the
    // constant would let every text through. Blanks around the expression are ignored for the
    // check alone; the text itself is not altered. An empty result means there is no objection to
    // storing.
    for (std::size_t slot = 0; slot < layout.fields.size() && slot < texts.size(); ++slot)
        if (layout.fields[slot].key == kFormulaItemsExpressionCaption && !is_valid_item_expression(trim(texts[slot])))
            return std::string(kInvalidFormulaMessage);
    return std::nullopt;
}

}  // namespace morvantis::ledger::statements
