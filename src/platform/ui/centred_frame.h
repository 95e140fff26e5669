#pragma once
// The designed windows keep their frame of controls centred as the window
// is resized: the frame's left edge at (window width - frame width - 50) / 2
// and its top at (window height - frame height - bottom) / 2, in twips, never
// above or left of the window's corner.
#include <QWidget>
#include <algorithm>

#include "platform/ui/twips.h"

namespace morvantis::ui {

inline void centre_frame(const QWidget& window, QWidget& frame, int bottom_margin_twips) {
    const int left = (window.width() - frame.width() - twips_to_pixels(50)) / 2;
    const int top = (window.height() - frame.height() - twips_to_pixels(bottom_margin_twips)) / 2;
    frame.move(std::max(0, left), std::max(0, top));
}

}  // namespace morvantis::ui
