/*
 * Builds the settings dialog in code and carries values between its controls and a
 * DocumentSettings. The constructor only creates and places controls; load must then succeed
 * before a save is accepted, which loaded_ records. show_settings and entered are mirror images
 * that address the text boxes and check boxes by index, so the index tables and both methods have
 * to agree. Database work goes through the document settings functions, and their exceptions end
 * here as messages to the operator.
 */
#include "platform/ui/window_action.h"
#include "printing/settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "common/text.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "printing/settings/document_settings.h"
#include "session/login_context.h"

namespace morvantis::printing {

namespace {

// Positions and sizes in this window are in twips, 1440 to the inch, and are converted where a
// widget is placed.
constexpr int kSettingsWidth = 9000;   // twips
constexpr int kSettingsHeight = 7560;
constexpr int kSettingsRow = 400;
constexpr int kSettingsBox = 315;

// Text1 indexes of the page sums' grid columns and sheet letters, sum 1 first.
constexpr int kTotalColumnBoxes[4] = {7, 8, 9, 10};
// The letter boxes run backwards: the letter of sum 1 is in Text1[18], that of sum 4 in Text1[15].
// Both directions of the transfer and the layout go through this table, which keeps each letter
// under its own column number.
constexpr int kTotalLetterBoxes[4] = {18, 17, 16, 15};
constexpr int kMergedLetterBoxes[4] = {11, 12, 13, 14};

// Coordinates are relative to the widget's parent, so a control on a tab page counts from that
// page's corner.
void settings_place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(ui::twips_to_pixels(left), ui::twips_to_pixels(top), ui::twips_to_pixels(width),
                        ui::twips_to_pixels(height));
}

// The label starts 40 twips lower than the box beside it and is 40 shorter, so both end at the
// same height: at top 200 the label covers 240 to 515 and the box 200 to 515.
QLabel* settings_label(QWidget* parent, const char* caption, int left, int top, int width) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    settings_place(label, left, top + 40, width, kSettingsBox - 40);
    return label;
}

// QString's std::string conversions use UTF-8 both ways, the encoding that the length check of the
// settings counts in.
QString settings_qt(const std::string& text) { return QString::fromStdString(text); }
std::string settings_std(const QString& text) { return text.toStdString(); }

}  // namespace

// Touches no database: the controls stay empty until load fills them. Widgets get a Qt parent,
// directly or through the tab control, and are deleted with the window.
SettingsWindow::SettingsWindow(session::LoginContext& context, const std::string& document_name, QWidget* parent)
    : QDialog(parent), context_(context), document_name_(document_name) {
    setObjectName("frmsetting");
    setWindowTitle(QStringLiteral("系统设定"));
    setModal(true);
    setFixedSize(ui::twips_to_pixels(kSettingsWidth), ui::twips_to_pixels(kSettingsHeight));

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setFrameShape(QFrame::StyledPanel);
    settings_place(frame1, 180, 120, kSettingsWidth - 300, kSettingsHeight - 240);

    lbtitle = ui::make_title_label(frame1, settings_qt(trim(context_.company_name) + "系统设定"), 15, "#c00000");
    // The label must take its final size first, because the centring below reads its width.
    lbtitle->adjustSize();
    // Centred across the frame: its left edge at half the difference of the widths.
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));

    SSTab1 = new QTabWidget(frame1);
    SSTab1->setObjectName("SSTab1");
    settings_place(SSTab1, 120, 720, kSettingsWidth - 540, 5760);
    // The two pages are created without a parent; addTab hands them to the tab control.
    Frame2 = new QWidget;
    Frame2->setObjectName("Frame2");
    Frame3 = new QWidget;
    Frame3->setObjectName("Frame3");
    SSTab1->addTab(Frame2, QStringLiteral("打印参数"));
    SSTab1->addTab(Frame3, QStringLiteral("价格体系"));

    // The index is the box's identity in show_settings and entered, so all 19 are created in order
    // before any is placed. Boxes 4 and 5, the price caption and field, belong to the second tab.
    for (int i = 0; i < 19; ++i) {
        auto* box = new QLineEdit(i == 4 || i == 5 ? Frame3 : Frame2);
        box->setObjectName(QString("Text1_%1").arg(i));
        Text1.push_back(box);
    }
    // Captions by check box index. The order differs from that of the flags in DocumentSettings
    // only in name, not in sequence: 0 page sums, 1 frames, 2 merged columns, 3 blank lines, 4
    // values only, 5 copy on Enter.
    const char* check_captions[6] = {"每页是否打印合计数（#表示不打印）", "是否打印表格线（#表示不打印）",
                                     "选择合并的列数", "是否打印空白表格线（#表示不打印）", "是否套打",
                                     "在空值时按回车复制记录"};
    for (int i = 0; i < 6; ++i) {
        auto* check = new QCheckBox(QString::fromUtf8(check_captions[i]), i == 5 ? Frame3 : Frame2);
        check->setObjectName(QString("Check1_%1").arg(i));
        Check1.push_back(check);
    }

    // Tab "打印参数".
    int top = 200;
    settings_label(Frame2, "打印模式", 200, top, 1000);
    Combo1 = new QComboBox(Frame2);
    Combo1->setObjectName("Combo1");
    // Editable, so that a stored mode outside the three listed ones is still shown; setCurrentText
    // on a fixed list would ignore it, and the next save would write another mode.
    Combo1->setEditable(true);
    for (const char* mode : {kPrintDirect, kPrintPreview, kPrintPreviewEditable}) Combo1->addItem(QString::fromUtf8(mode));
    settings_place(Combo1, 1300, top, 2000, kSettingsBox);
    settings_label(Frame2, "页表头行数", 4000, top, 1200);
    settings_place(Text1[0], 5300, top, 900, kSettingsBox);
    top += kSettingsRow;
    // `top` moves on with each remark line, so after the loop it already stands on the next free
    // row: 600, 1000 and 1400 are used and 1800 follows.
    for (int n = 1; n <= 3; ++n, top += kSettingsRow) {
        settings_label(Frame2, n == 1 ? "页备注1" : n == 2 ? "页备注2" : "页备注3", 200, top, 1000);
        settings_place(Text1[n], 1300, top, 6900, kSettingsBox);
    }
    settings_label(Frame2, "每页打印行数（0表示按实际纸张打印）：", 200, top, 4300);
    settings_place(Text1[6], 4600, top, 900, kSettingsBox);
    top += kSettingsRow;
    settings_place(Check1[0], 200, top, 5000, kSettingsBox);
    top += kSettingsRow;
    settings_label(Frame2, "合计列号：", 500, top, 2300);
    // Boxes are 1000 twips apart and 800 wide, at 2900, 3900, 4900 and 5900. The letter row below
    // uses the same positions, so sum N's column and letter stand one above the other.
    for (int n = 0; n < 4; ++n) settings_place(Text1[kTotalColumnBoxes[n]], 2900 + n * 1000, top, 800, kSettingsBox);
    top += kSettingsRow;
    settings_label(Frame2, "合计写入列：", 500, top, 2300);
    for (int n = 0; n < 4; ++n) settings_place(Text1[kTotalLetterBoxes[n]], 2900 + n * 1000, top, 800, kSettingsBox);
    top += kSettingsRow;
    settings_place(Check1[1], 200, top, 3800, kSettingsBox);
    settings_place(Check1[3], 4100, top, 4200, kSettingsBox);
    top += kSettingsRow;
    settings_place(Check1[2], 200, top, 2600, kSettingsBox);
    for (int n = 0; n < 4; ++n) settings_place(Text1[kMergedLetterBoxes[n]], 2900 + n * 1000, top, 800, kSettingsBox);
    top += kSettingsRow;
    settings_place(Check1[4], 200, top, 3000, kSettingsBox);

    // Tab "价格体系".
    top = 300;
    settings_place(Check1[5], 300, top, 5000, kSettingsBox);
    top += kSettingsRow + 100;
    settings_label(Frame3, "默认销售价格：", 300, top, 1600);
    Combo2 = new QComboBox(Frame3);
    Combo2->setObjectName("Combo2");
    // Editable for the same reason as the print mode: the stored source need not be among those
    // offered.
    Combo2->setEditable(true);
    settings_place(Combo2, 2000, top, 2800, kSettingsBox);
    top += kSettingsRow + 100;
    settings_label(Frame3, "单价显示名称", 300, top, 1600);
    settings_place(Text1[4], 2000, top, 2800, kSettingsBox);
    top += kSettingsRow + 100;
    settings_label(Frame3, "单价字段名称", 300, top, 1600);
    settings_place(Text1[5], 2000, top, 2800, kSettingsBox);

    uc_save1 = new ui::PictureButton(ui::ButtonFace::Save, frame1);
    uc_save1->setObjectName("uc_save1");
    // The tab control ends at 720 + 5760 = 6480 twips, so the buttons at 6580 stand just below it.
    settings_place(uc_save1, kSettingsWidth - 2900, 6580, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips);
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    settings_place(uc_exit1, kSettingsWidth - 1680, 6580, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips);
    connect(uc_save1, &ui::PictureButton::pressed, this, ui::window_action([this] { save(); }));
    // reject ends exec; edits not yet saved are dropped without a question.
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { reject(); });

    // A tiny button without caption at the window's left edge.
    Command1 = new QPushButton(this);
    Command1->setObjectName("Command1");
    // Push buttons in a dialog are auto-default, so Enter in a text box could click this one and
    // start the fill. This and the missing focus leave a deliberate click as the way to it.
    Command1->setAutoDefault(false);
    Command1->setFocusPolicy(Qt::NoFocus);
    // The last two values are pixels, unlike the other sizes here.
    Command1->setGeometry(0, ui::twips_to_pixels(kSettingsHeight / 2), 7, 8);
    connect(Command1, &QPushButton::clicked, this, ui::window_action([this] { fill_salesmen(); }));
}

bool SettingsWindow::load() {
    // Cleared first, so a reload that fails also blocks saving until a later load succeeds.
    loaded_ = false;
    if (!context_.account_connection) {
        ui::messages().info("没有打开帐套，不能修改系统设定。");
        return false;
    }
    try {
        auto settings = load_document_settings(*context_.account_connection, document_name_);
        if (!settings) {
            ui::messages().info("系统设定表中没有“" + document_name_ + "”的设定记录，不能修改。");
            return false;
        }
        // Queried before any control changes: if this fails, the window keeps what it showed.
        auto sources = sale_price_sources(*context_.account_connection);
        // The list is filled before show_settings, since the first item added to an empty combo
        // box becomes its current text and would replace the stored source.
        Combo2->clear();
        for (auto& source : sources) Combo2->addItem(settings_qt(source));
        show_settings(*settings);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取系统设定失败：") + e.what());
        return false;
    }
    // Set only once the row is in the controls, so a save cannot overwrite the row with empty
    // boxes.
    loaded_ = true;
    return true;
}

// sale_price_sql has no control and is not shown. A control added here needs its counterpart in
// entered, or its value is lost on save.
void SettingsWindow::show_settings(const DocumentSettings& s) {
    Combo1->setCurrentText(settings_qt(s.print_mode));
    Text1[0]->setText(settings_qt(s.caption_row));
    for (int n = 0; n < 3; ++n) Text1[1 + n]->setText(settings_qt(s.remarks[n]));
    Text1[4]->setText(settings_qt(s.price_caption));
    Text1[5]->setText(settings_qt(s.price_field));
    Text1[6]->setText(settings_qt(s.lines_per_page));
    for (int n = 0; n < 4; ++n) {
        Text1[kTotalColumnBoxes[n]]->setText(settings_qt(s.total_columns[n]));
        Text1[kTotalLetterBoxes[n]]->setText(settings_qt(s.total_letters[n]));
        Text1[kMergedLetterBoxes[n]]->setText(settings_qt(s.merged_letters[n]));
    }
    Check1[0]->setChecked(s.page_totals);
    Check1[1]->setChecked(s.frames);
    Check1[2]->setChecked(s.merge_columns);
    Check1[3]->setChecked(s.blank_lines);
    Check1[4]->setChecked(s.values_only);
    Check1[5]->setChecked(s.copy_on_enter);
    Combo2->setCurrentText(settings_qt(s.sale_price_source));
}

// Returns the texts as typed, without trimming or checking; save_document_settings judges them.
// sale_price_sql stays empty, which does no harm as the update leaves that column out.
DocumentSettings SettingsWindow::entered() const {
    DocumentSettings s;
    s.print_mode = settings_std(Combo1->currentText());
    s.caption_row = settings_std(Text1[0]->text());
    for (int n = 0; n < 3; ++n) s.remarks[n] = settings_std(Text1[1 + n]->text());
    s.price_caption = settings_std(Text1[4]->text());
    s.price_field = settings_std(Text1[5]->text());
    s.lines_per_page = settings_std(Text1[6]->text());
    for (int n = 0; n < 4; ++n) {
        s.total_columns[n] = settings_std(Text1[kTotalColumnBoxes[n]]->text());
        s.total_letters[n] = settings_std(Text1[kTotalLetterBoxes[n]]->text());
        s.merged_letters[n] = settings_std(Text1[kMergedLetterBoxes[n]]->text());
    }
    s.page_totals = Check1[0]->isChecked();
    s.frames = Check1[1]->isChecked();
    s.merge_columns = Check1[2]->isChecked();
    s.blank_lines = Check1[3]->isChecked();
    s.values_only = Check1[4]->isChecked();
    s.copy_on_enter = Check1[5]->isChecked();
    s.sale_price_source = settings_std(Combo2->currentText());
    return s;
}

bool SettingsWindow::save() {
    // Also reached when the window was never loaded or its last load failed.
    if (!loaded_ || !context_.account_connection) {
        ui::messages().info("系统设定表中没有“" + document_name_ + "”的设定记录，设定没有保存。");
        return false;
    }
    if (ui::tell_if_read_only(*context_.account_connection)) return false;
    try {
        // A refusal must be caught before std::exception, its base: it already tells the operator
        // what to correct and is shown without the failure prefix. Either way the controls keep
        // what was typed.
        save_document_settings(*context_.account_connection, document_name_, entered());
    } catch (const SettingsRefused& e) {
        ui::messages().info(e.what());
        return false;
    } catch (const std::exception& e) {
        ui::messages().info(std::string("保存系统设定失败，设定没有改变：") + e.what());
        return false;
    }
    // The row as stored: a page-head row that was no number shows its old value.
    try {
        // The row is already committed here, so a failed or empty reading is passed over: the
        // controls stay as typed and the save still counts as done.
        if (auto stored = load_document_settings(*context_.account_connection, document_name_))
            show_settings(*stored);
    } catch (const std::exception&) {
    }
    update();
    ui::messages().info(kSettingsSavedText);
    return true;
}

// Works on the stored documents and not on the controls, so it neither needs loaded_ nor saves
// pending edits.
void SettingsWindow::fill_salesmen() {
    if (!context_.account_connection || ui::tell_if_read_only(*context_.account_connection)) return;
    try {
        // False means the kind keeps no salesman, and the click then passes without a message.
        if (fill_line_salesmen(*context_.account_connection, document_name_))
            ui::messages().info(kSalesmenFilledText);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("销售员赋值失败，数据没有改变：") + e.what());
    }
}

void open_settings_window(session::LoginContext& context, const std::string& document_name, QWidget* parent) {
    SettingsWindow window(context, document_name, parent);
    // load has already told the operator why it failed, so the window is dropped unseen.
    if (!window.load()) return;
    window.exec();
}

}  // namespace morvantis::printing
