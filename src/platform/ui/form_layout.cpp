/*
 * Keeps one record per window name and one per control, and works out new positions from those
 * records and the window's present client size. A layout request enters at resize_form_controls,
 * which passes the controls one at a time to relayout_control; the first of them registers the
 * window along with its controls, and later requests find the entries by name. Entries are
 * appended and not removed, so a window opened again under the same name scales from the values
 * first registered. The busy flag covers the whole engine, not one window.
 */
#include "platform/ui/form_layout.h"

#include <algorithm>
#include <cmath>

namespace morvantis::ui {

namespace form_layout_math {

// Whole numbers as the registry keeps them: halves go to the even neighbour.
long long round_half_even(double value) { return static_cast<long long>(std::nearbyint(value)); }

// A client width of 2000 against a registered 3000 gives 200000 / 3000 = 66, the fraction dropped.
int percentage(double current, int registered) {
    if (registered <= 0) return 100;  // never registered at zero size; kept safe all the same
    return static_cast<int>(round_half_even(current * 100.0) / registered);
}

// The product is taken in 64 bits because a position in twips times a percentage can exceed an
// int. The division truncates: 1001 at 66 percent gives 660.
int scaled(int value, int percent) { return static_cast<int>(static_cast<long long>(value) * percent / 100); }

}  // namespace form_layout_math

int FormLayoutEngine::unpark_left(int value) { return value < 0 ? value + kParkOffset : value; }

int FormLayoutEngine::find_form_entry(const std::string& form_name) const {
    for (size_t i = 0; i < forms_.size(); ++i)
        if (forms_[i].name == form_name) return static_cast<int>(i);
    return -1;
}

// The first match wins. A control with no index matches on its name alone, whatever index the
// entry holds, while a control with an index needs both to agree.
int FormLayoutEngine::find_control_entry(const ControlProps& control, const std::string& form_name) const {
    for (size_t i = 0; i < controls_.size(); ++i) {
        const auto& e = controls_[i];
        if (e.form_name != form_name || e.name != control.name) continue;
        if (control.index && e.index != *control.index) continue;
        return static_cast<int>(i);
    }
    return -1;
}

int FormLayoutEngine::register_control(LayoutControl& control, const std::string& form_name) {
    using form_layout_math::round_half_even;
    const ControlProps p = control.props();
    ControlLayoutEntry e;
    e.name = p.name;
    e.index = p.index.value_or(0);
    e.form_name = form_name;
    auto whole = [](const std::optional<double>& v) { return v ? static_cast<int>(round_half_even(*v)) : 0; };
    e.top = whole(p.top);
    e.left = unpark_left(whole(p.left));
    e.height = whole(p.height);
    e.width = p.line ? unpark_left(whole(p.width)) : whole(p.width);
    // 0 stands for no font size, and relayout_control then leaves the font alone.
    e.font_size = p.line ? 0 : whole(p.font_size);
    controls_.push_back(e);
    control.clear_integral_height();
    return static_cast<int>(controls_.size()) - 1;
}

int FormLayoutEngine::register_form(LayoutForm& form) {
    using form_layout_math::round_half_even;
    const std::string name = form.name();
    forms_.push_back({name, static_cast<int>(round_half_even(form.scale_height())),
                      static_cast<int>(round_half_even(form.scale_width()))});
    const int index = static_cast<int>(forms_.size()) - 1;
    // Two controls with the same name and index share the entry of the first, so both are later
    // placed from its values.
    for (LayoutControl* c : form.controls())
        if (find_control_entry(c->props(), name) < 0) register_control(*c, name);
    return index;
}

int FormLayoutEngine::width_percentage(LayoutForm& form) {
    int i = find_form_entry(form.name());
    if (i < 0) i = register_form(form);
    return form_layout_math::percentage(form.scale_width(), forms_[i].scale_width);
}

int FormLayoutEngine::height_percentage(LayoutForm& form) {
    int i = find_form_entry(form.name());
    if (i < 0) i = register_form(form);
    return form_layout_math::percentage(form.scale_height(), forms_[i].scale_height);
}

void FormLayoutEngine::relayout_control(LayoutControl& control, LayoutForm& form) {
    using form_layout_math::scaled;
    // The percentages come before the entry is looked up: either call may register the window,
    // which appends to controls_ and would leave an earlier reference dangling.
    const int h = height_percentage(form);
    const int w = width_percentage(form);
    const ControlProps p = control.props();
    const int i = find_control_entry(p, form.name());
    // A control created after its window was registered has no entry: it
    // stays where it is.
    if (i < 0) return;
    const ControlLayoutEntry& e = controls_[i];

    if (p.line) {
        int x1 = scaled(e.left, w);
        // Whether an end is parked is read from the control now, while the distance comes from the
        // registered, unparked value. A registered 1000 at 150 percent becomes 1500, or -73500
        // while parked.
        if (p.left && *p.left < 0) x1 -= kParkOffset;
        int x2 = scaled(e.width, w);
        if (p.width && *p.width < 0) x2 -= kParkOffset;
        control.set_line(x1, scaled(e.top, h), x2, scaled(e.height, h));
        return;
    }

    // The font follows the smaller of the two percentages, so text does not outgrow the tighter
    // direction: 10 points at 150 percent high and 120 wide become 12.
    const int m = h > w ? w : h;
    if (p.font_size && e.font_size > 0 && m > 0) control.set_font_size(e.font_size * static_cast<double>(m) / 100.0);

    if (!p.left || !p.top) return;  // a control without a place (a menu)
    int left = scaled(e.left, w);
    if (*p.left < 0) left -= kParkOffset;
    const int top = scaled(e.top, h);
    const int width = scaled(e.width, w);
    const int height = scaled(e.height, h);
    // Three moves, so that a control that refuses a new height, or a new
    // width, still takes the rest.
    control.move(left, top, p.width ? std::optional<int>(width) : std::nullopt,
                 p.height ? std::optional<int>(height) : std::nullopt);
    control.move(left, top, p.width ? std::optional<int>(width) : std::nullopt, std::nullopt);
    control.move(left, top, std::nullopt, std::nullopt);
}

// Finds the farthest right and bottom edges, with 200 twips to spare on the right and 500 below. A
// parked control does not widen the window: -74000 + 1200 + 200 stays below the starting 0.
bool FormLayoutEngine::fit_to_controls(LayoutForm& form) {
    double right = 0;
    double bottom = 0;
    for (LayoutControl* c : form.controls()) {
        const ControlProps p = c->props();
        if (p.line) {
            if (p.left) right = std::max(right, *p.left + 200);
            if (p.width) right = std::max(right, *p.width + 200);
            if (p.top) bottom = std::max(bottom, *p.top + 500);
            if (p.height) bottom = std::max(bottom, *p.height + 500);
        } else {
            if (p.left && p.width) right = std::max(right, *p.left + *p.width + 200);
            if (p.top && p.height) bottom = std::max(bottom, *p.top + *p.height + 500);
        }
    }
    bottom = static_cast<double>(form_layout_math::round_half_even(bottom));
    // A window without controls keeps its size instead of shrinking to nothing.
    if (right <= 0 || bottom <= 0) return false;
    form.set_size(right, bottom);
    return true;
}

void FormLayoutEngine::resize_form_controls(LayoutForm& form) {
    if (busy_) return;
    busy_ = true;
    // Clears the flag on every way out, the early returns and exceptions included; left set, it
    // would drop all later layouts.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{busy_};

    const std::string name = form.name();
    // Read before anything can register the window. The early returns below leave no entry, so the
    // next request still counts as the first.
    const bool first = find_form_entry(name) < 0;
    if (form.top() >= kOffscreenTop) return;
    // Minimised, or not sized yet: nothing to scale to, and nothing sound to register.
    if (form.scale_width() <= 0 || form.scale_height() <= 0) return;

    const double width = form.width();
    const double height = form.height();
    // The fitted size is the one registered: the first pass runs at it, at 100 percent, and the
    // second scales from it to the size the window was given. A client width fitted to 8000 and
    // given 12000 is laid out at 150 percent.
    const bool fit = first && form.is_mdi_child() && fit_to_controls(form);
    if (fit) {
        if (form.scale_width() <= 0 || form.scale_height() <= 0) {
            form.set_size(width, height);
            return;
        }
    }

    auto controls = form.controls();
    for (LayoutControl* c : controls) relayout_control(*c, form);

    if (fit) {
        form.set_size(width, height);
        if (form.scale_width() <= 0 || form.scale_height() <= 0) return;
        for (LayoutControl* c : controls) relayout_control(*c, form);
    }
}

FormLayoutEngine& form_layout_engine() {
    static FormLayoutEngine engine;
    return engine;
}

}  // namespace morvantis::ui
