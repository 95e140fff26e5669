#pragma once
// The generic add window `ADD` ("新增窗口") and modify window `modi`
// ("修改窗口"): 22 field fields (caption, value box, lookup button) in two
// columns, laid out from the shown `gridoption` rows of the table handed
// over, with the field rules on load, on the lookup buttons, on Enter and on
// save. They write through the opening list's data control. Either window
// closed without its save (取消, the close box, the add window's Esc) while
// its fields hold what the clerk typed asks as a document window does: save,
// let it go, or stay open with it; with nothing typed it closes at once.
#include <QDialog>
#include <string>
#include <vector>

#include "forms/add_modify.h"
#include "forms/field_slots.h"
#include "platform/ui/unsaved_changes.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

enum class AddModifyMode { Add, Modify };

class AddModifyWindow : public QDialog, public FieldSlots<> {
    Q_OBJECT
public:
    // `list` is the list window that opened it: the window writes through
    // its data control and refreshes it. `table` is the table whose fields
    // the window lays out and writes. `variant` sets an add apart from the
    // generic add (the rate add window); a modify window ignores it.
    AddModifyWindow(session::LoginContext& context, AddModifyMode mode, ListCaller& list, std::string table,
                    QWidget* parent = nullptr, AddVariant variant = {});

    // The load: the layout of the window's table, the modify window's texts
    // from the current record of the list's data control, then the load rules
    // (read-only and defaults when adding, read-only when modifying). A
    // failure is shown and the result is false: the window is not to be shown.
    bool load();
    // The save button: true when stored (the window then closes).
    bool save();
    // Whether the fields differ from what the load put there.
    bool has_unsaved_input() const;
    // The clerk's way out without the save button (取消, Esc): the question
    // first when the window holds input; closed unless the clerk stays.
    void cancel();

    AddModifyMode mode() const { return mode_; }
    const AddModifyLayout& layout() const { return layout_; }
    const std::string& table() const { return table_; }
    // The index (from 0) of the last laid-out field, set by load(); the
    // load rules run over the fields up to it.
    int last_field_index() const { return last_field_index_; }

    // --- RuleHost: the pick list over this window ---
    void show_pick_list(int lookup_field_index, const std::string& caption, const std::string& select,
                        const db::Params& params) override;

    QLabel* Label2 = nullptr;  // the add window's title
    ui::PictureButton* uc_save1;
    ui::PictureButton* uc_cancel1;

    // Slot geometry in twips.
    struct SlotGeometry {
        int label_left, text_left, text_width, button_left, text_top;
    };
    static SlotGeometry slot_geometry(int slot);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The close box, 取消 and Esc: the question first when the window holds
    // input; the window stays when the clerk says so.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Asks about the input typed, if any: Saved (stored now, or nothing to
    // store), LetGo or Stay.
    ui::UnsavedChoice settle_input();
    void lookup_pressed(int slot);
    void enter_pressed(int slot);
    // A field typed in and left without Enter (Tab, a click): Enter's exact
    // match alone, so the fields hold what Enter would have filled.
    void field_left(int slot);
    void look_up_typed_text(int slot, const char* mask);
    session::LoginContext& context_;
    AddModifyMode mode_;
    AddVariant variant_;
    ListCaller& list_;
    std::string table_;
    AddModifyLayout layout_;
    int last_field_index_ = 0;
    // The texts of the fields as the load left them.
    std::vector<QString> loaded_texts_;
};

// The list windows' way to open the windows: load the window over `list`
// and `table`, parented on `caller_form`, and show it modal. False when it
// could not be laid out.
bool open_add_window(session::LoginContext& context, ListCaller& list, QWidget* caller_form, const std::string& table,
                     const AddVariant& variant = {});
bool open_modify_window(session::LoginContext& context, ListCaller& list, QWidget* caller_form,
                        const std::string& table);

}  // namespace morvantis::forms
