/*
 * Builds the fixed-table dialogs from one class and a list of shapes, where a shape names the
 * dialog and its table and decides which groups of controls appear. The constructor lays out the
 * controls and calls load(), which reads the table's layout and fills the combo boxes.
 * Registration adds one factory for each shape, and these factories go on using the shapes in the
 * static list.
 */
#include "queries/windows/statistics_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "kinds/document_kinds.h"
#include "metadata/gridoption.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_frame.h"
#include "queries/query_condition.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::queries {
namespace {

const char* const kDialogLevelCaptions[3] = {"第一级条件", "第二级条件", "第三级条件"};

// A document dialog works on its kind's lines table.
std::string dialog_lines_of(std::string_view kind) { return kinds::find_document_kind(kind)->lines_table; }

}  // namespace

// Built on the first call and constant afterwards, so references to its elements stay valid until
// the program ends. An empty display frame text or an empty field list leaves that group out of
// the dialog. The result of the kind lookup is dereferenced unchecked, so a kind named here has to
// exist.
const std::vector<FixedTableDialogShape>& fixed_table_dialogs() {
    static const std::vector<FixedTableDialogShape> dialogs = {
        {"frmZZDCX", "组装单查询", dialog_lines_of("组装单"), false, "", "", "", {}},
        {"frmjhtj", "进货查询统计", dialog_lines_of("进仓单"), true, "显示条件", "数字", "图形", {}},
        {"frmxstj", "销售查询统计", dialog_lines_of("出仓单"), true, "显示条件", "数字", "图形", {"数量", "销售额", "成本", "毛利", "毛利率"}},
        {"frmkctj", "库存查询统计", "spdamx", true, "显示样式", "数量", "数量、金额", {}},
    };
    return dialogs;
}

// The condition rows are created on Frame1, so Frame1 has to be initialised before rows, which
// follows the order of the members in the class.
FixedTableDialog::FixedTableDialog(session::LoginContext& context, const FixedTableDialogShape& shape, QWidget* parent)
    : QWidget(parent), Frame1(new QFrame(this)), rows(Frame1) {
    setObjectName(shape.name);
    setWindowTitle(QString::fromUtf8(shape.caption));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QGridLayout(this);
    // The empty outer rows and columns take up the spare space, which keeps Frame1 centred in the
    // middle cell.
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    Frame1->setObjectName("Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(Frame1, 1, 1);
    auto* panel = new QVBoxLayout(Frame1);

    // The single boxes of the four rows under their own names.
    for (int k = 0; k < forms::kQueryRowCount; ++k) {
        // With four rows the numbers run on without a clash: Combo1 to Combo4 for the first
        // column, Combo5 to Combo8 for the second, Combo9 to Combo11 for the joins and Combo12 to
        // Combo14 for the levels. The offsets are fixed, so a fifth row would give two boxes the
        // name Combo5.
        rows.Combo1[k]->setObjectName(QString("Combo%1").arg(k + 1));
        rows.Text1[k]->setObjectName(QString("Text%1").arg(k + 1));
        rows.Combo2[k]->setObjectName(QString("Combo%1").arg(k + 5));
    }
    for (int k = 0; k < forms::kQueryRowCount - 1; ++k) rows.Combo3[k]->setObjectName(QString("Combo%1").arg(k + 9));

    auto* conditions = new QGroupBox(shape.statistics ? QStringLiteral("过滤条件") : QString(), Frame1);
    auto* grid = new QGridLayout(conditions);
    for (int k = 0; k < forms::kQueryRowCount; ++k) {
        grid->addWidget(rows.Combo1[k], k, 0);
        grid->addWidget(rows.Combo2[k], k, 1);
        grid->addWidget(rows.Text1[k], k, 2);
        // A join links a row to the next one, so the last row has none and Combo3 must not be
        // indexed there.
        if (k < forms::kQueryRowCount - 1) grid->addWidget(rows.Combo3[k], k, 3);
    }
    panel->addWidget(conditions);

    if (shape.statistics) {
        auto* levels = new QGroupBox(QStringLiteral("汇总类别"), Frame1);
        auto* level_rows = new QGridLayout(levels);
        for (int i = 0; i < 3; ++i) {
            auto* box = new QComboBox(levels);
            box->setObjectName(QString("Combo%1").arg(12 + i));
            groups.push_back(box);
            level_rows->addWidget(new QLabel(QString::fromUtf8(kDialogLevelCaptions[i]), levels), i, 0);
            level_rows->addWidget(box, i, 1);
        }
        panel->addWidget(levels);
    }
    // Tests the first character of a C string: "" leaves the group out, and a null pointer is not
    // allowed.
    if (*shape.display_frame) {
        auto* display = new QGroupBox(QString::fromUtf8(shape.display_frame), Frame1);
        auto* options = new QHBoxLayout(display);
        Option1 = new QRadioButton(QString::fromUtf8(shape.option1), display);
        Option1->setObjectName("Option1");
        // Radio buttons under one parent exclude each other, so the dialog starts with exactly one
        // choice set.
        Option1->setChecked(true);
        Option2 = new QRadioButton(QString::fromUtf8(shape.option2), display);
        Option2->setObjectName("Option2");
        options->addWidget(Option1);
        options->addWidget(Option2);
        panel->addWidget(display);
    }
    if (!shape.shown_fields.empty()) {
        auto* shown = new QGroupBox(QStringLiteral("显示字段"), Frame1);
        auto* boxes = new QHBoxLayout(shown);
        for (std::size_t i = 0; i < shape.shown_fields.size(); ++i) {
            auto* check = new QCheckBox(QString::fromUtf8(shape.shown_fields[i]), shown);
            // Names count from 1 while checks counts from 0: in the sales dialog "数量" is Check1 at
            // index 0 and "毛利率" is Check5 at index 4.
            check->setObjectName(QString("Check%1").arg(i + 1));
            checks.push_back(check);
            boxes->addWidget(check);
        }
        panel->addWidget(shown);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, Frame1);
    uc_yes1->setObjectName("uc_yes1");
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, Frame1);
    uc_cancel1->setObjectName("uc_cancel1");
    buttons->addWidget(uc_yes1);
    buttons->addWidget(uc_cancel1);
    panel->addLayout(buttons);
    // OK has nothing to run: the window it would show with the second
    // display choice is not part of the program.
    connect(uc_cancel1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    // Comes last because it fills boxes made above; groups holds entries only for a statistics
    // dialog.
    load(context, shape);
}

void FixedTableDialog::load(session::LoginContext& context, const FixedTableDialogShape& shape) {
    if (!context.account_connection) return;
    try {
        const metadata::Layout layout = metadata::Layout::load(*context.account_connection, shape.table);
        if (!shape.statistics) {
            // A dialog without statistics has no level boxes, so its work ends with the field
            // lists of the rows.
            rows.fill_fields(forms::query_field_lists(layout));
            return;
        }
        const StatisticsFieldLists lists = statistics_field_lists(layout);
        for (QComboBox* box : groups) {
            // The blank first entry is what a box shows at the start and lets a level stay unused.
            // It shifts the captions by one: the first caption is at index 1.
            box->addItem(QString());
            for (auto& caption : lists.group_by) box->addItem(QString::fromStdString(caption));
        }
    } catch (const std::exception& e) {
        // The error stops here and does not leave the constructor, so the dialog still opens.
        ui::messages().info(std::string("读取查询项目失败：") + e.what());
    }
}

void register_fixed_table_dialogs(session::WindowCatalog& catalog) {
    // The factory keeps a reference to the shape beyond this loop. That holds because the loop
    // runs over the static list itself, not over a copy.
    for (const FixedTableDialogShape& shape : fixed_table_dialogs())
        catalog.add(shape.name, [&shape](session::WindowCatalog& c) { return new FixedTableDialog(c.context(), shape); });
}

}  // namespace morvantis::queries
