// Progress bars.
#pragma once

#include "platform/controls/Control.h"

class QProgressBar;

namespace plat {

class ProgressCtrl : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~ProgressCtrl() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  void setRange(int lower, int upper);
  void getRange(int* lower, int* upper) const;
  int setPos(int pos);  // returns the previous position; clamped into the range
  int getPos() const;
  int offsetPos(int delta);
  int setStep(int step);
  int stepIt();  // wraps to the lower bound past the upper one, as the original's
  void setBarColor(Color c);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  QProgressBar* bar_ = nullptr;
  int step_ = 10;
};

}  // namespace plat
