/*
 * Lets the layout engine work on Qt widgets, converting between its twips and the pixels of the
 * widgets. resize_form_controls builds a WidgetLayoutForm for one layout; the engine asks it for
 * sizes and for its controls, which collect gathers by walking the widget tree, and writes new
 * geometry and fonts back through a WidgetControl for each widget. The adapter is discarded
 * afterwards, while the registered values live on in the engine under the names given here, so
 * these names must come out the same at every layout.
 */
#include "platform/ui/form_layout_widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "platform/ui/caption_fit.h"
#include "platform/ui/twips.h"

namespace morvantis::ui {

namespace form_layout_widgets {

double twips(int pixels) { return ui::pixels_to_twips(pixels); }
int pixels(int twips) { return ui::twips_to_pixels(twips); }

// Splits "Text1_3" into ("Text1", 3); other names have no index.
void split_name(const QString& object_name, std::string& name, std::optional<int>& index) {
    // The last underscore counts, so "Grid_Main_2" gives "Grid_Main" and 2. "_3", "Text_" and
    // "Text_a" stay whole names without an index.
    const int underscore = object_name.lastIndexOf('_');
    if (underscore > 0 && underscore + 1 < object_name.size()) {
        bool ok = false;
        const int n = object_name.mid(underscore + 1).toInt(&ok);
        if (ok && n >= 0) {
            name = object_name.left(underscore).toStdString();
            index = n;
            return;
        }
    }
    name = object_name.toStdString();
    index.reset();
}

bool keeps_font(const QWidget* w) {
    if (w->property("pictureButton").toBool()) return true;
    if (auto* label = qobject_cast<const QLabel*>(w)) return !label->pixmap().isNull();
    return false;
}

// Borrows its widget without owning it, so the widget has to outlive the adapter that holds this
// object.
class WidgetControl final : public LayoutControl {
public:
    WidgetControl(QWidget* widget, std::string synthetic_name) : widget_(widget), synthetic_(std::move(synthetic_name)) {}

    ControlProps props() const override {
        ControlProps p;
        if (widget_->objectName().isEmpty()) p.name = synthetic_;
        else split_name(widget_->objectName(), p.name, p.index);
        p.left = twips(widget_->x());
        p.top = twips(widget_->y());
        p.width = twips(widget_->width());
        p.height = twips(widget_->height());
        // Without a font size the engine registers 0 and does not touch the font. A font set in
        // pixels reports -1 here, which the engine leaves alone as well.
        if (!keeps_font(widget_)) p.font_size = widget_->font().pointSizeF();
        return p;
    }
    void set_font_size(double points) override {
        if (points <= 0) return;
        QFont f = widget_->font();
        f.setPointSizeF(points);
        widget_->setFont(f);
    }
    void move(int left, int top, std::optional<int> width, std::optional<int> height) override {
        widget_->setGeometry(pixels(left), pixels(top), width ? std::max(0, pixels(*width)) : widget_->width(),
                             height ? std::max(0, pixels(*height)) : widget_->height());
    }
    // props never marks a control as a line, so the engine does not come here.
    void set_line(int, int, int, int) override {}

private:
    QWidget* widget_;
    std::string synthetic_;
};

// The class names are compared exactly: a subclass with its own meta-object is not entered unless
// it sets "formContainer". "pictureButton" is tested first and outweighs it.
bool is_container(const QWidget* w) {
    if (w->property("pictureButton").toBool()) return false;
    if (w->property("formContainer").toBool()) return true;
    const QString cls = w->metaObject()->className();
    return cls == "QWidget" || cls == "QFrame" || cls == "QGroupBox" || cls == "QLabel";
}

// A layout sets the geometry of its widgets itself and would override what the engine gives them.
bool managed_by_layout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

void collect(QWidget* container, std::vector<std::unique_ptr<LayoutControl>>& out, int& unnamed) {
    for (QObject* object : container->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w->isWindow() || managed_by_layout(w)) continue;
        if (w->objectName().startsWith("qt_")) continue;  // the toolkit's own parts
        // The number counts the widgets walked so far, named ones too, and is shared through the
        // recursion. An unnamed control therefore finds its registered entry only while the order
        // of the walk stays the same.
        out.push_back(std::make_unique<WidgetControl>(w, "#" + std::string(w->metaObject()->className()) +
                                                             std::to_string(unnamed++)));
        // The pages hang below the toolkit's own stacked widget, not directly below the tab
        // widget, so they are reached by index. A page itself is not collected, only its contents.
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) collect(tabs->widget(i), out, unnamed);
        } else if (is_container(w)) {
            collect(w, out, unnamed);
        }
    }
}

// A child window is moved and sized through the QMdiSubWindow around it; for other windows the
// form is its own frame.
QWidget* layout_frame_of(QWidget& form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form.parentWidget())) return sub;
    return &form;
}

}  // namespace form_layout_widgets

WidgetLayoutForm::WidgetLayoutForm(QWidget& form) : form_(form) {}
WidgetLayoutForm::~WidgetLayoutForm() = default;

// Unnamed windows of one class share a single registration.
std::string WidgetLayoutForm::name() const {
    return form_.objectName().isEmpty() ? std::string(form_.metaObject()->className())
                                        : form_.objectName().toStdString();
}

double WidgetLayoutForm::top() const {
    QWidget* frame = form_layout_widgets::layout_frame_of(form_);
    return form_layout_widgets::twips(frame->isWindow() ? frame->frameGeometry().y() : frame->y());
}

bool WidgetLayoutForm::is_mdi_child() const { return qobject_cast<QMdiSubWindow*>(form_.parentWidget()) != nullptr; }

double WidgetLayoutForm::width() const {
    QWidget* frame = form_layout_widgets::layout_frame_of(form_);
    return form_layout_widgets::twips(frame->isWindow() ? frame->frameGeometry().width() : frame->width());
}

double WidgetLayoutForm::height() const {
    QWidget* frame = form_layout_widgets::layout_frame_of(form_);
    return form_layout_widgets::twips(frame->isWindow() ? frame->frameGeometry().height() : frame->height());
}

double WidgetLayoutForm::scale_width() const { return form_layout_widgets::twips(form_.width()); }
double WidgetLayoutForm::scale_height() const { return form_layout_widgets::twips(form_.height()); }

void WidgetLayoutForm::set_size(double width, double height) {
    QWidget* frame = form_layout_widgets::layout_frame_of(form_);
    // A maximised or minimised window keeps its size.
    if (frame->isMaximized() || frame->isMinimized()) return;
    const int w = form_layout_widgets::pixels(static_cast<int>(width));
    const int h = form_layout_widgets::pixels(static_cast<int>(height));
    if (frame->isWindow()) {
        // The requested size includes the window frame but resize does not. With a frame 16 pixels
        // wider than the window, a request for 1000 resizes to 984.
        const QSize extra = frame->frameGeometry().size() - frame->size();
        frame->resize(std::max(1, w - extra.width()), std::max(1, h - extra.height()));
    } else {
        frame->resize(std::max(1, w), std::max(1, h));
    }
}

// Collected once per adapter, so the pointers stay valid through both passes of the engine. A
// widget created in between is seen at the next layout.
std::vector<LayoutControl*> WidgetLayoutForm::controls() {
    if (!collected_) {
        int unnamed = 0;
        form_layout_widgets::collect(&form_, controls_, unnamed);
        collected_ = true;
    }
    std::vector<LayoutControl*> out;
    for (auto& c : controls_) out.push_back(c.get());
    return out;
}

// The captions are fitted even when the engine dropped the request or returned early.
void resize_form_controls(QWidget& form) {
    WidgetLayoutForm adapter(form);
    form_layout_engine().resize_form_controls(adapter);
    // Whatever the scale, no caption is cut.
    fit_captions(form);
}

}  // namespace morvantis::ui
