// Inside the frames: what an MDI frame keeps of its caption-button group.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/frame/CaptionButtons.h"

namespace plat {

struct MdiFrame::CaptionState {
  CaptionButtonHooks* hooks = nullptr;
  QPointer<QWidget> group;  // in the menu bar's corner; the bar owns it
};

}  // namespace plat
