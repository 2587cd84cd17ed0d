// Stand-alone scroll bars: they report to the parent and move only when told to.
#pragma once

#include "platform/controls/Control.h"
#include "platform/ui/ScrollInfo.h"

class QScrollBar;

namespace plat {

class ScrollBar : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~ScrollBar() override { destroy(); }
  // SBS_VERT or SBS_HORZ; the parent gets WM_VSCROLL / WM_HSCROLL with SB_* codes.
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  bool setScrollInfo(const ScrollInfo& info, bool redraw = true);
  bool getScrollInfo(ScrollInfo* info, std::uint32_t mask = SIF_ALL) const;
  int setScrollPos(int pos, bool redraw = true);  // the previous position
  int getScrollPos() const { return pos_; }
  void setScrollRange(int minPos, int maxPos, bool redraw = true);
  void getScrollRange(int* minPos, int* maxPos) const;
  int getScrollLimit() const;  // the largest position the thumb can reach
  bool isVertical() const { return vertical_; }
  // What the user does: an SB_* code with the thumb position for SB_THUMBTRACK/POSITION.
  void userScroll(int code, int thumbPos = 0);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  void apply();
  QScrollBar* bar_ = nullptr;
  bool vertical_ = false;
  int min_ = 0, max_ = 100, pos_ = 0, trackPos_ = 0;
  unsigned page_ = 0;
  bool tracking_ = false;
};

}  // namespace plat
