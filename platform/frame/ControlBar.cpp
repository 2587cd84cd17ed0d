#include "platform/frame/ControlBar.h"

#include "platform/frame/FrameWindow.h"

#include <cstdlib>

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

bool ControlBar::startBarDrag(Point clientPt) {
  if (!frame_ || !dockSides_ || !exists()) return false;
  dragging_ = true;
  dragFloated_ = false;
  dragStart_ = clientToScreen(clientPt);
  dragOffset_ = clientPt;
  setCapture();
  return true;
}

void ControlBar::dragTo(Point screenPt) {
  if (!dragFloated_) {
    if (std::abs(screenPt.x - dragStart_.x) <= kDragThreshold && std::abs(screenPt.y - dragStart_.y) <= kDragThreshold)
      return;
    dragFloated_ = true;
  }
  if (frame_) frame_->floatControlBar(*this, Point{screenPt.x - dragOffset_.x, screenPt.y - dragOffset_.y});
}

bool ControlBar::toggleDocking() {
  if (!frame_ || !dockSides_ || !exists()) return false;
  if (isFloating()) return frame_->dockControlBar(*this, dockedSide_);
  return frame_->floatControlBar(*this, windowRect().topLeft());
}

LParam ControlBar::windowProc(MsgId msg, WParam w, LParam l) {
  if (dragging_) {
    const Point pt{std::int16_t(loWord(std::uintptr_t(l))), std::int16_t(hiWord(std::uintptr_t(l)))};
    if (msg == WM_MOUSEMOVE) {
      dragTo(clientToScreen(pt));
      return 0;
    }
    if (msg == WM_LBUTTONUP || msg == WM_CAPTURECHANGED) {
      dragging_ = false;
      if (msg == WM_LBUTTONUP) releaseCapture();
      return 0;
    }
  }
  return Window::windowProc(msg, w, l);
}

}  // namespace plat
