/*
 * Fills, saves and blanks a form whose label and box pairs stand for the fields of one table row.
 * The k-th layout field, label and box belong together, so the work goes by index and stops at the
 * shorter list. The free functions take the form as FieldArrays; the window class builds the
 * controls and passes itself in with its own data control. Its boxes stay hidden until load() has
 * run.
 */
#include "forms/single_record_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/records/single_record.h"
#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::forms {

void fill_single_record_form(FieldArrays& form, QWidget& window, ui::DataControl& data_control,
                             session::LoginContext& context, const std::string& table) {
    // The session's open connection is preferred; the connection string serves only when there is
    // none.
    if (context.account_connection) data_control.set_connection(*context.account_connection);
    else data_control.set_connection_string(context.account_connection_string);
    data_control.set_record_source(table);
    data_control.refresh();
    // The layout is read over the data control's connection, after the refresh, so both ways of
    // connecting lead to the same reading.
    SingleRecordLayout layout = single_record_layout(*data_control.connection(), table);

    auto& labels = form.Label1();
    auto& texts = form.Text1();
    int shown = static_cast<int>(layout.fields.size());
    for (int k = 0; k < shown && k < static_cast<int>(labels.size()); ++k) {
        labels[k]->setText(QString::fromStdString(layout.fields[k].caption));
        labels[k]->setVisible(true);
    }
    // Without a returned height the window keeps the one it has; the width is never changed.
    if (auto height = single_record_form_height(shown, static_cast<int>(labels.size())))
        window.resize(window.width(), ui::twips_to_pixels(*height));

    auto& recordset = data_control.recordset();
    // An empty table still shows its boxes; a null column, like a missing row, puts no text in its
    // box.
    bool has_row = !recordset.eof();
    for (int k = 0; k < shown && k < static_cast<int>(texts.size()); ++k) {
        if (has_row) {
            db::Value value = recordset.value(layout.fields[k].column);
            if (!value.is_null()) texts[k]->setText(QString::fromStdString(value.text()));
        }
        texts[k]->setVisible(true);
    }
}

bool save_single_record_form(FieldArrays& form, ui::DataControl& data_control, session::LoginContext& context,
                             const std::string& table) {
    db::Connection* connection = data_control.connection();
    // The data control may have no connection yet, and the session's then takes its place.
    if (!connection) connection = context.account_connection.get();
    if (connection && ui::tell_if_read_only(*connection)) return false;
    try {
        // Thrown to reach the catch below, so that a missing connection is told with the same
        // message as a refused save.
        if (!connection) throw std::runtime_error("no connection");
        SingleRecordLayout layout = single_record_layout(*connection, table);
        std::vector<std::string> texts;
        auto& boxes = form.Text1();
        // Texts go out in layout order, one for each field that has a box: 14 fields over 12 boxes
        // give 12 texts.
        for (std::size_t k = 0; k < layout.fields.size() && k < boxes.size(); ++k)
            texts.push_back(boxes[k]->text().toStdString());
        save_single_record(*connection, layout, texts);
    } catch (const std::exception&) {
        ui::messages().info(kSingleRecordSaveFailed);
        return false;
    }
    // The row is already stored here, so an error while rereading it must not turn the result into
    // a failed save.
    try {
        if (data_control.is_open()) data_control.refresh();
    } catch (const std::exception&) {
    }
    ui::messages().info(kSingleRecordSaved);
    return true;
}

bool blank_single_record_form(FieldArrays& form, ui::DataControl& data_control, session::LoginContext& context,
                              const std::string& table) {
    db::Connection* connection = data_control.connection();
    if (!connection) connection = context.account_connection.get();
    if (connection && ui::tell_if_read_only(*connection)) return false;
    // Asked after the read-only test, so that nobody confirms a blanking that would then be
    // refused.
    if (!ui::messages().ask_yes_no(kSingleRecordBlankQuestion)) return false;
    try {
        if (!connection) throw std::runtime_error("no connection");
        // Only the fields the boxes show: a field past the last box stays.
        SingleRecordLayout layout = single_record_layout(*connection, table);
        if (layout.fields.size() > form.Text1().size()) layout.fields.resize(form.Text1().size());
        blank_single_record(*connection, layout);
    } catch (const std::exception&) {
        ui::messages().info(kSingleRecordBlankFailed);
        return false;
    }
    ui::messages().info(kSingleRecordBlanked);
    // The boxes are cleared only once the database has taken the change; the failure path returns
    // earlier and keeps their text.
    for (auto* box : form.Text1()) box->clear();
    return true;
}

SingleRecordWindow::SingleRecordWindow(session::LoginContext& context, std::string table, int slot_count, QWidget* parent)
    : QWidget(parent), context_(context), table_(std::move(table)) {
    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    for (int k = 0; k < slot_count; ++k) {
        // Slots run left to right, then down: k = 5 gives column 1, row 2, so its top is 600 + 370
        // * 2 = 1340 twips and its box starts at 1296 + 4680 = 5976.
        int column = k % 2, row = k / 2;
        int top = 600 + 370 * row;
        auto* label = new QLabel(this);
        label->setObjectName(QString("Label1_%1").arg(k));
        label->setGeometry(ui::twips_to_pixels(144 + 4680 * column), ui::twips_to_pixels(top + 40),
                           ui::twips_to_pixels(1176), ui::twips_to_pixels(240));
        label->hide();
        auto* text = new QLineEdit(this);
        text->setObjectName(QString("Text1_%1").arg(k));
        text->setGeometry(ui::twips_to_pixels(1296 + 4680 * column), ui::twips_to_pixels(top),
                          ui::twips_to_pixels(3000), ui::twips_to_pixels(330));
        text->hide();
        labels_.push_back(label);
        texts_.push_back(text);
    }
    uc_save1 = new ui::PictureButton(ui::ButtonFace::Save, this);
    uc_save1->setObjectName("uc_save1");
    uc_save1->setGeometry(ui::twips_to_pixels(8100), ui::twips_to_pixels(40), ui::twips_to_pixels(1116),
                          ui::twips_to_pixels(444));
    connect(uc_save1, &ui::PictureButton::pressed, this, ui::window_action([this] { save(); }));
    // The division rounds up, so 13 slots take 7 rows; the default 12 take 6, which makes the
    // height 600 + 2220 + 300 = 3120 twips.
    resize(ui::twips_to_pixels(9360), ui::twips_to_pixels(600 + 370 * ((slot_count + 1) / 2) + 300));
}

void SingleRecordWindow::load() {
    try {
        fill_single_record_form(*this, *this, *Adodc1, context_, table_);
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取资料失败: ") + e.what());
    }
}

int SingleRecordWindow::labels_shown() const {
    int n = 0;
    // isVisibleTo(this) tells whether a label would show if the window did, so the count also
    // holds before the window is shown, when isVisible() would be false for each label.
    for (auto* label : labels_)
        if (label->isVisibleTo(this)) ++n;
    return n;
}

bool SingleRecordWindow::save() { return save_single_record_form(*this, *Adodc1, context_, table_); }

bool SingleRecordWindow::blank() { return blank_single_record_form(*this, *Adodc1, context_, table_); }

}  // namespace morvantis::forms
