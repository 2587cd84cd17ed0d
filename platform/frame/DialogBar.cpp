#include "platform/frame/DialogBar.h"

#include "platform/frame/FrameWindow.h"

namespace plat {

DialogBar::DialogBar() = default;
DialogBar::~DialogBar() { destroy(); }

bool DialogBar::createBar(FrameWindow& frame, std::uint32_t templateId, std::uint32_t barStyle, std::uint32_t id,
                          Size size) {
  templateId_ = templateId;
  setBarStyle(barStyle);
  CreateParams p;
  p.parent = &frame;
  p.id = id;
  p.rect = Rect{0, 0, size.cx, size.cy};
  p.style = WS_CHILD | WS_VISIBLE;
  p.className = "DialogBar";
  if (!create(p)) return false;
  setBarSize(size);
  const DockSide side = dockSideOfStyle(barStyle);
  if (side == DockSide::Floating) return frame.floatControlBar(*this, frame.windowRect().topLeft());
  return frame.dockControlBar(*this, side);
}

LParam DialogBar::windowProc(MsgId msg, WParam w, LParam l) {
  if (msg == WM_COMMAND) {
    if (onCommand(loWord(w), hiWord(w), WindowId(l))) return 1;
    FrameWindow* f = dockFrame();
    return f && f->exists() ? f->send(msg, w, l) : 0;
  }
  return ControlBar::windowProc(msg, w, l);
}

}  // namespace plat
