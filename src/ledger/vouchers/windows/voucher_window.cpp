/*
 * Builds the voucher window's widgets and moves one voucher at a time from the database into the
 * boxes. Paging, locating and a layout change with a number in the box lead to show_voucher, which
 * empties the window, loads the number and calls voucher_shown; derived windows react through such
 * hooks. stored_id_ and stored_number_ tell which stored voucher is behind the boxes, and editor_
 * holds the lines that MSF1 shows. A derived constructor adds its buttons and then calls
 * lay_out_buttons; load comes after construction and fills the currency and type lists.
 */
#include "ledger/vouchers/windows/voucher_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include "common/date_text.h"
#include "common/leading_number.h"
#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/vouchers/voucher_number_forms.h"
#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/windows/voucher_line_query.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "ledger/vouchers/windows/voucher_picker.h"
#include "platform/ui/caption_fit.h"
#include "platform/ui/keyboard_rules.h"
#include "platform/ui/link_label.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "printing/voucher_print.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::ledger {

namespace voucher_window_detail {

// Designed sizes, in twips.
constexpr int kWindowWidth = 12400;
constexpr int kWindowHeight = 7500;
// From top to bottom the grid takes 1800 to 5300, the totals 5420 to 5735, the signatures 5870 to
// 6320 and the buttons 6850 to 7270, within a height of 7500. Totals and signatures move with the
// grid but the buttons do not, so the grid can grow by 530 at most before the signature frame
// reaches them.
constexpr int kGridLeft = 200, kGridTop = 1800, kGridWidth = 12000, kGridHeight = 3500;
constexpr int kButtonTop = 6850, kButtonWidth = 1250, kButtonHeight = 420, kButtonGap = 40;
constexpr int kBoxHeight = 315;

// In the order of the VoucherLayout values: a position here, a position in Option and the enum
// value are cast into one another. A new layout needs the same place in each, and the
// constructor's position arrays and loop bound have to grow with it.
const char* const kLayoutCaptions[] = {"金额", "外币/金额", "数量/金额", "外币/数量/金额"};

QLabel* make_label(const QString& text, QWidget* parent, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(ui::twips_rect(left, top, width, kBoxHeight));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A max_length of 0 sets no limit of its own and leaves Qt's default in place.
QLineEdit* make_box(const char* name, QWidget* parent, int left, int top, int width, int max_length = 0) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(ui::twips_rect(left, top, width, kBoxHeight));
    if (max_length > 0) box->setMaxLength(max_length);
    return box;
}

QLineEdit* make_total_box(const char* name, QWidget* parent, int left, int top) {
    auto* box = make_box(name, parent, left, top, 2000);
    box->setEnabled(false);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setStyleSheet("QLineEdit { color: #ff0000; font-size: 12pt; }");
    return box;
}

// Disabled, so a signature cannot be typed in, but the text can still be set by code and entry()
// reads it from here.
QLineEdit* make_signature_box(const char* name, QWidget* parent, int left, int max_length = 0) {
    auto* box = make_box(name, parent, left, 60, 1800, max_length);
    box->setEnabled(false);
    return box;
}

}  // namespace voucher_window_detail

namespace vwd = voucher_window_detail;

// The widgets are children of the window or of one of its frames, so Qt deletes them with it.
// editor_ gets this object as its host before any widget exists, so it must not ask for the
// currency or rate text until the body below has run.
VoucherWindow::VoucherWindow(session::WindowCatalog& catalog, const char* name, const QString& caption,
                             VoucherStates states, VoucherPickerCaller picker)
    : catalog_(catalog), context_(catalog.context()), states_(std::move(states)), picker_(picker), editor_(*this) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes before the widgets are placed, because the title is centred from width() further down.
    setFixedSize(ui::twips_to_pixels(vwd::kWindowWidth), ui::twips_to_pixels(vwd::kWindowHeight));

    auto arrow = [&](QStyle::StandardPixmap icon, const char* object_name, int left, const QString& tip) {
        auto* image = new ui::LinkLabel(QString(), this);
        image->setObjectName(object_name);
        image->setPixmap(style()->standardIcon(icon).pixmap(28, 28));
        image->setGeometry(ui::twips_rect(left, 120, 480, 480));
        image->setToolTip(tip);
        return image;
    };
    Image1 = arrow(QStyle::SP_ArrowLeft, "Image1", 240, QStringLiteral("上一张凭证"));
    Image2 = arrow(QStyle::SP_ArrowRight, "Image2", 780, QStringLiteral("下一张凭证"));
    connect(Image1, &ui::LinkLabel::clicked, this, ui::window_action(this, &VoucherWindow::show_previous_voucher));
    connect(Image2, &ui::LinkLabel::clicked, this, ui::window_action(this, &VoucherWindow::show_next_voucher));

    Label1 = new QLabel(QStringLiteral("记帐凭证"), this);
    Label1->setObjectName("Label1");
    QFont title_font = Label1->font();
    title_font.setPointSize(20);
    title_font.setBold(true);
    title_font.setUnderline(true);
    Label1->setFont(title_font);
    // After the font is set and before the move: the move needs the label's width at its final
    // size.
    Label1->adjustSize();
    Label1->move((width() - Label1->width()) / 2, ui::twips_to_pixels(100));

    // The format row: the four layouts, then the currency frame.
    auto* format_caption = vwd::make_label(QStringLiteral("凭证格式:"), this, 240, 800, 1000);
    format_caption->setObjectName("Label8_2");
    // Each left edge is the one before plus that button's width: 1240 + 800 = 2040, and so on to
    // 4440 + 1800 = 6240, which stays clear of the currency frame at 6400.
    const int option_lefts[] = {1240, 2040, 3240, 4440};
    const int option_widths[] = {800, 1200, 1200, 1800};
    for (int k = 0; k < 4; ++k) {
        auto* option = new QRadioButton(QString::fromUtf8(vwd::kLayoutCaptions[k]), this);
        option->setObjectName(QString("Option%1").arg(k + 1));
        option->setGeometry(ui::twips_rect(option_lefts[k], 800, option_widths[k], vwd::kBoxHeight));
        Option.push_back(option);
        // setChecked does not emit clicked, so select_layout can check the button itself without
        // being called again.
        connect(option, &QRadioButton::clicked, this,
                ui::window_action([this, k] { select_layout(static_cast<VoucherLayout>(k)); }));
    }
    Option[0]->setChecked(true);

    framebz = new QFrame(this);
    framebz->setObjectName("framebz");
    framebz->setGeometry(ui::twips_rect(6400, 760, 5400, 400));
    vwd::make_label(QStringLiteral("币种名称:"), framebz, 0, 40, 1000)->setObjectName("Label8_1");
    Combo1 = new QComboBox(framebz);
    Combo1->setObjectName("Combo1");
    // A line's own currency shows even when the list no longer holds it.
    Combo1->setEditable(true);
    Combo1->setGeometry(ui::twips_rect(1000, 40, 1800, vwd::kBoxHeight));
    connect(Combo1, &QComboBox::activated, this, ui::window_action(this, &VoucherWindow::currency_chosen));
    vwd::make_label(QStringLiteral("汇率:"), framebz, 3000, 40, 600)->setObjectName("Label8_3");
    txthl = vwd::make_box("txthl", framebz, 3600, 40, 1400);
    txthl->setText("1");
    txthl->installEventFilter(this);
    framebz->hide();

    // The header row.
    Frame = new QFrame(this);
    Frame->setObjectName("Frame");
    Frame->setGeometry(ui::twips_rect(vwd::kGridLeft, 1260, vwd::kGridWidth, 450));
    vwd::make_label(QStringLiteral("凭证编号："), Frame, 40, 60, 1050)->setObjectName("Label8_0");
    txtpzbh = vwd::make_box("txtpzbh", Frame, 1100, 60, 1900, 12);
    vwd::make_label(QStringLiteral("日    期"), Frame, 3200, 60, 800)->setObjectName("Label5");
    txtrq = vwd::make_box("txtrq", Frame, 4000, 60, 1500);
    vwd::make_label(QStringLiteral("凭证类别："), Frame, 5700, 60, 1050)->setObjectName("Label13");
    // The type box lies over the list so that only the list's button shows.
    COBPZLB = new QComboBox(Frame);
    COBPZLB->setObjectName("COBPZLB");
    // 2000 wide against 1700 for the box on top, which leaves 300 at the right for the list's
    // button. Widening the box would cover it.
    COBPZLB->setGeometry(ui::twips_rect(6750, 60, 2000, vwd::kBoxHeight));
    txtpzlb = vwd::make_box("txtpzlb", Frame, 6750, 60, 1700, 10);
    txtpzlb->raise();
    ui::open_drop_down_with(*txtpzlb, [this] { COBPZLB->showPopup(); });
    connect(COBPZLB, &QComboBox::activated, this, ui::window_action(this, &VoucherWindow::type_chosen));
    vwd::make_label(QStringLiteral("附   件"), Frame, 9000, 60, 700)->setObjectName("Label6");
    txtfj = vwd::make_box("txtfj", Frame, 9750, 60, 600, 2);
    vwd::make_label(QStringLiteral("  张"), Frame, 10400, 60, 500)->setObjectName("Label7");
    txtrq->installEventFilter(this);
    txtfj->installEventFilter(this);
    // Enter walks number, date, type, attachments.
    connect(txtpzbh, &QLineEdit::returnPressed, txtrq, [this] { txtrq->setFocus(); });
    connect(txtrq, &QLineEdit::returnPressed, txtpzlb, [this] { txtpzlb->setFocus(); });
    connect(txtpzlb, &QLineEdit::returnPressed, txtfj, [this] { txtfj->setFocus(); });
    setTabOrder(txtpzbh, txtrq);
    setTabOrder(txtrq, txtpzlb);
    setTabOrder(txtpzlb, txtfj);

    MSF1 = new VoucherLinesTable(editor_, this);
    MSF1->setGeometry(ui::twips_rect(vwd::kGridLeft, vwd::kGridTop, vwd::kGridWidth, vwd::kGridHeight));
    connect(MSF1, &VoucherLinesTable::last_line_finished, this, [this] { last_line_finished(); });
    // A loaded voucher first shows the totals that came with it; once a step is applied in the
    // table, they are summed from the editor's lines instead.
    connect(MSF1, &VoucherLinesTable::step_applied, this, [this] { show_line_totals(); });

    // Totals.
    const int totals_top = vwd::kGridTop + vwd::kGridHeight + 120;
    vwd::make_label(QStringLiteral("借方合计："), this, 1200, totals_top, 1100)->setObjectName("Label9");
    txtj7 = vwd::make_total_box("txtj7", this, 2300, totals_top);
    vwd::make_label(QStringLiteral("元"), this, 4350, totals_top, 300)->setObjectName("Label10");
    vwd::make_label(QStringLiteral("贷方合计："), this, 6200, totals_top, 1100)->setObjectName("Label12");
    txtj8 = vwd::make_total_box("txtj8", this, 7300, totals_top);
    vwd::make_label(QStringLiteral("元"), this, 9350, totals_top, 300)->setObjectName("Label11");

    // Signatures.
    Frame5 = new QFrame(this);
    Frame5->setObjectName("Frame5");
    Frame5->setGeometry(ui::twips_rect(vwd::kGridLeft, totals_top + 450, vwd::kGridWidth, 450));
    vwd::make_label(QStringLiteral("过帐"), Frame5, 600, 60, 500)->setObjectName("Label2");
    txtgzh = vwd::make_signature_box("txtgzh", Frame5, 1150);
    vwd::make_label(QStringLiteral("审核"), Frame5, 4400, 60, 500)->setObjectName("Label3");
    txtshh = vwd::make_signature_box("txtshh", Frame5, 4950);
    txtshh->setStyleSheet("QLineEdit { background: #ffffff; }");
    vwd::make_label(QStringLiteral("制单"), Frame5, 8200, 60, 500)->setObjectName("Label4");
    txtzhd = vwd::make_signature_box("txtzhd", Frame5, 8750, 10);

    cmdlocate = add_button(QStringLiteral("凭证定位(&L)"), "cmdlocate");
    cmdsearch = add_button(QStringLiteral("查询凭证(&S)"), "cmdsearch");
    connect(cmdlocate, &QPushButton::clicked, this, ui::window_action(this, &VoucherWindow::locate));
    connect(cmdsearch, &QPushButton::clicked, this, ui::window_action(this, &VoucherWindow::search));
    // The print and return buttons close the row; the windows add theirs
    // before them.
    cmdprint = new QPushButton(QStringLiteral("凭证输出(&O)"), this);
    cmdprint->setObjectName("cmdprint");
    Command7 = new QPushButton(QStringLiteral("返回系统(&X)"), this);
    Command7->setObjectName("Command7");
    cmdprint->setAutoDefault(true);
    Command7->setAutoDefault(true);
    connect(cmdprint, &QPushButton::clicked, this, ui::window_action(this, &VoucherWindow::print));
    connect(Command7, &QPushButton::clicked, this, [this] { ui::close_window(this); });
}

VoucherWindow::~VoucherWindow() = default;

void VoucherWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window of its own over the program: centred on its screen the first time.
    if (!centred_ && isWindow() && screen()) {
        // Set once, so a window that the operator has moved stays there when it is hidden and
        // shown again. With an available area of 1920 x 1040 at the origin and a window of 820 x
        // 500, the centres are (959, 519) and (409, 249), so it moves to (550, 270).
        centred_ = true;
        move(screen()->availableGeometry().center() - rect().center());
    }
}

QPushButton* VoucherWindow::add_button(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    buttons_.push_back(button);
    // Enter on a focused button presses it, as the line editor expects of
    // the add-line button.
    button->setAutoDefault(true);
    return button;
}

// Print and return are not in buttons_, so they can be appended here after whatever the derived
// window added. Call it once the last button is registered; a button added later would get no
// place in the row.
void VoucherWindow::lay_out_buttons() {
    std::vector<QPushButton*> row = buttons_;
    row.push_back(cmdprint);
    row.push_back(Command7);
    const int count = static_cast<int>(row.size());
    // Centres the row in twips. Six buttons take 6 * 1250 + 5 * 40 = 7700, so the first starts at
    // (12400 - 7700) / 2 = 2350 and the last ends at 10050, with 2350 left over on the right.
    int left = (vwd::kWindowWidth - count * vwd::kButtonWidth - (count - 1) * vwd::kButtonGap) / 2;
    for (auto* button : row) {
        button->setGeometry(ui::twips_rect(left, vwd::kButtonTop, vwd::kButtonWidth, vwd::kButtonHeight));
        left += vwd::kButtonWidth + vwd::kButtonGap;
    }
    // After the geometry is set, since how well a caption fits depends on the width its button has
    // been given.
    ui::fit_captions(*this);
}

db::Connection& VoucherWindow::connection() const { return *context_.account_connection; }

// Kept out of the constructor because reset_voucher_form calls the virtual voucher_shown, which
// would not reach the derived window while the base is still being built.
void VoucherWindow::load() {
    reset_voucher_form();
    currencies_ = currency_choices(connection());
    Combo1->clear();
    for (auto& currency : currencies_) Combo1->addItem(QString::fromStdString(currency.name));
    COBPZLB->clear();
    for (auto& type : voucher_type_choices(connection())) COBPZLB->addItem(QString::fromStdString(type));
    // activated is emitted for a choice by the user, not for setCurrentIndex, so currency_chosen
    // does not run here and the rate box has to be filled separately below.
    Combo1->setCurrentIndex(0);
    COBPZLB->setCurrentIndex(0);
    txthl->setText(QString::fromStdString(currencies_.front().rate));
}

VoucherLayout VoucherWindow::layout() const {
    for (std::size_t k = 0; k < Option.size(); ++k)
        if (Option[k]->isChecked()) return static_cast<VoucherLayout>(k);
    return VoucherLayout::Amount;
}

// Clears what is on the screen but leaves stored_id_ and stored_number_ alone. Each caller has to
// settle them: reset_voucher_form clears them first, and show_voucher leaves it to load_voucher.
void VoucherWindow::empty_window() {
    txtpzbh->clear();
    txtrq->setText(QString::fromStdString(format_date(today())));
    txtpzlb->clear();
    txtfj->setText("0");
    txtj7->setText(QString::fromStdString(voucher_total_text(Decimal())));
    txtj8->setText(QString::fromStdString(voucher_total_text(Decimal())));
    txtgzh->clear();
    txtshh->clear();
    txtzhd->clear();
    // Reads the checked layout button, so a new layout has to be checked before the window is
    // emptied.
    set_layout_widths();
    editor_.set_lines({});
    MSF1->refresh();
}

void VoucherWindow::set_layout_widths() {
    MSF1->set_column_widths(voucher_column_widths(layout()));
    framebz->setVisible(shows_currency(layout()));
}

void VoucherWindow::reset_voucher_form() {
    stored_id_.clear();
    stored_number_.clear();
    empty_window();
    voucher_shown();
}

void VoucherWindow::show_voucher(const std::string& number) {
    // Not reset_voucher_form: that clears stored_number_, and the number passed in may be a
    // reference to that very string, as when the review window reloads its voucher.
    empty_window();
    load_voucher(number);
    voucher_shown();
}

bool VoucherWindow::load_voucher(const std::string& number) {
    // The lookup has to come before stored_number_ is changed, because number may refer to it. The
    // window is not emptied here, so a caller must have done that, or texts of the previous
    // voucher could remain.
    auto voucher = shown_voucher(connection(), number, states_);
    if (!voucher) {
        // Nothing behind the window now: a later save must not touch the
        // voucher shown before.
        stored_id_.clear();
        stored_number_.clear();
        nothing_loaded();
        return false;
    }
    // The boxes, lines and stored keys are in place before the hook runs, so an override of
    // voucher_loaded can rely on stored_number().
    show_voucher_texts(*voucher);
    voucher_loaded(*voucher);
    return true;
}

void VoucherWindow::show_voucher_texts(const ShownVoucher& voucher) {
    stored_id_ = voucher.id;
    stored_number_ = trim(voucher.number);
    // An empty text is skipped, so the box keeps what empty_window put there; attachments that are
    // empty, for instance, stay at "0".
    auto show = [](QLineEdit* box, const std::string& text) {
        if (!text.empty()) box->setText(QString::fromStdString(text));
    };
    // The number is shown as stored, while stored_number_ above holds it trimmed. Comparing the
    // two needs a trim first.
    txtpzbh->setText(QString::fromStdString(voucher.number));
    show(txtrq, voucher.date);
    show(txtfj, voucher.attachments);
    show(txtgzh, voucher.poster);
    show(txtshh, voucher.reviewer);
    show(txtzhd, voucher.maker);
    show(txtj7, voucher.debit_total);
    show(txtj8, voucher.credit_total);
    show(txtpzlb, voucher.type);
    editor_.set_lines(voucher.lines);
    MSF1->refresh();
}

void VoucherWindow::show_line_totals() {
    const VoucherTotals totals = voucher_line_totals(editor_.lines());
    txtj7->setText(QString::fromStdString(voucher_total_text(totals.debit)));
    txtj8->setText(QString::fromStdString(voucher_total_text(totals.credit)));
}

// Changes the two keys and nothing on the screen, so the typed voucher stays as it is while later
// commands act on the stored one. The number is kept as given, without the trim that a load
// applies.
void VoucherWindow::remember_saved(std::string id, std::string number) {
    stored_id_ = std::move(id);
    stored_number_ = std::move(number);
}

void VoucherWindow::show_previous_voucher() {
    // Pages from the text in the number box, so a number typed there serves as the starting point
    // even if it was not loaded.
    auto number = previous_voucher_number(connection(), txtpzbh->text().toStdString(), states_);
    if (!number) {
        ui::messages().info(kFirstVoucherMessage);
        return;
    }
    // Told before the load, so the derived window hears of the choice ahead of voucher_loaded and
    // voucher_shown. At the end of the list the return above skips it, and the voucher on screen
    // stays untouched.
    voucher_chosen();
    show_voucher(*number);
}

void VoucherWindow::show_next_voucher() {
    auto number = next_voucher_number(connection(), txtpzbh->text().toStdString(), states_);
    if (!number) {
        ui::messages().info(kLastVoucherMessage);
        return;
    }
    voucher_chosen();
    show_voucher(*number);
}

void VoucherWindow::select_layout(VoucherLayout layout) {
    // First of all, since both branches below size the columns and the currency frame by the
    // checked button. The reload reads the stored voucher, so changes typed but not saved are
    // dropped.
    Option[static_cast<std::size_t>(layout)]->setChecked(true);
    const std::string number = trim(txtpzbh->text().toStdString());
    if (number.empty())
        reset_voucher_form();
    else
        show_voucher(number);
    // The lines and column widths have just been replaced, so an editor left open would no longer
    // match the cell it was opened on.
    editor_.hide();
    MSF1->refresh();
}

bool VoucherWindow::date_left() {
    if (parse_date(trim(txtrq->text().toStdString()))) return true;
    ui::messages().plain(kBadDateMessage, ui::application_title());
    txtrq->setFocus();
    return false;
}

bool VoucherWindow::attachments_left() {
    // Two separate refusals: text that does not parse as a number, and a negative one. The box
    // takes two characters, so "-5" can be typed and has to be caught here.
    auto number = Decimal::parse(trim(txtfj->text().toStdString()));
    const char* problem = !number ? kAttachmentsNotNumberMessage
                                  : (number->is_negative() ? kAttachmentsNegativeMessage : nullptr);
    if (!problem) return true;
    ui::messages().plain(problem, ui::application_title());
    txtfj->setFocus();
    return false;
}

void VoucherWindow::rate_left() {
    // Corrects the rate without a message and leaves the focus alone, unlike the date and
    // attachment checks: "0" becomes "1".
    if (leading_number(txthl->text().toStdString()).is_zero()) txthl->setText("1");
}

void VoucherWindow::currency_chosen(int index) {
    // The upper bound matters because the combo box is editable: by default Qt appends a text
    // confirmed with Enter as a new item, whose index lies past currencies_. Such a currency has
    // no known rate, so the rate box stays as it is.
    if (index < 0 || index >= static_cast<int>(currencies_.size())) return;
    txthl->setText(QString::fromStdString(currencies_[static_cast<std::size_t>(index)].rate));
}

void VoucherWindow::type_chosen(int index) {
    if (index >= 0) txtpzlb->setText(QString::fromStdString(trim(COBPZLB->itemText(index).toStdString())));
}

bool VoucherWindow::eventFilter(QObject* watched, QEvent* event) {
    // The checks run as a box is left; a message box taking the focus
    // must not start them again.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible()) {
        // A refused date opens a message box and then sets the focus again, which can send further
        // FocusOut events before the check is done. The flag keeps those from starting a second
        // check. Requiring isVisible also leaves the checks out while the window is hidden.
        checking_ = true;
        if (watched == txtrq)
            ui::run_window_action([this] { date_left(); });
        else if (watched == txtfj)
            ui::run_window_action([this] { attachments_left(); });
        else if (watched == txthl)
            rate_left();
        checking_ = false;
    }
    // The event is passed on whatever the check said, so the box still handles losing the focus.
    // The results of date_left and attachments_left are not used here; the checks set the focus
    // back themselves.
    return QWidget::eventFilter(watched, event);
}

// Copies the texts as they stand, with no trimming or checking. Currency and rate have no field of
// their own here; what belongs to a line comes from the editor's lines.
VoucherEntry VoucherWindow::entry() const {
    VoucherEntry entry;
    entry.number = txtpzbh->text().toStdString();
    entry.date = txtrq->text().toStdString();
    entry.type = txtpzlb->text().toStdString();
    entry.attachments = txtfj->text().toStdString();
    entry.poster = txtgzh->text().toStdString();
    entry.reviewer = txtshh->text().toStdString();
    entry.maker = txtzhd->text().toStdString();
    entry.layout = layout();
    entry.lines = editor_.lines();
    return entry;
}

std::string VoucherWindow::currency_text() const { return Combo1->currentText().toStdString(); }

void VoucherWindow::set_currency_text(const std::string& text) {
    // On an editable combo box this sets the text even if no item matches. It does not emit
    // activated, so the rate stays as it was and has to be set through set_rate_text.
    Combo1->setCurrentText(QString::fromStdString(text));
}

std::string VoucherWindow::rate_text() const { return txthl->text().toStdString(); }
void VoucherWindow::set_rate_text(const std::string& text) { txthl->setText(QString::fromStdString(text)); }

std::optional<LineAccount> VoucherWindow::find_account(std::string_view code) {
    // The namespace has to be named, because the member function of the same name hides the free
    // one. The same holds in pick_account.
    auto account = ledger::find_account(connection(), code);
    if (!account) return std::nullopt;
    return LineAccount{account->code, account->name.value_or("")};
}

std::optional<LineAccount> VoucherWindow::pick_account() {
    // Clears the last pick first, so closing the picker without a choice gives nullopt and not the
    // account chosen before. The choice arrives through account_picked, which has to run before
    // the picker call returns, as picked_ is read right after it.
    picked_.reset();
    ledger::pick_account(context_, *this, this);
    return picked_;
}

void VoucherWindow::account_picked(const PickedAccount& account) { picked_ = LineAccount{account.code, account.name}; }

void VoucherWindow::locate() {
    // No number picked means nothing happens: the voucher on screen and its stored keys stay.
    if (auto number = pick_voucher(this, connection(), picker_)) show_located(*number);
}

void VoucherWindow::show_located(const std::string& number) {
    // The same order as in paging: the choice is announced, then the voucher is loaded. If the
    // number is not found in the window's states, load_voucher leaves the window with no stored
    // voucher behind it.
    voucher_chosen();
    show_voucher(number);
}

void VoucherWindow::search() {
    // The line query reads nothing of this window.
    catalog_.open(kVoucherLineQueryName, true);
}

void VoucherWindow::print() {
    // The voucher as stored under the number shown, not what is on the screen.
    printing::print_stored_voucher(context_, txtpzbh->text().toStdString());
}

}  // namespace morvantis::ledger
