#pragma once
// FrmRecord, the usage log: the log in a grid a page at a time, and its
// clearing after a question.
#include <QWidget>

class QLabel;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::admin {

inline constexpr const char* kUsageLogWindowName = "FrmRecord";

class UsageLogWindow : public QWidget {
    Q_OBJECT
public:
    explicit UsageLogWindow(session::LoginContext& context, QWidget* parent = nullptr);
    ~UsageLogWindow() override;

    // Binds the grid to the log's select and reads its first page; a
    // failure is shown.
    void load();
    // uc_delete1: the question, the clearing, the empty grid.
    void clear_log();

    QWidget* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fill();

    session::LoginContext& context_;
};

}  // namespace morvantis::admin
