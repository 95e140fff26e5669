#pragma once
// What the two day-report windows share: the title over the report table's
// grid, the day picker, the refresh, print and close buttons; the frame
// centred at every resize, which also puts the working date back into the
// day picker. The print takes the grid as it shows it (no refresh), after
// the window's print right, through its template in mode "1" with the
// signature line under the rows. The refresh is the window's own.
#include <QWidget>
#include <string>

#include "common/date_text.h"

class QDateEdit;
class QFrame;
class QLabel;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}  // namespace morvantis::session
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::queries {

struct DayReportLook {
    const char* window;          // the name in the catalogue
    const char* caption;         // the window caption, also the title after the company name
    const char* print_right;     // checked before the print
    const char* print_template;  // as the print code names it ("xsdayreport.xls")
    const char* refresh_name;    // object names of the refresh and print buttons
    const char* print_name;
    int frame_height;            // twips
    int button_row_top;          // twips, inside the frame
};

class DayReportWindow : public QWidget {
    Q_OBJECT
public:
    DayReportWindow(session::WindowCatalog& catalog, const DayReportLook& look, QWidget* parent = nullptr);

    // The title and the grid over the report table; a failure is told and
    // leaves the grid empty.
    virtual void load();
    // The refresh button: the window's refresh, then load again.
    virtual void refresh() = 0;
    // The print button. False when the right is refused or the print failed.
    bool print();

    // The day the picker shows.
    CivilDate day() const;
    void set_day(const CivilDate& day);

    QFrame* frame1;
    QLabel* lbtitle;
    ui::Grid* vsgrid1;
    ui::DataControl* Adodc1;
    QDateEdit* DDATE;
    ui::PictureButton* refresh_button;
    ui::PictureButton* print_button;
    ui::PictureButton* uc_exit1;

protected:
    // The grid's record source and its bound parameters.
    virtual std::string record_source() = 0;
    void resizeEvent(QResizeEvent* event) override;
    std::string title() const;

    session::LoginContext& context_;
    const DayReportLook look_;
};

}  // namespace morvantis::queries
