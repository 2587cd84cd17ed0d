// Gradient fills and skin bitmaps put on a Dc in the fixed ways the title strips use.
#pragma once

#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

#include <cstdint>
#include <string>

namespace plat {
class Dc;
}

// Placement modes of DrawSkinBitmapAt (low 16 bits; the high 16 bits are an extra value).
inline constexpr std::uint32_t kSkinAtCentredStretch = 1;  // stretched by the extra, centred on x
inline constexpr std::uint32_t kSkinAtMiddle = 2;          // extra 2: the block from the middle
inline constexpr std::uint32_t kSkinAtBelowCentre = 3;
inline constexpr std::uint32_t kSkinAtAboveCentre = 4;
// The skin number of the dark colour template's images and of the classic ones.
inline constexpr int kClassicButtonSkin = 3;
inline constexpr int kDarkButtonSkin = 5;

// Copies the whole bitmap to (x, y) at its own size; *info gets its size. 0 for a bitmap that
// holds no picture, 1 otherwise.
int DrawBitmapAt(plat::Dc& dc, int x, int y, const plat::Bitmap& bitmap, plat::Size* info = nullptr);
// Loads a skin image (n > 0: the image of skin n, else name is a path) and places it by mode;
// 0 when it does not load.
int DrawSkinBitmapAt(plat::Dc& dc, int x, int y, const std::string& name, int n, std::uint32_t mode);
// Two-colour gradient, left to right when horizontal, else top to bottom; solid from on a
// palette display or when the colours are equal. Nothing for a null or empty rectangle.
void FillGradientRect(plat::Dc& dc, const plat::Rect* rect, plat::Color from, plat::Color to,
                      bool horizontal);
// True when the display uses 1 to 8 bits a pixel (never here, unless a test forces it).
bool IsPaletteDisplay(const plat::Dc* dc);
void SetPaletteDisplayForTests(bool palette);

// Whether the current colour template is the dark one ("黑色经典"), whose button images are
// skin 5.
bool IsDarkColourTemplate();
