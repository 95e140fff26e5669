#include "shell/work_date_edit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "common/date_text.h"
#include "platform/ui/keyboard_rules.h"

namespace morvantis::shell {
namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";

}  // namespace

WorkDateEdit::WorkDateEdit(QWidget* parent) : QWidget(parent) {
    edit_ = new QLineEdit(this);
    edit_->setObjectName("date_text");
    // Digits and separators, as long as a date: anything else cannot be typed.
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9/-]{0,10}"), edit_));
    button_ = new QToolButton(this);
    button_->setObjectName("date_calendar");
    button_->setArrowType(Qt::DownArrow);
    button_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    setDate(QDate::currentDate());

    edit_->installEventFilter(this);
    connect(button_, &QToolButton::clicked, this, &WorkDateEdit::show_calendar);
    ui::open_drop_down_with(*edit_, [this] { show_calendar(); });
}

bool WorkDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // Enter takes the typed date and goes no further, so that a refused text
    // does not also press the window's default button.
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WorkDateEdit::setDate(const QDate& date) {
    if (date.isValid()) date_ = date;
    edit_->setText(date_.toString(kDateFormat));
}

bool WorkDateEdit::commit() {
    const QString typed = edit_->text().trimmed();
    if (typed == date_.toString(kDateFormat)) return true;
    // A year of four digits: "26-3-5" is refused rather than taken as the year 26.
    if (auto parsed = parse_date(typed.toStdString()); parsed && parsed->year >= 1000) {
        setDate(QDate(parsed->year, parsed->month, parsed->day));
        return true;
    }
    // Shown again before anyone is told, so that the box never holds the
    // refused text while a message is up.
    setDate(date_);
    if (on_refused) on_refused(typed);
    return false;
}

void WorkDateEdit::show_calendar() {
    commit();
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate date) {
            setDate(date);
            calendar_->hide();
        });
    }
    calendar_->setSelectedDate(date_);
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
}

}  // namespace morvantis::shell
