#pragma once
// Proportional resizing of a window's controls, as pure geometry.
//
// The first layout of a window after the program started registers the size
// of its client area and the place, size and font size of each control (in
// whole twips and whole points, rounded half to even). Every later layout of
// a window of that name scales from those registered values, never from the
// current ones, so repeated resizing does not drift. A child window of the
// main window is, on its first layout, first fitted to its controls and then
// scaled to the size it was given.
//
// The engine reaches windows and controls through the two small interfaces
// below; the widget adapter implements them for Qt widgets and the tests
// implement them with plain values.
#include <optional>
#include <string>
#include <vector>

namespace morvantis::ui {

// Controls on a hidden tab page are kept this many twips to the left.
inline constexpr int kParkOffset = 75000;
// A window this far down (or further) is hidden and not laid out.
inline constexpr int kOffscreenTop = 30000;

struct ControlProps {
    std::string name;
    std::optional<int> index;  // the element's index in its control array
    bool line = false;
    // A control: Left, Top, Width, Height. A line: X1, Y1, X2, Y2.
    // nullopt where the control lacks the property.
    std::optional<double> left, top, width, height;
    std::optional<double> font_size;  // points
};

class LayoutControl {
public:
    virtual ~LayoutControl() = default;
    virtual ControlProps props() const = 0;
    virtual void set_font_size(double points) = 0;
    // A missing width or height keeps the current one.
    virtual void move(int left, int top, std::optional<int> width, std::optional<int> height) = 0;
    virtual void set_line(int x1, int y1, int x2, int y2) = 0;
    virtual void clear_integral_height() {}
};

class LayoutForm {
public:
    virtual ~LayoutForm() = default;
    virtual std::string name() const = 0;
    virtual double top() const = 0;
    virtual bool is_mdi_child() const = 0;
    // Outer size, and the size of the client area.
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual double scale_width() const = 0;
    virtual double scale_height() const = 0;
    // Sets the outer size; a window may refuse and keep its size.
    virtual void set_size(double width, double height) = 0;
    // Every control, containers' contents included, in collection order.
    virtual std::vector<LayoutControl*> controls() = 0;
};

struct FormLayoutEntry {
    std::string name;
    int scale_height = 0;
    int scale_width = 0;
};

struct ControlLayoutEntry {
    std::string name;
    int index = 0;  // 0 for a control that is no array element
    std::string form_name;
    int top = 0;
    int left = 0;    // unparked
    int height = 0;
    int width = 0;   // a line: X2, unparked
    int font_size = 0;
};

class FormLayoutEngine {
public:
    // Lays the window's controls out for its current size. A window without
    // a client area (minimised, or not sized yet) is neither registered nor
    // laid out, so no percentage ever divides by zero. A request that comes
    // while a layout runs, for any window, is dropped.
    void resize_form_controls(LayoutForm& form);

    // The value + 75000 when it is negative (a parked control), else the value.
    static int unpark_left(int value);
    // The current client size as a whole percentage of the registered one
    // (the current size × 100, rounded, divided and truncated); registers the
    // window first when it has no entry yet.
    int width_percentage(LayoutForm& form);
    int height_percentage(LayoutForm& form);

    int find_form_entry(const std::string& form_name) const;
    int find_control_entry(const ControlProps& control, const std::string& form_name) const;
    const std::vector<FormLayoutEntry>& form_entries() const { return forms_; }
    const std::vector<ControlLayoutEntry>& control_entries() const { return controls_; }
    bool busy() const { return busy_; }

private:
    int register_form(LayoutForm& form);
    int register_control(LayoutControl& control, const std::string& form_name);
    void relayout_control(LayoutControl& control, LayoutForm& form);
    // False when the window has no control to fit to.
    bool fit_to_controls(LayoutForm& form);

    std::vector<FormLayoutEntry> forms_;
    std::vector<ControlLayoutEntry> controls_;
    bool busy_ = false;
};

// The program's one layout registry.
FormLayoutEngine& form_layout_engine();

}  // namespace morvantis::ui
