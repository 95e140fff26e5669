#pragma once
// The widget side of the proportional resizing: a window calls
// resize_form_controls(*this) as the first step of its resize handling, and
// set_document_background(*this) from its construction.
//
// Controls are the window's child widgets that are not managed by a layout,
// and the children of plain containers (QWidget, QFrame, QGroupBox, QLabel,
// tab pages, and any widget with the property "formContainer" set), each in
// its container's coordinates. A control's name is its object name; a name
// ending in "_<digits>" is an element of a control array ("Text1_0"). Picture
// buttons and pictures (labels showing a pixmap) keep their font.
#include <memory>
#include <vector>

#include "platform/ui/form_layout.h"

class QWidget;

namespace morvantis::ui {

// The adapter for one window.
class WidgetLayoutForm final : public LayoutForm {
public:
    explicit WidgetLayoutForm(QWidget& form);
    ~WidgetLayoutForm() override;

    std::string name() const override;
    double top() const override;
    bool is_mdi_child() const override;
    double width() const override;
    double height() const override;
    double scale_width() const override;
    double scale_height() const override;
    void set_size(double width, double height) override;
    std::vector<LayoutControl*> controls() override;

private:
    QWidget& form_;
    std::vector<std::unique_ptr<LayoutControl>> controls_;
    bool collected_ = false;
};

// Lays out the window's controls with the program's layout registry, then
// widens any caption its text outgrew (caption_fit.h).
void resize_form_controls(QWidget& form);

}  // namespace morvantis::ui
