// Where a scrolling window's own scroll bar lies and how its parts are laid out, for painters
// that draw over the bar (the original's GetScrollBarInfo).
#pragma once

#include "platform/ui/Window.h"

namespace plat {

// The object ids that name a window's two bars.
inline constexpr int OBJID_VSCROLL = -5;
inline constexpr int OBJID_HSCROLL = -6;

struct ScrollBarInfo {
  Rect rcScrollBar;        // screen coordinates; empty when the window shows no such bar
  int dxyLineButton = 0;   // extent of one arrow button along the bar
  int xyThumbTop = 0;      // thumb start and end along the bar, from the bar's top (left)
  int xyThumbBottom = 0;
  bool visible = false;
};

// Fills info for the window's vertical (OBJID_VSCROLL) or horizontal (OBJID_HSCROLL) bar:
// the window's own bars and the bars of list, tree and edit controls alike. False for
// another object id or a window that does not exist; a bar that is not shown gives true with
// an empty rectangle.
bool getScrollBarInfo(const Window& window, int objectId, ScrollBarInfo* info);

// A window that only paints over another (an overlay on a bar): with this on, presses, moves
// and the wheel go to whatever lies beneath it. False for a window that does not exist.
bool setMouseTransparent(Window& window, bool on);

}  // namespace plat
