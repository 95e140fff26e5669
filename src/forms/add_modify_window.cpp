/*
 * Builds a modal dialog with a fixed pool of hidden label, box and button triples, then lets
 * load() fill and show as many as the table's layout needs. load() must succeed before exec(),
 * since the lookups and the save work from layout_. Box events lead to the field rules, with this
 * window as their form, and save() writes through the opening list's data control and then
 * refreshes that list. The texts remembered at the end of load() decide whether closing asks about
 * unsaved input.
 */
#include "forms/add_modify_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <utility>

#include "common/text.h"
#include "forms/add_modify_actions.h"
#include "forms/field_leave.h"
#include "forms/number_field_guard.h"
#include "forms/pick_list_window.h"
#include "forms/rate_add.h"
#include "forms/rule_messages.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "rules/field_rules.h"
#include "session/login_context.h"

namespace morvantis::forms {

namespace add_modify_window_detail {

// The title bar and borders of the designed outer heights.
constexpr int kFrameTwips = 400;

}  // namespace add_modify_window_detail

// Even slots go left and odd slots right, two to a row. The first row stands at 672, the second at
// 1080, and later ones follow every 384 twips; the right column sits 24 lower. Slot 4 is row 2 on
// the left, top 1080 + 384 = 1464, and slot 5 beside it has top 1488.
AddModifyWindow::SlotGeometry AddModifyWindow::slot_geometry(int slot) {
    int row = slot / 2;
    bool right = slot % 2 == 1;
    int top = row == 0 ? 672 : 1080 + 384 * (row - 1);
    if (right) return {4776, 5976, 2820, 8832, top + 24};
    return {144, 1296, 2988, 4296, top};
}

AddModifyWindow::AddModifyWindow(session::LoginContext& context, AddModifyMode mode, ListCaller& list,
                                 std::string table, QWidget* parent, AddVariant variant)
    : QDialog(parent),
      context_(context),
      mode_(mode),
      variant_(std::move(variant)),
      list_(list),
      table_(std::move(table)) {
    bool adding = mode == AddModifyMode::Add;
    // Reads the member variant_, because the parameter has already been moved from.
    setObjectName(QString::fromStdString(adding ? variant_.window_name : kModifyWindowName));
    setWindowTitle(QString::fromUtf8(adding ? kAddWindowCaption : kModifyWindowCaption));
    setModal(true);
    // A modify window keeps this size; an add window may get a new height in load().
    resize(ui::twips_to_pixels(adding ? 9255 : 9240), ui::twips_to_pixels(adding ? 4905 : 4920));

    if (adding) {
        Label2 = new QLabel(QString::fromUtf8(kAddWindowCaption), this);
        Label2->setObjectName("Label2");
        QFont font = Label2->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 3);
        Label2->setFont(font);
        Label2->setGeometry(ui::twips_rect(240, 120, 3000, 420));
    }
    uc_save1 = new ui::PictureButton(ui::ButtonFace::Save, this);
    uc_save1->setObjectName("uc_save1");
    uc_save1->setGeometry(ui::twips_rect(6960, 96, 1116, 444));
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, this);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(ui::twips_rect(8088, 96, 1116, 444));
    // Enter belongs to the value boxes' lookups, never to a default button.
    uc_save1->Command1->setAutoDefault(false);
    uc_cancel1->Command1->setAutoDefault(false);
    // A save that stores nothing leaves the window open with its input, since accept() runs only
    // on true.
    connect(uc_save1, &ui::PictureButton::pressed, this, ui::window_action([this] {
        if (save()) accept();
    }));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, ui::window_action(this, &AddModifyWindow::cancel));

    // The table's layout is not known yet, so every slot is created and hidden here. The three
    // vectors are filled in step, which lets one slot number address label, box and button.
    for (int i = 0; i < kAddModifySlotCount; ++i) {
        SlotGeometry g = slot_geometry(i);
        auto* label = new QLabel(this);
        label->setObjectName(QString("Label1_%1").arg(i));
        label->setGeometry(ui::twips_rect(g.label_left, g.text_top + 60, 1176, 240));
        label->hide();
        auto* text = new QLineEdit(this);
        text->setObjectName(QString("Text1_%1").arg(i));
        text->setGeometry(ui::twips_rect(g.text_left, g.text_top, g.text_width, 360));
        text->hide();
        text->installEventFilter(this);
        on_leaving_typed_field(*text, [this, i] { field_left(i); });
        // The class is looked up when the guard asks, not now: layout_ is still empty during
        // construction. A slot outside the layout, or one that is not a Number, gives nullopt.
        guard_number_field(*text, [this, i]() -> std::optional<std::string> {
            if (i >= static_cast<int>(layout_.fields.size()) ||
                layout_.fields[i].field_class != metadata::FieldClass::Number)
                return std::nullopt;
            return layout_.fields[i].caption;
        });
        auto* button = new QPushButton(this);
        button->setObjectName(QString("Command1_%1").arg(i));
        button->setGeometry(ui::twips_rect(g.button_left, g.text_top + 6, 396, 348));
        button->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        button->setAutoDefault(false);
        // Clicking the button leaves the keyboard focus where it was, and Tab passes it by.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, ui::window_action([this, i] { lookup_pressed(i); }));
        labels_.push_back(label);
        texts_.push_back(text);
        buttons_.push_back(button);
    }
    // Tab order: the boxes in slot order, then save and cancel.
    for (int i = 1; i < kAddModifySlotCount; ++i) setTabOrder(texts_[i - 1], texts_[i]);
    setTabOrder(texts_.back(), uc_save1->Command1);
    setTabOrder(uc_save1->Command1, uc_cancel1->Command1);
}

bool AddModifyWindow::load() {
    bool adding = mode_ == AddModifyMode::Add;
    ui::DataControl* caller = &list_.list_data_control();
    try {
        // These checks throw so that they share the handler below, which shows the reason and
        // returns false.
        if (!context_.account_connection) throw std::runtime_error("没有打开帐套");
        if (!adding && (!caller || !caller->is_open())) throw std::runtime_error("没有要修改的记录");
        layout_ = add_modify_layout(*context_.account_connection, table_);
        std::vector<std::string> current;
        if (!adding) current = current_record_texts(caller->recordset(), layout_);
        // add_modify_layout stops at kAddModifySlotCount, so i stays within the widgets created by
        // the constructor. Slots beyond the layout stay hidden, and later code takes a hidden box
        // as not in use.
        for (int i = 0; i < static_cast<int>(layout_.fields.size()); ++i) {
            const AddModifySlot& slot = layout_.fields[i];
            labels_[i]->setText(QString::fromStdString(slot.caption));
            labels_[i]->show();
            if (!adding) texts_[i]->setText(QString::fromStdString(current[i]));
            buttons_[i]->setVisible(slot.lookup_button);
            texts_[i]->show();
        }
        last_field_index_ = layout_.last_field_index();
        if (adding) {
            // The computed height is an outer one, while resize() sets the size without the window
            // frame, so the frame is taken off: 22 fields give 5770 - 400 = 5370 twips. With
            // nullopt the constructor's height stays.
            if (auto height = layout_.add_window_height())
                resize(width(), ui::twips_to_pixels(*height - add_modify_window_detail::kFrameTwips));
        }
        if (adding) {
            rules::PagedRecordAccess* none = nullptr;
            show_rule_outcome(rules::apply_rules_to_fields(rule_context(context_), *this, none,
                                                           table_, rules::masks::kAddLoad,
                                                           last_field_index_),
                              *this);
        } else {
            // The load rules run after the texts are set, so they work on a form that already
            // holds the current record.
            rules::PagedRecordAccess current_record(caller->recordset());
            show_rule_outcome(rules::apply_rules_to_fields(rule_context(context_), *this, &current_record,
                                                           table_, rules::masks::kModifyLoad,
                                                           last_field_index_),
                              *this);
        }
    } catch (const std::exception& e) {
        ui::messages().info(std::string("打开") + (adding ? kAddWindowCaption : kModifyWindowCaption) +
                            "失败:\n" + e.what());
        return false;
    }
    // Uses isHidden() because the dialog itself is not shown yet, and isVisible() would be false
    // for every box. Disabled boxes are passed over for the first one that can take input.
    for (auto* text : texts_) {
        if (!text->isHidden() && text->isEnabled()) {
            text->setFocus();
            break;
        }
    }
    // Taken after the load rules, so defaults they put in do not count as typed input.
    loaded_texts_.clear();
    for (auto* text : texts_) loaded_texts_.push_back(text->text());
    return true;
}

// Compares with the remembered texts, so input typed and then restored counts as unchanged. Before
// load() has finished there is nothing to compare, and the answer is false.
bool AddModifyWindow::has_unsaved_input() const {
    for (std::size_t i = 0; i < texts_.size() && i < loaded_texts_.size(); ++i)
        if (!texts_[i]->isHidden() && texts_[i]->text() != loaded_texts_[i]) return true;
    return false;
}

ui::UnsavedChoice AddModifyWindow::settle_input() {
    // Nothing typed counts as LetGo, which closeEvent turns into reject() without a question.
    if (!has_unsaved_input()) return ui::UnsavedChoice::LetGo;
    const char* caption = mode_ == AddModifyMode::Add ? kAddWindowCaption : kModifyWindowCaption;
    return ui::ask_about_unsaved_changes(caption, [this] { return save(); });
}

void AddModifyWindow::cancel() { close(); }

void AddModifyWindow::closeEvent(QCloseEvent* event) {
    // Only a visible window asks. accept() and reject() set the dialog's result and end exec();
    // Stay ignores the event and returns before the accept below, which would otherwise let the
    // window close.
    if (isVisible()) {
        switch (settle_input()) {
        case ui::UnsavedChoice::Saved: accept(); break;
        case ui::UnsavedChoice::LetGo: reject(); break;
        case ui::UnsavedChoice::Stay: event->ignore(); return;
        }
    }
    event->accept();
}

bool AddModifyWindow::save() {
    ui::DataControl& caller = list_.list_data_control();
    bool adding = mode_ == AddModifyMode::Add;
    bool stored = adding ? save_add_form(context_, *this, layout_, caller, list_.add_writer(), variant_, &list_)
                         : save_modify_form(context_, *this, layout_, caller, &list_);
    // Comes before the test of the result, so the list is rebound after a refused or failed save
    // too. The totals and records_added() follow only when something was stored.
    list_.rebind_list();
    if (!stored) return false;
    list_.show_footer_totals();
    if (adding) list_.records_added();
    return true;
}

void AddModifyWindow::lookup_pressed(int slot) {
    if (slot >= static_cast<int>(layout_.fields.size())) return;
    // The rules get the slot counted from 1, so slot 0 is passed as 1, together with the caption
    // shown in its label.
    show_rule_outcome(rules::apply_field_rules(rule_context(context_), *this, nullptr, slot + 1,
                                               table_, labels_[slot]->text().toStdString(),
                                               rules::masks::kLookupButton),
                      *this);
}

void AddModifyWindow::enter_pressed(int slot) { look_up_typed_text(slot, rules::masks::kEnterLookup); }

void AddModifyWindow::field_left(int slot) { look_up_typed_text(slot, rules::masks::kLeaveLookup); }

// Shared by Enter and by leaving a field, which differ only in the mask. Slots outside the layout
// and hidden boxes are ignored.
void AddModifyWindow::look_up_typed_text(int slot, const char* mask) {
    if (slot >= static_cast<int>(layout_.fields.size()) || texts_[slot]->isHidden()) return;
    // This variant returns before the field rules in both cases, so the mask has no effect on it.
    if (mode_ == AddModifyMode::Add && variant_.enter_fills_goods) {
        // Fills on a model that names goods exactly, and is silent otherwise.
        if (context_.account_connection) fill_goods_from_model(*context_.account_connection, *this, slot);
        return;
    }
    show_rule_outcome(rules::apply_field_rules(rule_context(context_), *this, nullptr, slot + 1, table_,
                                               labels_[slot]->text().toStdString(), mask),
                      *this);
}

void AddModifyWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc cancels the add window; the modify window gives it no meaning.
        if (mode_ == AddModifyMode::Add && variant_.escape_cancels) ui::run_window_action([this] { cancel(); });
        // Accepted even where Esc does nothing; passed on, it would reach QDialog, whose own
        // handling of Esc closes the dialog.
        event->accept();
        return;
    }
    // Swallowed here so that QDialog does not look for a default button to press.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AddModifyWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box) {
        int slot = -1;
        for (int i = 0; i < static_cast<int>(texts_.size()); ++i)
            if (texts_[i] == box) slot = i;
        if (slot >= 0 && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Returning true ends the key press at the filter: neither the line edit nor the
            // dialog's keyPressEvent sees Enter after the lookup has run.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ui::run_window_action([this, slot] { enter_pressed(slot); });
                return true;
            }
        }
        // The filter runs before the box handles its own focus event, which may set the selection
        // or cursor itself, so ours waits for the next turn of the event loop. A text of 14
        // characters gets 10 selected, one of 4 gets all 4. With the box as context, the timer
        // does nothing once the box is gone.
        if (slot >= 0 && event->type() == QEvent::FocusIn) {
            // The first ten characters are selected, ready to be typed over.
            QTimer::singleShot(0, box, [box] { box->setSelection(0, std::min<int>(10, box->text().size())); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddModifyWindow::show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                                     const db::Params& params) {
    // The qualifier is needed: the member of the same name would otherwise hide the free function.
    forms::show_pick_list(context_, this, lookup_field_index, caption, select, params);
}

bool open_add_window(session::LoginContext& context, ListCaller& list, QWidget* caller_form, const std::string& table,
                     const AddVariant& variant) {
    AddModifyWindow window(context, AddModifyMode::Add, list, table, caller_form, variant);
    // load() has already shown its message when it fails, so the caller need not report it again.
    if (!window.load()) return false;
    // Blocks until the dialog closes. The true that follows means the window was opened, not that
    // a record was stored; the dialog's result is not passed on.
    window.exec();
    return true;
}

bool open_modify_window(session::LoginContext& context, ListCaller& list, QWidget* caller_form,
                        const std::string& table) {
    AddModifyWindow window(context, AddModifyMode::Modify, list, table, caller_form);
    // The window reads the list's current record here, so the list must be standing on the record
    // to modify before this call.
    if (!window.load()) return false;
    window.exec();
    return true;
}

}  // namespace morvantis::forms
