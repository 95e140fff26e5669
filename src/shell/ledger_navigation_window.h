#pragma once
// frmcwgl, the ledger navigation window opened from the 财务总帐 icon: one
// diagram of the general-ledger functions, whose icons work like those of
// the navigation window. It takes the common background and resizes its
// controls proportionally, then centres its panel.
#include <QWidget>
#include <map>
#include <string>

class QLabel;
class QPushButton;

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ui {
class ClickSpot;
}

namespace morvantis::shell {

struct NavigationSpot;

class LedgerNavigationWindow : public QWidget {
    Q_OBJECT
public:
    explicit LedgerNavigationWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    ui::ClickSpot* spot(const std::string& name) const;
    void spot_clicked(const NavigationSpot& spot);

    QWidget* frame1 = nullptr;
    QLabel* lbtitle = nullptr;
    QWidget* Frame2 = nullptr;
    QPushButton* uc_exit1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    session::WindowCatalog& catalog_;
    std::map<std::string, ui::ClickSpot*> spots_;
};

}  // namespace morvantis::shell
