#pragma once
// frmhlkc, the reasonable stock: three read-only tabs of the main
// warehouse's stock balance rows (short, within limits, in surplus), each
// with its search, print and exit buttons. A search button shows the shared
// condition panel `Picture1` for its tab; applying it selects that tab again
// with every column of the balance's field rows, narrowed by the conditions.
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "forms/filter_panel.h"
#include "inventory/reasonable_stock.h"

class QFrame;
class QLabel;
class QTabWidget;

namespace morvantis::session {
class WindowCatalog;
struct LoginContext;
}
namespace morvantis::ui {
class DataControl;
class Grid;
class PictureButton;
}  // namespace morvantis::ui

namespace morvantis::inventory {

inline constexpr const char* kReasonableStockWindowName = "frmhlkc";

class ReasonableStockWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReasonableStockWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The title, the field lists and the three tabs in their bands; when the
    // account set has no main warehouse, a message that says so. A failure
    // is shown; the window stays open.
    void load();

    // A tab's search button: names the tab on the panel and shows it.
    void show_conditions(StockBand band);
    // uc_yes1: the panel's conditions applied to the tab it names; the
    // panel is hidden.
    void apply_conditions();
    // uc_cancel1.
    void hide_conditions();
    // A tab's print button, under the right "合理库存打印".
    bool print(StockBand band);

    ui::DataControl& data_control(StockBand band) { return *adodc_[index_of(band)]; }
    ui::Grid& grid(StockBand band) { return *grids_[index_of(band)]; }

    QFrame* frame1;
    QLabel* lbtitle;
    QTabWidget* SSTab1;
    QFrame* Picture1;
    QLabel* Lcxlb;
    std::unique_ptr<forms::FilterPanel> filter;
    ui::PictureButton* uc_yes1;
    ui::PictureButton* uc_cancel1;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static int index_of(StockBand band) { return static_cast<int>(band); }
    void open_band(StockBand band, metadata::SelectMode mode, const metadata::SqlCondition& condition);

    session::LoginContext& context_;
    std::array<ui::DataControl*, 3> adodc_{};
    std::array<ui::Grid*, 3> grids_{};
};

}  // namespace morvantis::inventory
