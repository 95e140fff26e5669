#pragma once
// Window sizes and positions are given in twips, at 15 twips to a pixel.
#include <QRect>

namespace morvantis::ui {

constexpr int kTwipsPerPixel = 15;

constexpr int twips_to_pixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixels_to_twips(int pixels) { return pixels * kTwipsPerPixel; }

// A control's place and size given in twips.
inline QRect twips_rect(int left, int top, int width, int height) {
    return QRect(twips_to_pixels(left), twips_to_pixels(top), twips_to_pixels(width), twips_to_pixels(height));
}

}  // namespace morvantis::ui
