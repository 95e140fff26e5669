#pragma once
// frmdatabrowse ("数据浏览"), the developer tools: the rows of `gridoption`
// table by table in an editable grid (each edit written back to its row by
// `id`), add and delete of rows, building the chosen table or line procedure
// from its rows, the command box and the stock recalculation. Everything
// runs on the account-set connection. Rows left without field name or type
// are removed at every opening.
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::admin {

inline constexpr const char* kMetadataEditorWindow = "frmdatabrowse";

class MetadataEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit MetadataEditorWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);
    ~MetadataEditorWindow() override;

    // The opening: title, clean-up, all rows, the table list.
    void load();
    // Combo1 chosen: the rows of its table.
    void show_chosen_table();
    // 修改 (editable) or 排序 (the chosen table's rows again, read-only).
    void set_modify_mode(bool modify);
    // A typed cell: the field name and type are checked, then written back.
    bool write_cell(int row, int column, const QString& text);
    void add_row();
    void delete_row();
    void build_current_table();
    void run_command();
    void recalculate_stock();

    QWidget* frame1;
    QLabel* lbtitle;
    QComboBox* Combo1;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    ui::PictureButton* add_record1;
    ui::PictureButton* uc_delete1;
    ui::PictureButton* uc_exit1;
    QPushButton* Command1;
    QPushButton* Command4;
    QPushButton* Command2;
    QPlainTextEdit* Text1;
    QPushButton* Command3;

private:
    void bind_rows(const std::string& sql, const std::string& table = {}, bool by_table = false);

    session::LoginContext& context_;
};

}  // namespace morvantis::admin
