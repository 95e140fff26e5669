/*
 * Builds the common shell of a condition window in two steps. lay_out_condition_window() comes
 * first and hands back the panel; the caller adds its own rows to it and then calls
 * add_condition_buttons(), which appends the buttons at the panel's current end. Qt's parent links
 * own the widgets, so the returned pointers are for use only and die with the window.
 */
#include "queries/windows/condition_window_frame.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/document_background.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/window_keys.h"
#include "platform/ui/title_label.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"

namespace morvantis::queries {

ConditionWindowFrame lay_out_condition_window(QWidget& window, QFrame& frame, const char* name, const QString& caption,
                                              const QString& heading) {
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.setAttribute(Qt::WA_DeleteOnClose);
    ui::set_document_background(window);

    auto* outer = new QGridLayout(&window);
    // The empty rows and columns on either side share the spare room equally, which keeps the
    // frame in cell (1, 1) centred as the window grows.
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    frame.setObjectName("frame1");
    frame.setFrameShape(QFrame::StyledPanel);
    outer->addWidget(&frame, 1, 1);

    auto* panel = new QVBoxLayout(&frame);
    QLabel* title = ui::make_title_label(&frame, heading, 14, "#c00000");
    panel->addWidget(title);
    return {panel, title};
}

ConditionButtons add_condition_buttons(QWidget& window, QFrame& frame, QVBoxLayout& panel, std::function<void()> run) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* yes = new ui::PictureButton(ui::ButtonFace::Yes, &frame);
    yes->setObjectName("uc_yes1");
    auto* cancel = new ui::PictureButton(ui::ButtonFace::Cancel, &frame);
    cancel->setObjectName("uc_cancel1");
    buttons->addWidget(yes);
    buttons->addWidget(cancel);
    panel.addLayout(buttons);
    // The window is the context object of both connections, so Qt drops them when it is destroyed.
    QObject::connect(yes, &ui::PictureButton::pressed, &window, ui::window_action(std::move(run)));
    QObject::connect(cancel, &ui::PictureButton::pressed, &window, [w = &window] { ui::close_window(w); });
    // Esc cancels, Enter in a condition confirms, as the buttons do.
    ui::set_escape_button(window, *cancel->Command1);
    ui::set_default_button(window, *yes->Command1);
    return {yes, cancel};
}

}  // namespace morvantis::queries
