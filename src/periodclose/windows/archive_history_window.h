#pragma once
// The archive history window `frmhistory`: the backups of the business
// closes, one row each; a double-click opens the row's archive as the
// login's account set until the next login, and the window closes.
#include <QWidget>

class QFrame;
class QLabel;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::periodclose {

inline constexpr const char* kArchiveHistoryWindow = "frmhistory";

class ArchiveHistoryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveHistoryWindow(session::LoginContext& context, QWidget* parent = nullptr);
    ~ArchiveHistoryWindow() override;

    void load();
    // Opens the archive of the current row; true when the switch was made.
    bool open_current_archive();

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::LoginContext& context_;
};

}  // namespace morvantis::periodclose
