#include "platform/frame/ControlBar.h"

#include "platform/frame/FrameWindow.h"

namespace plat {

DockSide dockSideOfStyle(std::uint32_t barStyle) {
  if (barStyle & CBRS_ALIGN_TOP) return DockSide::Top;
  if (barStyle & CBRS_ALIGN_BOTTOM) return DockSide::Bottom;
  if (barStyle & CBRS_ALIGN_LEFT) return DockSide::Left;
  if (barStyle & CBRS_ALIGN_RIGHT) return DockSide::Right;
  return DockSide::Floating;
}

ControlBar::ControlBar() = default;

ControlBar::~ControlBar() {
  if (frame_) frame_->forgetBar(this);
}

bool ControlBar::createBarWidget(FrameWindow& frame, std::uint32_t id, const char* className, QWidget* widget) {
  CreateParams p;
  p.parent = &frame;
  p.id = id;
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = className;
  return createWithWidget(p, widget);
}

void ControlBar::setBarSize(Size s) {
  size_ = s;
  if (frame_) frame_->recalcLayout();
}

}  // namespace plat
