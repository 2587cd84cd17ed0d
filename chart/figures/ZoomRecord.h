// The zoom record a K-line figure hands its page (and the page gives back to every figure):
// what a selection, a stretch or a saved zoom asks of the bar geometry.
#pragma once

#include <cstdint>

struct ZoomRecord {
    std::int32_t kind = 0;
    float a = 0.0f;
    float b = 0.0f;
    std::int32_t spare = 0;
};
static_assert(sizeof(ZoomRecord) == 16);

// Kinds of the record.
inline constexpr std::int32_t kZoomSelection = 1;
inline constexpr std::int32_t kZoomSavedStep = 2;
inline constexpr std::int32_t kZoomStretch = 3;
inline constexpr std::int32_t kZoomSavedStretch = 4;
inline constexpr std::int32_t kZoomReset = 5;
inline constexpr std::int32_t kZoomAnchorRight = 1027;
inline constexpr std::int32_t kZoomAnchorLeft = 1028;
// The key codes (WM_KEYDOWN wParam) that carry a record to the page.
inline constexpr std::uint32_t kZoomKeyStretch = 0x400;
inline constexpr std::uint32_t kZoomKeySelection = 0x401;
