#pragma once
// The archive history window `frmhistory`: the backups of the business
// closes, one row each; a double-click on a row (or Enter on the current
// row) closes the other windows of the data set (each asking about its
// unsaved changes), opens the row's archive as the login's account set until
// the next login, and the window closes. Brought
// forward again, the list reads the rows anew.
#include <QWidget>

class QFrame;
class QLabel;

namespace morvantis::session {
struct LoginContext;
class WindowCatalog;
}  // namespace morvantis::session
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
    explicit ArchiveHistoryWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);
    ~ArchiveHistoryWindow() override;

    void load();
    // Opens the archive of the current row; true when the switch was made.
    // Refused while another window keeps unsaved changes.
    bool open_current_archive();

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

    bool event(QEvent* event) override;

private:
    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    QWidget* watched_frame_ = nullptr;
};

}  // namespace morvantis::periodclose
