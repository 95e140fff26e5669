#pragma once
// `frmchoice` ("列表选择"): the modal pick list behind the lookups of value
// boxes. The opener fills it with the rows of a lookup select; a double-click
// on a row copies the row's columns, in order, into the opener's box that
// started the lookup and the boxes after it, then closes the list. Esc and
// the cancel button close it without copying.
#include <QDialog>
#include <QPointer>
#include <string>

#include "platform/db/value.h"

class QLabel;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

class PickListWindow : public QDialog {
    Q_OBJECT
public:
    explicit PickListWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // The opener's steps before the list is shown: the list filled from
    // `select` on the account-set connection, the opener whose boxes take the
    // pick from box `lookup_field_index` (1-based) on, and the caption of the
    // looked-up field. Throws (db::DbError) when the select is refused; the
    // opener and box are then left as they were.
    void prepare(QWidget* opener, int lookup_field_index, const std::string& caption, const std::string& select,
                 const db::Params& params = {});
    // Copies the data row `row` into the opener's boxes and closes the list.
    // False (and nothing copied) when there is no such row.
    bool pick_row(int row);

    QWidget* opener() const { return opener_.data(); }
    int lookup_field_index() const { return lookup_field_index_; }

    QLabel* Label1;
    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    ui::PictureButton* uc_cancel1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    session::LoginContext& context_;
    QPointer<QWidget> opener_;
    int lookup_field_index_ = 0;
};

// Prepares the pick list and shows it modal; returns when it has closed.
void show_pick_list(session::LoginContext& context, QWidget* opener, int lookup_field_index, const std::string& caption,
                    const std::string& select, const db::Params& params = {});

}  // namespace morvantis::forms
