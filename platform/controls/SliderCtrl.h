// Sliders (track bars): the parent hears WM_HSCROLL / WM_VSCROLL with TB_* codes.
#pragma once

#include "platform/controls/Control.h"

class QSlider;

namespace plat {

class SliderCtrl : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~SliderCtrl() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  void setRange(int lower, int upper, bool redraw = true);
  void getRange(int* lower, int* upper) const;
  void setPos(int pos);  // no notification
  int getPos() const;
  void setTicFreq(int freq);
  void setPageSize(int size);
  void setLineSize(int size);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  void notifyScroll(int code);
  QSlider* slider_ = nullptr;
};

}  // namespace plat
