#pragma once
// frmqxsz, the rights window, and frmqxszbrowse, its user picker.
//
// The catalogue (系统功能) and the shown user's granted functions (已授权功能)
// as four levels of lists each; a click drills down, the right button on a
// catalogue item grants it with everything under it, on a granted item
// revokes it after a question. The window works on its own copy of the
// shown user's rows (admin::UserRights); every grant and revoke is written
// at once through admin/user_rights.
#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "admin/user_rights.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::admin {

inline constexpr const char* kRightsWindowName = "frmqxsz";
inline constexpr const char* kUserPickerWindowName = "frmqxszbrowse";

class RightsWindow : public QWidget {
    Q_OBJECT
public:
    explicit RightsWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // The opening: the first user (in name order) and its rows, the
    // catalogue's top level.
    void load();

    // The list actions on the selected item of list `level`.
    void drill_catalogue(int level);
    void drill_granted(int level);
    void grant_selected(int level);
    void revoke_selected(int level);
    // Shows `name` (trimmed) and its rows, as the picker's choice does.
    void take_user(const std::string& name);
    // Opens the picker (window-modal, not blocking); returns it.
    QDialog* choose_user();

    const UserRights& shown_rights() const { return shown_; }

    QLineEdit* Text1;  // 操作员
    QLineEdit* Text2;  // 口令
    std::array<QListWidget*, kShownRightsLevels> ListView1{};
    std::array<QListWidget*, kShownRightsLevels> ListView2{};
    ui::PictureButton* uc_search1;
    ui::PictureButton* uc_exit1;

private:
    void refill_granted_top();
    std::string selected_text(QListWidget* list) const;

    session::LoginContext& context_;
    UserRights shown_;
};

// The picker: the user names in a combo whose text may be typed; OK hands
// the name to `on_pick` and closes, an empty name is refused.
class UserPickerWindow : public QDialog {
    Q_OBJECT
public:
    UserPickerWindow(session::LoginContext& context, std::function<void(const std::string&)> on_pick,
                     QWidget* parent = nullptr);

    // Fills the combo's list; a failure is shown.
    void load();
    // uc_yes1: false (and "姓名不能为空值！") when the name is blank.
    bool accept_name();

    QComboBox* Text1;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_exit1;

private:
    session::LoginContext& context_;
    std::function<void(const std::string&)> on_pick_;
};

// Fills `list` with `names`, in order, each item keyed "A1", "A2", ...
void fill_rights_list(QListWidget& list, const std::vector<std::string>& names);

}  // namespace morvantis::admin
