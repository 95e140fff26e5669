#pragma once
// The pictures of the navigation windows, drawn from the same tables as
// their spots, so each spot covers its drawn item: the background with the
// section buttons, the five pages of functions joined by flow arrows, and
// the ledger diagram with its panel.
#include <QWidget>

namespace morvantis::shell {

// A picture that paints itself stretched over its whole size.
class NavigationPicture : public QWidget {
    Q_OBJECT
public:
    enum class Kind { MenuBackground, Page, LedgerPanel, LedgerDiagram };
    NavigationPicture(Kind kind, int page, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    int page_;
};

}  // namespace morvantis::shell
