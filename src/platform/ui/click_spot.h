#pragma once
// A spot: a transparent area without caption placed over an item of a
// picture; a click on it raises clicked().
#include <QWidget>

namespace morvantis::ui {

class ClickSpot : public QWidget {
    Q_OBJECT
public:
    explicit ClickSpot(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool armed_ = false;
};

}  // namespace morvantis::ui
