// The painter's shared eleven-step colour gradient and its rebuild from the colour entry the
// global options choose.
#pragma once

#include "platform/paint/Color.h"

#include <array>

inline constexpr int kColorGradientSteps = 11;
// Options of the global settings (first word) that choose the gradient's source entry.
inline constexpr unsigned kOptGradientSecond = 0x1000000;
inline constexpr unsigned kOptGradientThird = 0x2000000;

struct ColorGradient {
    std::array<plat::Color, kColorGradientSteps> steps{};
    int source = 0;        // 0, 1 or 2: the entry the options chose at the last rebuild
    int rebuilds = 0;
};

// The shared gradient of every painter (UI thread only).
ColorGradient& GetColorGradient();
// Chooses the source entry from the options and rebuilds the gradient; the chosen source. The
// steps themselves are filled by the K-line painter once its colour entries exist.
int RebuildColorGradient();
