#pragma once
// A window of the single-record role: caption labels `Label1()`, value boxes
// `Text1()`, a data control `Adodc1` bound to the whole table, and a save
// button. The company-data window is one of these over table `company`.
#include <QWidget>
#include <string>
#include <vector>

#include "forms/form_roles.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

// Binds the data control to the table, captions and shows Label1(k)/Text1(k)
// for the k-th shown row, sets the window's height and fills the boxes from
// the table's row. Throws FormsError or db::DbError when the metadata or the
// table cannot be read.
void fill_single_record_form(FieldArrays& form, QWidget& window, ui::DataControl& data_control,
                             session::LoginContext& context, const std::string& table);
// Saves the boxes in one statement and says "保存成功!" or "保存失败,请确认数据
// 的正确性和数据的长度" (nothing written then). True when saved.
bool save_single_record_form(FieldArrays& form, ui::DataControl& data_control, session::LoginContext& context,
                             const std::string& table);

// Asks "确实要删除吗?", then blanks the row's shown fields in one statement
// and says "删除成功!" with every box emptied; a failure (no row, no
// metadata) says "删除失败,请确认数据的正确性和数据的长度" and leaves the
// boxes and the row as they were. True when blanked.
bool blank_single_record_form(FieldArrays& form, ui::DataControl& data_control, session::LoginContext& context,
                              const std::string& table);

class SingleRecordWindow : public QWidget, public FieldArrays {
    Q_OBJECT
public:
    // `slot_count` label and box pairs, laid out in two columns and hidden until filled.
    SingleRecordWindow(session::LoginContext& context, std::string table, int slot_count = 12, QWidget* parent = nullptr);

    std::vector<QLabel*>& Label1() override { return labels_; }
    std::vector<QLineEdit*>& Text1() override { return texts_; }

    // The fill of the load; a failure is shown in a message.
    void load();
    bool save();
    bool blank();
    // The captions laid out by the last fill.
    int labels_shown() const;

    ui::DataControl* Adodc1;
    ui::PictureButton* uc_save1;

private:
    session::LoginContext& context_;
    std::string table_;
    std::vector<QLabel*> labels_;
    std::vector<QLineEdit*> texts_;
};

}  // namespace morvantis::forms
