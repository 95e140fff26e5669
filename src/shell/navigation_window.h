#pragma once
// frmmenu, the navigation window: a picture with five section buttons down
// its left side; each shows its page of functions drawn as icons. A click on
// an icon runs the rights check with the function's right name and opens its
// window, maximised, as the menu entry for the same function does. Its
// controls keep their design places at any window size.
#include <QWidget>
#include <map>
#include <string>
#include <vector>

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ui {
class ClickSpot;
}

namespace morvantis::shell {

struct NavigationSpot;

class NavigationWindow : public QWidget {
    Q_OBJECT
public:
    explicit NavigationWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The section spots l1(i): page i shows, the other four hide.
    void show_page(int page);
    int shown_page() const;
    QWidget* page(int index) const { return pages_.at(index); }
    ui::ClickSpot* spot(const std::string& name) const;
    ui::ClickSpot* section_spot(int index) const { return sections_.at(index); }

    // What a click on a function spot does.
    void spot_clicked(const NavigationSpot& spot);

private:
    session::WindowCatalog& catalog_;
    QWidget* frame_ = nullptr;
    std::vector<QWidget*> pages_;
    std::vector<ui::ClickSpot*> sections_;
    std::map<std::string, ui::ClickSpot*> spots_;
};

}  // namespace morvantis::shell
