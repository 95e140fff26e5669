#pragma once
// frmAbout, the about box of the window menu: the product's name.
#include <QWidget>

class QLabel;

namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::shell {

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    QWidget* Picture1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    ui::PictureButton* uc_yes1;
};

}  // namespace morvantis::shell
