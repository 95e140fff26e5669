#pragma once
// The list window: one table in a grid whose columns, captions and footer
// totals come from its `gridoption` rows, with add, modify, delete, search,
// print and close. Adding and modifying run in the generic add and modify
// windows, deleting in the shared record deletion; the window binds its
// grid and hands itself, its table and its data control over.
//
// Print and search belong to the layers above (the print templates, the
// query window): the window calls the hooks it was given, and a list that
// does something else on print, search or modify overrides the function.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "forms/add_modify.h"
#include "forms/form_roles.h"
#include "metadata/grid_select.h"
#include "forms/list_definition.h"
#include "forms/list_record_actions.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

inline constexpr int kFooterPairs = 8;

class ListWindow;

// What the print and search buttons do; an empty hook leaves its button
// without an action.
struct ListHooks {
    std::function<void(ListWindow&)> print;
    std::function<void(ListWindow&)> search;
};

class ListWindow : public QWidget, public ListCaller, public FieldArrays {
    Q_OBJECT
public:
    ListWindow(session::WindowCatalog& catalog, ListDefinition list, ListHooks hooks, QWidget* parent = nullptr);

    const ListDefinition& list() const { return list_; }
    session::WindowCatalog& catalog() { return catalog_; }

    // The load step: title, the list read anew in its order and the
    // footer. A failure is shown; the window stays open and empty.
    void load();

    // The buttons.
    void add_record();
    virtual void modify_record();
    virtual void delete_record();
    virtual void search();
    virtual void print();

    // The where part of the list's current select: empty as loaded; after the
    // query window replaced the select, its conditions, which the footer
    // totals then follow.
    metadata::SqlCondition current_condition();

    // --- ListCaller ---
    ui::DataControl& list_data_control() override { return *Adodc1; }
    void rebind_list() override;
    void show_footer_totals() override;
    AddWriter add_writer() const override { return {}; }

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

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Where, in twips from the frame's left, a button after the last one goes.
    int buttons_end_twips() const { return buttons_end_; }
    // Puts a button of the list's own at place `index` of the button row
    // (0 is the add button's).
    void place_button(QWidget& button, int index);
    // Before the load reads the list: a list whose rows carry figures
    // computed from others brings them up to date. A failure is the load's.
    virtual void prepare_rows() {}

private:
    session::WindowCatalog& catalog_;
    session::LoginContext& context_;
    ListDefinition list_;
    ListHooks hooks_;
    std::string loaded_source_;
    int buttons_end_ = 0;
    std::vector<QLabel*> footer_labels_;
    std::vector<QLineEdit*> footer_texts_;
};

}  // namespace morvantis::forms
