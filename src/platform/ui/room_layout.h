#pragma once
// Lays a window's panel out over the room its window gives it, for windows
// whose content is a header over a list: the panel grows to the room (never
// below its designed size) and
// - across the width every control keeps its place and width in proportion,
//   except controls of a fixed face (picture buttons, icon buttons,
//   pictures), which keep their width and move with their left edge;
// - down the height the controls above the stretch band stay where they
//   were designed, those below it move down by the extra height, and a
//   control that spans the band (the list) grows by it.
// Fonts keep their size, so a caption needs no more room than it was
// designed with, and every added pixel of height goes to the list's rows.
//
// Each control's designed place is the one it has on the panel's first
// layout (a control added later: when it is first seen); every later layout
// starts from those, so repeated resizing does not drift.
#include <QSize>

class QWidget;

namespace morvantis::ui {

// The band, in the panel's designed pixels, that takes the extra height.
struct StretchBand {
    int top = 0;
    int bottom = 0;
};

// Sizes `panel` to at least `room` and lays its direct children out.
void fit_panel_to_room(QWidget& panel, QSize room, StretchBand band);

// The same rule for a list window, whose panel (`panel`, a child of
// `window`) holds a title, buttons, the list and perhaps a footer: the panel
// takes the window's size less `margins` (the room the window was designed
// to leave around it) and stands centred in the window, as the designed
// windows keep their frame (centred_frame.h, `bottom_margin_twips` below
// it). The list's band takes the extra height: on the panel, and in every
// container between the panel and the list (a frame, a tab page), whose
// controls are laid out by the same rule, so that the list takes the room
// whatever holds it; a container that the toolkit sizes (a tab page) lays
// its controls out again whenever it is resized. No caption is left
// narrower than its text. At its designed size nothing moves. The window
// calls it from its resize handling.
void fit_list_panel(QWidget& window, QWidget& panel, QWidget& list, QSize margins, int bottom_margin_twips);

}  // namespace morvantis::ui
