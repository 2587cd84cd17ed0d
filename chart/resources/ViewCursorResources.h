// The cursors of the analysis views (pan, pen, I-beam, magnifier, hands), drawn here and
// registered by id in the platform resource registry.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kIdcViewPan = 28546;
inline constexpr std::uint32_t kIdcViewPen = 28552;
inline constexpr std::uint32_t kIdcViewText = 28557;
inline constexpr std::uint32_t kIdcViewZoomIn = 28558;
inline constexpr std::uint32_t kIdcViewHandPoint = 10348;
inline constexpr std::uint32_t kIdcViewAnchor = 10349;
inline constexpr std::uint32_t kIdcViewOpenHand = 10350;
inline constexpr std::uint32_t kIdcViewClosedHand = 10351;
// The pointing hand over the commentary window's buttons and summary lines.
inline constexpr std::uint32_t kIdcViewLinkHand = 28541;

// Registers the cursors once (any later call does nothing).
void RegisterViewCursorResources();
