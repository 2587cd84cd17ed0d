// A dialog bar: a bar the program fills with its own controls and drawing, docked at a side of
// its frame or floating; its controls' commands go to the frame.
#pragma once

#include <cstdint>

#include "platform/frame/ControlBar.h"

namespace plat {

class DialogBar : public ControlBar {
 public:
  DialogBar();
  ~DialogBar() override;

  // Creates the bar (its controls come from onCreate) with its size, docked at the side of
  // barStyle (or floating without an alignment bit).
  bool createBar(FrameWindow& frame, std::uint32_t templateId, std::uint32_t barStyle, std::uint32_t id,
                 Size size);
  std::uint32_t templateId() const { return templateId_; }

 protected:
  // Commands of the bar's controls: the bar's own onCommand, then the frame's route.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  std::uint32_t templateId_ = 0;
};

}  // namespace plat
