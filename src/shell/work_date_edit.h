#pragma once
// The login's working date: a box the operator types a date into, with a
// calendar to pick one from. A typed text is taken only when it is a date
// that exists ("2026-3-5" is taken as 2026-03-05); any other text (such as
// 2026-13-45) is refused and the box shows its last date again, so that no
// other date slips in to date and number the documents.
#include <QDate>
#include <QWidget>
#include <functional>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace morvantis::shell {

class WorkDateEdit : public QWidget {
public:
    explicit WorkDateEdit(QWidget* parent = nullptr);

    // The last date taken.
    QDate date() const { return date_; }
    void setDate(const QDate& date);
    QLineEdit* line_edit() const { return edit_; }
    QToolButton* calendar_button() const { return button_; }

    // Takes the typed text; Enter in the box, the calendar button and the
    // window's confirmation run it. False when it is no date that exists:
    // the box then shows its last date again and `on_refused` is told the
    // refused text.
    bool commit();
    std::function<void(const QString& refused)> on_refused;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_calendar();

    QDate date_;
    QLineEdit* edit_;
    QToolButton* button_;
    QCalendarWidget* calendar_ = nullptr;
};

}  // namespace morvantis::shell
