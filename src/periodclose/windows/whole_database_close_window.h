#pragma once
// The whole-database period close window 进销存期末结转 (frmqmjzbak): the
// backup file (folder list, drive list and file box), the remark and the OK
// button that asks first and then runs the whole-database close. No menu
// opens it; it is registered for those who open it by name.
#include <QWidget>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeView;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class WindowRegistry;
class PictureButton;
}

namespace morvantis::periodclose {

class BackupFolderLists;

inline constexpr const char* kWholeDatabaseCloseWindow = "frmqmjzbak";

class WholeDatabaseCloseWindow : public QWidget {
    Q_OBJECT
public:
    // `open_windows` holds the client's other windows, closed before the
    // close runs.
    explicit WholeDatabaseCloseWindow(session::LoginContext& context, ui::WindowRegistry* open_windows = nullptr,
                                         QWidget* parent = nullptr);

    // uc_yes1: the questions, then the close; true when it succeeded.
    bool run_close();

    QLabel* Image1;
    std::vector<QGroupBox*> frames;  // 期末结转, 数据备份
    std::vector<QLabel*> Label1;     // the warning, 备注：, 备份文件位置：
    QLabel* Label2;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QTreeView* Dir1;
    QComboBox* Drive1;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_exit1;
    BackupFolderLists* folder_lists;

private:
    session::LoginContext& context_;
    ui::WindowRegistry* open_windows_;
};

}  // namespace morvantis::periodclose
