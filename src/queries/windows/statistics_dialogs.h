#pragma once
// Four dialogs each bound to one table: the assembly-document query
// (frmZZDCX) and the stock-in, sales and stock statistics (frmjhtj,
// frmxstj, frmkctj). No entry opens them: the statistics entries open the
// statistics window over a table instead. Opened, a dialog fills its lists
// from its table and waits: OK builds and runs nothing, close unloads it.
//
// The query dialog fills its four condition rows (all fields, default rows
// preset); a statistics dialog fills its three group lists with the fields
// that are not numbers. Number fields are never put into a row's field or
// operator box.
#include <QWidget>
#include <string>
#include <vector>

#include "forms/filter_panel.h"

class QComboBox;
class QFrame;
class QRadioButton;
class QCheckBox;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::queries {

struct FixedTableDialogShape {
    const char* name;
    const char* caption;
    std::string table;
    bool statistics;            // group lists in place of filled condition rows
    const char* display_frame;  // "" for none
    const char* option1;
    const char* option2;
    std::vector<const char*> shown_fields;  // check boxes that nothing reads
};

// The four dialogs, in the order above.
const std::vector<FixedTableDialogShape>& fixed_table_dialogs();

class FixedTableDialog : public QWidget {
    Q_OBJECT
public:
    FixedTableDialog(session::LoginContext& context, const FixedTableDialogShape& shape, QWidget* parent = nullptr);

    QFrame* Frame1;
    // Fields Combo1..Combo4, values Text1..Text4, operators Combo5..Combo8,
    // joiners Combo9..Combo11 (the panel's boxes under these names).
    forms::FilterPanel rows;
    std::vector<QComboBox*> groups;  // Combo12..Combo14 on the statistics dialogs
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    std::vector<QCheckBox*> checks;  // Check1.. on the sales statistics
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

private:
    void load(session::LoginContext& context, const FixedTableDialogShape& shape);
};

void register_fixed_table_dialogs(session::WindowCatalog& catalog);

}  // namespace morvantis::queries
