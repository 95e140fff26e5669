#pragma once
// The list window of the base data: one table in a grid whose columns,
// captions and footer totals come from its `gridoption` rows, with add,
// modify, delete, search, print and close. Adding and modifying run in the
// generic add and modify windows, deleting in the shared record deletion;
// the window binds its grid and hands itself, its table and its data control
// over. The opening stock adds the system start and un-start.
#include <QWidget>
#include <string>
#include <vector>

#include "basedata/basedata_lists.h"
#include "forms/add_modify.h"
#include "forms/form_roles.h"
#include "metadata/grid_select.h"
#include "forms/list_record_actions.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::basedata {

inline constexpr int kFooterPairs = 8;
inline constexpr const char* kNothingToModifyMessage = forms::kNothingToModifyMessage;

class BaseDataListWindow : public QWidget, public forms::ListCaller, public forms::FieldArrays {
    Q_OBJECT
public:
    BaseDataListWindow(session::WindowCatalog& catalog, BaseDataList list, QWidget* parent = nullptr);

    const BaseDataList& list() const { return list_; }

    // The load step: title, the list read anew in its order and the
    // footer. A failure is shown; the window stays open and empty.
    void load();

    // The buttons.
    void add_record();
    void modify_record();
    void delete_record();
    void search();
    void print();
    void start_system();
    void unstart_system();

    // The where part of the list's current select: empty as loaded; after the
    // query window replaced the select, its conditions, which the footer
    // totals then follow.
    metadata::SqlCondition current_condition();

    // --- ListCaller ---
    ui::DataControl& list_data_control() override { return *Adodc1; }
    void rebind_list() override;
    void show_footer_totals() override;
    forms::AddWriter add_writer() const override;

    // --- FieldArrays: the footer pairs Label1(k), Text1(k) ---
    std::vector<QLabel*>& Label1() override { return footer_labels_; }
    std::vector<QLineEdit*>& Text1() override { return footer_texts_; }

    // The footer pairs that show a total, in order (caption, total).
    std::vector<std::pair<std::string, std::string>> footer() const;

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    QFrame* Frame2 = nullptr;
    ui::PictureButton* add_record1 = nullptr;
    ui::PictureButton* uc_modi1 = nullptr;
    ui::PictureButton* uc_delete1 = nullptr;
    ui::PictureButton* uc_search1 = nullptr;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;
    QPushButton* Command1 = nullptr;  // 系统启用
    QPushButton* Command2 = nullptr;  // 系统反启用

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    BaseDataList list_;
    std::string loaded_source_;
    std::vector<QLabel*> footer_labels_;
    std::vector<QLineEdit*> footer_texts_;
};

}  // namespace morvantis::basedata
