#pragma once
// A label that works as a link: bold dark-blue text with a hand cursor; a
// click on it (press and release over it) raises clicked().
#include <QLabel>

namespace morvantis::ui {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool armed_ = false;
};

}  // namespace morvantis::ui
