#pragma once
// What the backup, restore and data-clearing windows share: the title, the
// catalogue `backuptable` in an editable grid (an edit of 选择 is stored in
// `xuanz`), the category list that marks or unmarks a whole category, the
// progress panel and the OK and cancel buttons. Each window adds its own
// controls to `options_area` and its action to uc_yes1.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QVBoxLayout;

namespace morvantis::db {
class Server;
}
namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
class ProgressPanel;
}  // namespace morvantis::ui

namespace morvantis::admin {

class BackupCatalogWindow : public QWidget {
    Q_OBJECT
public:
    ~BackupCatalogWindow() override;

    // Marks the whole category when the first of its rows is unmarked,
    // otherwise unmarks it, and shows the grid again.
    void mark_category(const QString& category);
    // The grid on the account set's catalogue, as the window opens.
    void bind_catalog();

    QFrame* frame1;
    QLabel* lbtitle;
    QComboBox* Combo1 = nullptr;  // none on the restore window
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::ProgressPanel* Frame3;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    BackupCatalogWindow(session::LoginContext& context, const char* name, const char* caption, bool with_categories,
                        QWidget* parent);
    // The record source of the catalogue grid.
    virtual std::string catalog_source() const;
    QVBoxLayout* options_area() const { return options_; }
    std::unique_ptr<db::Server> open_server() const;
    // Runs `work` with the progress panel shown; the panel is hidden at
    // every end of it.
    void with_progress(const std::function<void()>& work);
    void resizeEvent(QResizeEvent* event) override;

    session::LoginContext& context_;

private:
    QVBoxLayout* options_;
};

}  // namespace morvantis::admin
