// The caption buttons of the maximised child frame at the right end of an MDI frame's menu bar
// (help, minimise, maximise or restore, close), with hooks for their size, look and clicks.
#pragma once

#include <cstdint>

#include "platform/paint/Geometry.h"

namespace plat {

class Dc;

enum class CaptionButtonKind { Help, MaxRestore, Minimize, Maximize, Close };

// One button as the group lays it out, in the group's coordinates.
struct CaptionButtonInfo {
  CaptionButtonKind kind = CaptionButtonKind::Close;
  std::uint32_t command = 0;  // SC_* of the button
  Rect rect;
  bool hover = false;    // the pointer is over the group's button
  bool pressed = false;  // held down by the left button
  bool enabled = true;
  friend bool operator==(const CaptionButtonInfo&, const CaptionButtonInfo&) = default;
};

// What a program changes of the group; each hook that declines keeps the group's own way.
class CaptionButtonHooks {
 public:
  virtual ~CaptionButtonHooks() = default;
  // The size of one button, the group's own on entry (the system's caption-button size less 2).
  virtual void measure(Size& size) {}
  // True when it painted the button.
  virtual bool paint(Dc& dc, const CaptionButtonInfo& button) { return false; }
  // True when it acted on the click (screenPt: where it happened).
  virtual bool click(const CaptionButtonInfo& button, Point screenPt) { return false; }
};

// The group's own look of a button: a raised box with its glyph.
void drawCaptionButton(Dc& dc, const CaptionButtonInfo& button);

}  // namespace plat
