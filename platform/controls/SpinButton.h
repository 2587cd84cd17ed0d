// Up-down (spin) controls: two arrows that step a position, optionally shown in a buddy edit.
#pragma once

#include "platform/controls/Control.h"

namespace plat {

// UDN_DELTAPOS: the position and the step about to be applied; a nonzero answer refuses.
struct NmUpDown {
  NotifyHeader hdr;
  int iPos = 0;
  int iDelta = 0;
};

class SpinButton : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~SpinButton() override { destroy(); }
  // UDS_WRAP wraps at the ends, UDS_SETBUDDYINT writes the position into the buddy, UDS_HORZ
  // lays the arrows side by side (left decreases).
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  void setRange(int lower, int upper);  // lower may exceed upper: the arrows then count down
  void getRange(int* lower, int* upper) const;
  int setPos(int pos);  // returns the previous position
  int getPos() const { return pos_; }
  Window* setBuddy(Window* buddy);
  Window* buddy() const { return Window::fromId(buddy_); }
  // What a click on an arrow does (up: +1 step toward upper).
  void step(bool up);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 protected:
  void onPaint(Dc& dc) override;
  void onLButtonDown(std::uint32_t flags, Point p) override;
  void onLButtonUp(std::uint32_t flags, Point p) override;
  void onTimer(std::uint32_t timerId) override;

 private:
  void updateBuddy();
  std::uint32_t spinStyle_ = 0;
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
  WindowId buddy_ = 0;
  int pressed_ = 0;  // 1 up, -1 down
};

}  // namespace plat
