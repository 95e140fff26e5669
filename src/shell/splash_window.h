#pragma once
// frmSplash: one picture while the main window loads.
#include <QWidget>

namespace morvantis::shell {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace morvantis::shell
