#pragma once
// The progress display of long operations: a status line over a bar, hidden
// until an operation starts and hidden again at every end of it.
#include <QFrame>
#include <string>

class QLabel;
class QProgressBar;

namespace morvantis::ui {

class ProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent = nullptr);
    void start();
    void stop();
    void set_status(const std::string& text);
    // Real progress; until the first step the bar shows that work is going on.
    void set_step(int done, int total);
    QString status_text() const;

private:
    QLabel* status_;
    QProgressBar* bar_;
};

}  // namespace morvantis::ui
