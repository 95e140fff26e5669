#pragma once
// Long work in front of the window that started it: a progress dialog over
// that window, shown at once, with a moving bar while the work goes on and
// the share done once the work counts its steps, and the wait cursor. It
// goes with the object, whichever way the work ends. The work stays on the
// user-interface thread; each status or step paints the dialog anew.
#include <QProgressDialog>
#include <cstdint>
#include <string>

namespace morvantis::ui {

class WorkProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    // Over `starter` (nullptr: the window the operator is working in), with
    // the window title `title` and the text `text`; with a cancel button
    // when `cancel` names one, which Esc and the close box press as well.
    // Modal over its window, or with Qt::ApplicationModal over every
    // window: then no other window takes a key or a click meanwhile.
    WorkProgressDialog(QWidget* starter, const std::string& title, const std::string& text,
                       const std::string& cancel = {}, Qt::WindowModality modality = Qt::WindowModal);
    ~WorkProgressDialog() override;
    WorkProgressDialog(const WorkProgressDialog&) = delete;
    WorkProgressDialog& operator=(const WorkProgressDialog&) = delete;

    void set_status(const std::string& text);
    // `done` of `total` steps; the bar counts thousandths, so any total fits.
    void set_step(std::int64_t done, std::int64_t total);

    // The dialog shown now, nullptr when no long work runs.
    static WorkProgressDialog* running();

protected:
    void reject() override;

private:
    void paint_now();
    WorkProgressDialog* outer_;
    bool cancellable_;
};

}  // namespace morvantis::ui
