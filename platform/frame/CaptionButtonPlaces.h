// Where the caption buttons of an MDI frame's menu bar are on the screen, for checks that click
// them as a user does.
#pragma once

#include "platform/frame/CaptionButtons.h"
#include "platform/paint/Geometry.h"

#include <vector>

namespace plat {

class MdiFrame;

// The button's rectangle in screen coordinates; empty when the frame shows no such button.
Rect captionButtonOnScreen(const MdiFrame& frame, CaptionButtonKind kind);
// Every button shown, each with its rectangle in screen coordinates, from one layout of them.
std::vector<CaptionButtonInfo> captionButtonsOnScreen(const MdiFrame& frame);

}  // namespace plat
