// Scroll information, scroll codes and the scroll messages, shared by the windows' own bars
// and the scroll-bar controls.
#pragma once

#include <cstdint>

#include "platform/ui/Messages.h"

namespace plat {

inline constexpr MsgId WM_HSCROLL = 0x0114;
inline constexpr MsgId WM_VSCROLL = 0x0115;

// --- scroll codes (WM_HSCROLL / WM_VSCROLL low word) and bars ---
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;
inline constexpr std::uint32_t SIF_RANGE = 0x1;
inline constexpr std::uint32_t SIF_PAGE = 0x2;
inline constexpr std::uint32_t SIF_POS = 0x4;
inline constexpr std::uint32_t SIF_DISABLENOSCROLL = 0x8;
inline constexpr std::uint32_t SIF_TRACKPOS = 0x10;
inline constexpr std::uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct ScrollInfo {
  std::uint32_t mask = 0;  // SIF_*
  int nMin = 0;
  int nMax = 0;
  unsigned nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

namespace detail {
// The scroll code of a Qt slider action (QAbstractSlider::SliderAction), -1 for the thumb
// moves, which arrive apart.
int scrollCodeOfSliderAction(int action);
}  // namespace detail

}  // namespace plat
