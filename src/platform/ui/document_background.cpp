/*
 * Draws the background through an event filter that the window owns as a child: a paint event of
 * the window first gets the picture, then goes on to the window's own handler. The filter's object
 * name is how a second call finds and replaces it.
 */
#include "platform/ui/document_background.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "common/program_folder.h"

namespace morvantis::ui {

namespace document_background_detail {

// Paints the picture under the window's own painting.
class BackgroundPainter final : public QObject {
public:
    BackgroundPainter(QWidget* window, QPixmap picture) : QObject(window), picture_(std::move(picture)) {
        setObjectName("djback");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == parent()) {
            // This painter must end before the window opens its own, since a widget takes one
            // painter at a time; hence the inner scope.
            QPainter painter(static_cast<QWidget*>(watched));
            painter.drawPixmap(0, 0, picture_);
        }
        return false;
    }

private:
    QPixmap picture_;
};

}  // namespace document_background_detail

std::string document_background_path() { return program_folder() + "/" + kBackgroundFileName; }

bool set_document_background(QWidget& window) {
    QPixmap picture(QString::fromStdString(document_background_path()));
    // Tested before the old painter goes, so a failed load leaves an earlier background in place.
    if (picture.isNull()) return false;
    // A window set twice keeps one painter.
    if (auto* old = window.findChild<QObject*>("djback", Qt::FindDirectChildrenOnly)) delete old;
    auto* painter = new document_background_detail::BackgroundPainter(&window, picture);
    window.installEventFilter(painter);
    window.update();
    return true;
}

}  // namespace morvantis::ui
