#pragma once
// frmsetting ("系统设定"): the modal window over one row of table `setting`,
// the row of the document name it is opened for. Tab "打印参数"
// holds the print settings, tab "价格体系" the entry settings; save writes
// the row and reads it again, exit closes without saving. The tiny
// captionless button at the left edge fills the stock-out lines' salesmen.
#include <QDialog>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::ui {
class PictureButton;
}

namespace morvantis::printing {

struct DocumentSettings;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    SettingsWindow(session::LoginContext& context, const std::string& document_name, QWidget* parent = nullptr);

    const std::string& document_name() const { return document_name_; }

    // Reads the row into the controls and fills the lists. A missing row or
    // a database failure is shown in a message; false then.
    bool load();
    // uc_save1: writes the row, reads it again, "保存成功！". A refusal or a
    // failure is shown in a message and nothing is written; false then.
    bool save();
    // Command1: the salesman fill of the stock-out settings; nothing for
    // any other settings name.
    void fill_salesmen();

    // The controls' values as a row, and the other way round.
    DocumentSettings entered() const;
    void show_settings(const DocumentSettings& settings);

    QFrame* frame1;
    QLabel* lbtitle;
    QTabWidget* SSTab1;
    QWidget* Frame2;  // "打印参数"
    QWidget* Frame3;  // "价格体系"
    QComboBox* Combo1;               // print mode
    QComboBox* Combo2;               // default sale price
    std::vector<QLineEdit*> Text1;   // 0 to 18
    std::vector<QCheckBox*> Check1;  // 0 to 5
    ui::PictureButton* uc_save1;
    ui::PictureButton* uc_exit1;
    QPushButton* Command1;

private:
    session::LoginContext& context_;
    std::string document_name_;
    bool loaded_ = false;
};

// The settings button of a document window: the window of the row
// `document_name`, modal over `parent`. Without the row (or without an
// account set) a message says so and no window opens.
void open_settings_window(session::LoginContext& context, const std::string& document_name, QWidget* parent);

}  // namespace morvantis::printing
