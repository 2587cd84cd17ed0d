// A dialog bar: a bar the program fills with its own controls and drawing, docked at a side of
// its frame or floating; its controls' commands go to the frame.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/frame/ControlBar.h"

namespace plat {

class Dialog;

class DialogBar : public ControlBar {
 public:
  DialogBar();
  ~DialogBar() override;

  // Creates the bar with its size, docked at the side of barStyle (or floating without an
  // alignment bit). Its controls come from onCreate, and from the dialog template of
  // templateId when the resource registry holds one (an empty size is then the template's).
  bool createBar(FrameWindow& frame, std::uint32_t templateId, std::uint32_t barStyle, std::uint32_t id,
                 Size size);
  std::uint32_t templateId() const { return templateId_; }
  // A control the template made (null when there is none); the bar's commands and edit
  // notifications arrive at the bar's onCommand.
  Window* templateItem(int id) const;

 protected:
  // Commands of the bar's controls: the bar's own onCommand, then the frame's route.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;
  void onSize(std::uint32_t type, int cx, int cy) override;

 private:
  std::uint32_t templateId_ = 0;
  std::unique_ptr<Dialog> pane_;  // holds the template's controls, filling the bar
};

}  // namespace plat
