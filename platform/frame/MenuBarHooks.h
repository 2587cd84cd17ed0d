// What a program changes of a frame's menu bar: it paints the bar's face under the items and
// takes the pointer where no item is (a bar that doubles as the window's title bar).
#pragma once

#include <cstdint>

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

class QColor;
class QImage;
class QMenuBar;
class QRect;

namespace plat {

class Dc;
class FrameWindow;

class MenuBarHooks {
 public:
  virtual ~MenuBarHooks() = default;
  // Paints the face of the bar (its client rectangle); true when it painted, and the items are
  // then drawn over it without the bar's own background.
  virtual bool paint(Dc& dc, const Rect& bar) { return false; }
  // The same with the right edge of the bar's items (what lies right of it is free); the bar
  // calls this one.
  virtual bool paintFace(Dc& dc, const Rect& bar, int itemsRight) { return paint(dc, bar); }
  // WM_LBUTTONDOWN, WM_LBUTTONDBLCLK or WM_MOUSEMOVE at pt (bar coordinates) where no item is,
  // with the MK_* key flags; true when consumed (the bar does nothing more with it).
  virtual bool mouse(std::uint32_t keyFlags, Point pt, const Rect& bar, MsgId msg) { return false; }
  // The pointer moved inside the bar (over items too).
  virtual void hover(Point pt) {}
  // The pointer left the bar.
  virtual void leave() {}
};

namespace detail {
// The menu bar widget of a frame; its events go through the frame's hooks when it has them.
QMenuBar* newHookedMenuBar(FrameWindow& frame);
// The colour of an item's text over the face the program painted: light on a dark face, black
// on a light one.
QColor menuBarTextOver(const QImage& face, const QRect& item);
}  // namespace detail

}  // namespace plat
