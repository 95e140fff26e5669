#pragma once
// frmysyfbrowse (明细浏览), the running-balance detail of one supplier or
// customer, shown modal over the receivables and payables window: the title
// names the side and the partner, the grid lists the detail table as the
// last build left it, in the order the build wrote it. Cells can be typed
// over and are written back to the detail table (a value the column refuses:
// a message, the cell keeps the cursor); the next build replaces the table.
// The print needs no right.
#include <QDialog>
#include <functional>
#include <string>

#include "finance/arap/partner_detail.h"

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

namespace morvantis::finance::arap {

inline constexpr const char* kPartnerDetailWindowName = "frmysyfbrowse";
inline constexpr const char* kPartnerDetailTemplate = "ysyfmx.xls";

class PartnerDetailWindow : public QDialog {
    Q_OBJECT
public:
    explicit PartnerDetailWindow(session::LoginContext& context, QWidget* parent = nullptr);
    ~PartnerDetailWindow() override;

    // The title for the partner and the side's detail table in the grid.
    // False (with a message) when the table cannot be read; the window then
    // shows its title over an empty grid.
    bool load(PartnerSide side, const std::string& code);

    // uc_print1: the grid as shown, under the company name and the title.
    bool print();

    QFrame* frame1;
    QLabel* lbtitle;
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    ui::PictureButton* uc_print1;
    ui::PictureButton* uc_exit1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::LoginContext& context_;
};

// How the opener shows the detail window: modal (exec) unless a test
// watches it instead.
using DetailPresenter = std::function<void(PartnerDetailWindow&)>;

// The detail of `code` built (build_partner_detail), then shown through
// `present` (modal without one) until the operator closes it. False, with a
// message, when the build failed: no window is shown and the opener stays
// usable.
bool open_partner_detail(session::LoginContext& context, PartnerSide side, const std::string& code,
                         QWidget* parent = nullptr, const DetailPresenter& present = {});

}  // namespace morvantis::finance::arap
