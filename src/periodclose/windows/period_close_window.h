#pragma once
// The business period close window 期末结转 (frmqmjz): the backup file (folder
// list, drive list and file box), the remark, the grid of `backuptable`
// functions whose 选择 flag is typed per function or toggled per category
// through 批选, and the confirm button that runs the close with its progress
// panel. The window asks every question before the close takes its lock.
#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeView;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class WindowRegistry;
class DataControl;
class Grid;
class PictureButton;
class ProgressPanel;
}  // namespace morvantis::ui

namespace morvantis::periodclose {

class BackupFolderLists;

inline constexpr const char* kPeriodCloseWindow = "frmqmjz";

class PeriodCloseWindow : public QWidget {
    Q_OBJECT
public:
    // `open_windows` holds the client's other windows, closed before the
    // close runs.
    explicit PeriodCloseWindow(session::LoginContext& context, ui::WindowRegistry* open_windows = nullptr,
                                  QWidget* parent = nullptr);
    ~PeriodCloseWindow() override;

    // Title, the categories of 批选 and the grid.
    void load();
    // 批选: toggles the whole category and shows the new flags.
    void choose_category(const QString& category);
    // uc_yes1: the questions, then the close; true when it succeeded.
    bool run_close();

    QFrame* frame1;
    QLabel* lbtitle;
    std::vector<QLabel*> Label1;  // 备份文件位置：, 备注：, 批选：
    QLineEdit* Text1;             // the backup file
    QLineEdit* Text2;             // the remark
    QTreeView* Dir1;
    QComboBox* Drive1;
    ui::ProgressPanel* Frame3;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    QComboBox* Combo1;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;
    BackupFolderLists* folder_lists;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_selection();
    void place_title();

    session::LoginContext& context_;
    ui::WindowRegistry* open_windows_;
};

}  // namespace morvantis::periodclose
