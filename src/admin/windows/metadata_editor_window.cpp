/*
 * Shows metadata rows in an editable grid, with tools to build a table from them, run a typed SQL
 * command and recalculate the stock. load() cleans up the metadata, binds all rows and fills the
 * table list; choosing a table or the sort mode binds the grid again through bind_rows. Cell edits
 * pass through write_cell, which checks field names and types before the model gets them. Adding
 * and deleting work on whatever Adodc1 was last opened with, while the build takes its table from
 * the combo box.
 */
#include "admin/windows/metadata_editor_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

#include "admin/metadata_editor.h"
#include "admin/sql_command.h"
#include "common/text.h"
#include "forms/records/forms_error.h"
#include "forms/list_record_actions.h"
#include "forms/list_source.h"
#include "inventory/windows/stock_recalculation_dialog.h"
#include "platform/db/connection.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::admin {

namespace {

// With no more than one failure what() is enough; with several, each gets its own line, so "a" and
// "b" become "a\nb".
std::string metadata_editor_failure_text(const forms::FormsError& error) {
    if (error.failures().size() <= 1) return error.what();
    std::string text;
    for (auto& failure : error.failures()) text += (text.empty() ? "" : "\n") + failure;
    return text;
}

}  // namespace

MetadataEditorWindow::MetadataEditorWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), context_(catalog.context()) {
    setObjectName(kMetadataEditorWindow);
    setWindowTitle("数据浏览");
    setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(*this);
    resize(960, 640);

    auto* outer = new QVBoxLayout(this);
    frame1 = new QWidget(this);
    frame1->setObjectName("frame1");
    outer->addWidget(frame1);
    auto* layout = new QVBoxLayout(frame1);
    lbtitle = ui::make_title_label(frame1, "开发工具", 16);
    layout->addWidget(lbtitle);

    auto* top = new QHBoxLayout;
    Combo1 = new QComboBox(frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    Combo1->setMinimumWidth(200);
    top->addWidget(Combo1);
    auto* options = new QGroupBox("选项", frame1);
    auto* options_layout = new QHBoxLayout(options);
    Option1 = new QRadioButton("修改", options);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("排序", options);
    Option2->setObjectName("Option2");
    options_layout->addWidget(Option1);
    options_layout->addWidget(Option2);
    top->addWidget(options);
    top->addStretch(1);
    Command1 = new QPushButton("建立当前表", frame1);
    Command1->setObjectName("Command1");
    Command4 = new QPushButton("重新计算库存", frame1);
    Command4->setObjectName("Command4");
    // Adjusting the issue cost is the cost adjustment's work; the button stays as a marker.
    Command2 = new QPushButton("调整出仓成本", frame1);
    Command2->setObjectName("Command2");
    Command2->setEnabled(false);
    for (auto* button : {Command1, Command4, Command2}) top->addWidget(button);
    layout->addLayout(top);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    layout->addWidget(vsgrid1, 1);

    auto* command_box = new QGroupBox("命令窗口", frame1);
    auto* command_layout = new QHBoxLayout(command_box);
    Text1 = new QPlainTextEdit(command_box);
    Text1->setObjectName("Text1");
    Text1->setMaximumHeight(90);
    Command3 = new QPushButton("执行", command_box);
    Command3->setObjectName("Command3");
    command_layout->addWidget(Text1, 1);
    command_layout->addWidget(Command3);
    layout->addWidget(command_box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    add_record1 = new ui::PictureButton(ui::ButtonFace::AddRecord, frame1);
    add_record1->setObjectName("add_record1");
    uc_delete1 = new ui::PictureButton(ui::ButtonFace::Delete, frame1);
    uc_delete1->setObjectName("uc_delete1");
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    for (auto* button : {add_record1, uc_delete1, uc_exit1}) buttons->addWidget(button);
    layout->addLayout(buttons);

    // Sends each grid edit through write_cell, where a false result means that the text was not
    // accepted.
    vsgrid1->set_cell_write([this](int row, int column, const QString& text) { return write_cell(row, column, text); });
    connect(Combo1, &QComboBox::activated, this, ui::window_action(this, &MetadataEditorWindow::show_chosen_table));
    // `clicked` is raised by the operator and not by setChecked, so set_modify_mode can set both
    // buttons without calling itself again.
    connect(Option1, &QRadioButton::clicked, this, ui::window_action([this] { set_modify_mode(true); }));
    connect(Option2, &QRadioButton::clicked, this, ui::window_action([this] { set_modify_mode(false); }));
    connect(add_record1, &ui::PictureButton::pressed, this, ui::window_action(this, &MetadataEditorWindow::add_row));
    connect(uc_delete1, &ui::PictureButton::pressed, this,
            ui::window_action(this, &MetadataEditorWindow::delete_row));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    connect(Command1, &QPushButton::clicked, this,
            ui::window_action(this, &MetadataEditorWindow::build_current_table));
    connect(Command3, &QPushButton::clicked, this, ui::window_action(this, &MetadataEditorWindow::run_command));
    connect(Command4, &QPushButton::clicked, this,
            ui::window_action(this, &MetadataEditorWindow::recalculate_stock));
}

// The grid's write callback captures `this`, and the grid is deleted only later, by the QWidget
// base, so it is detached here first.
MetadataEditorWindow::~MetadataEditorWindow() { vsgrid1->detach_from(this); }

void MetadataEditorWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + "开发工具"));
    // Starts in the state that set_modify_mode(true) leaves: Option1 checked and the grid
    // editable. This holds even when there is no connection and the grid stays empty.
    Option1->setChecked(true);
    vsgrid1->set_editable(true);
    if (!context_.account_connection) return;
    db::Connection& connection = *context_.account_connection;
    // Runs before the first select, so that the rows shown and the table names listed are those
    // the cleaning leaves.
    clean_up_metadata(connection);
    bind_rows(metadata_rows_select());
    Combo1->clear();
    for (auto& name : metadata_table_names(connection)) Combo1->addItem(QString::fromStdString(name));
    // The first addItem selects its entry. Index -1 and an empty text undo that, so until a table
    // is chosen the sort shows every row and build_current_table asks for a table.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

// `sql` and `by_table` have to agree: the select for one table takes the name as its single
// parameter, the select for all rows takes none. The flag is separate from the name so that an
// empty name can still be bound.
void MetadataEditorWindow::bind_rows(const std::string& sql, const std::string& table, bool by_table) {
    forms::open_data_control(*Adodc1, context_, sql, by_table ? db::Params{table} : db::Params{});
    vsgrid1->bind(Adodc1);
}

void MetadataEditorWindow::show_chosen_table() {
    bind_rows(metadata_table_rows_select(), Combo1->currentText().toStdString(), true);
}

void MetadataEditorWindow::set_modify_mode(bool modify) {
    Option1->setChecked(modify);
    Option2->setChecked(!modify);
    // Only the sort mode reads the rows again and locks the grid. Going back to modify mode keeps
    // the rows in the order they have and just unlocks them.
    if (!modify) {
        // Without a chosen table the sort shows every row again, in its order.
        const std::string table = Combo1->currentText().toStdString();
        if (trim(table).empty()) bind_rows(metadata_rows_select());
        else bind_rows(metadata_table_rows_select(), table, true);
    }
    vsgrid1->set_editable(modify);
}

bool MetadataEditorWindow::write_cell(int row, int column, const QString& text) {
    // Columns are recognised by caption, so moving one in the select does no harm, but a changed
    // caption must be changed in the constants too or its check no longer runs. Other columns go
    // to the model unchecked.
    const std::string caption = vsgrid1->caption(column).toStdString();
    std::optional<std::string> problem;
    if (caption == kFieldNameCaption) problem = field_name_problem(text.toStdString());
    else if (caption == kFieldTypeCaption) problem = field_type_problem(text.toStdString());
    if (problem) {
        // Leaving here keeps the old value, since the model has not been touched yet.
        ui::messages().info(*problem);
        return false;
    }
    auto* model = vsgrid1->model();
    // The model's own answer is passed on, so a write it turns down counts as a refused edit too.
    return model->setData(model->index(row, column), text, Qt::EditRole);
}

void MetadataEditorWindow::add_row() {
    // The control is not open when load() found no account connection; there is then no recordset
    // to add to.
    if (!Adodc1->is_open()) return;
    auto& recordset = Adodc1->recordset();
    add_metadata_row(recordset);
    // Relies on add_metadata_row leaving the recordset on the new row. The position is kept before
    // the rebind and then used to put the cursor on that row, in column 1.
    const int row = recordset.position();
    vsgrid1->rebind();
    vsgrid1->set_current(row, 1);
    vsgrid1->setFocus();
}

void MetadataEditorWindow::delete_row() { forms::delete_selected_record(*Adodc1, *vsgrid1); }

void MetadataEditorWindow::build_current_table() {
    const std::string name = trim(Combo1->currentText().toStdString());
    if (name.empty()) {
        ui::messages().info("请先选择需要操作的表文件.");
        return;
    }
    if (!context_.account_connection) return;
    db::Connection& connection = *context_.account_connection;
    if (ui::tell_if_read_only(connection)) return;
    try {
        auto plan = describe_build(connection, name);
        // The combo box is editable, so a name that is not in the list can get this far. Without
        // field definitions there is no plan, and nothing has been built.
        if (!plan) {
            ui::messages().info("没有表" + name + "的字段定义,没有建立任何表。");
            return;
        }
        std::string question = "请确认是否要建立当前表?";
        // The count is optional, so it is tested before it is read. Only a known count above 0
        // adds the warning: 12 rows give "现有12行数据", while 0 or no count leaves the plain question.
        if (plan->rows_held && *plan->rows_held > 0)
            question += "\n表" + plan->table + "现有" + std::to_string(*plan->rows_held) + "行数据,建表后将全部删除。";
        if (!ui::messages().ask_yes_no(question, ui::kSoftwareTitle, ui::Icon::Information)) return;
        // Builds from the same plan the question was made from, so the table confirmed is the
        // table built.
        auto notes = build_from_metadata(connection, *plan);
        ui::messages().info("建表完成！");
        // Notes belong to a build that has finished; they follow in a second message, one to a
        // line.
        if (!notes.empty()) {
            std::string text;
            for (auto& note : notes) text += (text.empty() ? "" : "\n") + note;
            ui::messages().info(text);
        }
    } catch (const forms::FormsError& error) {
        // Forms errors are shown here with every failure they carry; other exceptions leave the
        // method.
        ui::messages().info(metadata_editor_failure_text(error));
    }
}

void MetadataEditorWindow::run_command() {
    // The pointer is tested first, so the connection is dereferenced only when there is one.
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    try {
        run_sql_command(*context_.account_connection, Text1->toPlainText().toStdString());
    } catch (const std::exception& error) {
        // Shows the fixed error text and then the reason. Text1 is not cleared, so the command can
        // be corrected and run again.
        ui::messages().info(std::string(kSqlCommandError) + "\n" + error.what());
    }
}

void MetadataEditorWindow::recalculate_stock() {
    // Without an account connection the button does nothing and shows no message.
    if (!context_.account_connection) return;
    inventory::recalculate_stock_balances_with_progress(this, *context_.account_connection);
}

}  // namespace morvantis::admin
