#pragma once
// Window sizes and positions are given in twips, at 15 twips to a pixel.
namespace morvantis::ui {

constexpr int kTwipsPerPixel = 15;

constexpr int twips_to_pixels(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int pixels_to_twips(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace morvantis::ui
