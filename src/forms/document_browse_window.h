#pragma once
// `frmbrowse` ("单据浏览窗口"): the documents of one kind, one row per header,
// opened from a document window's browse button. Up to four filter rows
// narrow the list, the print button prints it through the kind's list
// template (its window facet's, "CCD1djbrow.xls"), and a double-click (or Enter on a row) loads
// the chosen document into the window that opened the list and closes the
// list.
//
// A modeless child window, open at most once: opening it from another
// document window takes that window over as its opener; opening it for
// another kind lists that kind. A list whose opener has been closed ignores
// the double-click.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "forms/filter_panel.h"

class QAbstractItemModel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace morvantis::db {
class Connection;
}
namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::forms {

class DocumentForm;

inline constexpr const char* kBrowseWindowName = "frmbrowse";
inline constexpr const char* kBrowseWindowCaption = "单据浏览窗口";
// Follows the opener's title in the list's title.
inline constexpr const char* kBrowseTitleSuffix = "单据浏览";

// The print of the listed rows through the named template under the list's
// title, given by the opener (the windows do not print by themselves);
// false when nothing was printed.
using BrowsePrint = std::function<bool(db::Connection& account_connection, QAbstractItemModel& rows,
                                       const std::string& template_name, const std::string& title)>;

class DocumentBrowseWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentBrowseWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // Takes over an opener, the title and the print. The field lists and the
    // list (the shown columns, by number) are read again when the opener's
    // kind differs from the one listed.
    void prepare(DocumentForm& opener, const std::string& title, BrowsePrint print);
    // The header table listed.
    const std::string& table() const { return table_; }
    DocumentForm* opener() const;

    // The search button: every column of the header rows, filtered by the
    // rows' conditions. False when the search failed (shown).
    bool search();
    // The print button; false when nothing was printed (the print says why,
    // or no print was given).
    bool print();
    // The double-click on data row `row`, or Enter on it: loads that document into the
    // opener and closes the list. False when nothing was loaded (no such
    // row, no number, the opener closed, or the load failed).
    bool load_row(int row);

    QFrame* frame1;
    FilterPanel filter;  // the four filter rows on frame1
    QLabel* lbtitle;
    QLabel* Label1;
    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    ui::PictureButton* uc_search1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void load_kind();
    void centre_frame();

    session::LoginContext& context_;
    std::string table_;
    std::string print_template_;  // the kind's list template
    QPointer<QWidget> opener_widget_;
    DocumentForm* opener_ = nullptr;
    BrowsePrint print_;
};

// The browse button of a document window: the list of the opener's kind,
// created or brought to the front, titled `opener_title` + "单据浏览" and
// printing through `print`. nullptr when it could not be opened.
DocumentBrowseWindow* open_document_browse(session::WindowCatalog& catalog, DocumentForm& opener,
                                           const std::string& opener_title, BrowsePrint print);

}  // namespace morvantis::forms
