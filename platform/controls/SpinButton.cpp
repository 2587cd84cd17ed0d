// Up-down controls, painted by the control itself.
#include "platform/controls/SpinButton.h"

#include "platform/controls/ControlMessages.h"

#include <algorithm>

#include "platform/controls/Edit.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {
constexpr std::uint32_t kRepeatTimer = 1;
}

bool SpinButton::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  spinStyle_ = style;
  if (!createControl(parent, rect, id, style, exStyle, nullptr, "msctls_updown32")) return false;
  setBackgroundColor(rgb(240, 240, 240));
  return true;
}

void SpinButton::setRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  pos_ = std::clamp(pos_, std::min(lower, upper), std::max(lower, upper));
}

void SpinButton::getRange(int* lower, int* upper) const {
  if (lower) *lower = lower_;
  if (upper) *upper = upper_;
}

int SpinButton::setPos(int pos) {
  int old = pos_;
  pos_ = std::clamp(pos, std::min(lower_, upper_), std::max(lower_, upper_));
  updateBuddy();
  return old;
}

Window* SpinButton::setBuddy(Window* buddy) {
  Window* old = Window::fromId(buddy_);
  buddy_ = buddy ? buddy->id() : 0;
  updateBuddy();
  return old;
}

void SpinButton::updateBuddy() {
  if (!(spinStyle_ & UDS_SETBUDDYINT)) return;
  Window* b = Window::fromId(buddy_);
  if (!b) return;
  const std::string t = std::to_string(pos_);
  if (auto* c = dynamic_cast<Control*>(b)) c->setText(t);
  else b->setText(t);
}

void SpinButton::step(bool up) {
  // The buddy's text may have been typed: start from it.
  if (spinStyle_ & UDS_SETBUDDYINT) {
    if (auto* c = dynamic_cast<Control*>(Window::fromId(buddy_))) {
      try {
        std::size_t used = 0;
        int v = std::stoi(c->text(), &used);
        pos_ = std::clamp(v, std::min(lower_, upper_), std::max(lower_, upper_));
      } catch (...) {
      }
    }
  }
  const int dir = (upper_ >= lower_) ? 1 : -1;
  NmUpDown nm;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = pos_;
  nm.iDelta = up ? dir : -dir;
  if (notifyParent(nm.hdr) != 0 || !exists()) return;
  int next = pos_ + nm.iDelta;
  const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
  if (next > hi) next = (spinStyle_ & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (spinStyle_ & UDS_WRAP) ? hi : lo;
  pos_ = next;
  updateBuddy();
  if (parent()) {
    const MsgId m = (spinStyle_ & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    sendToParent(m, makeWParam(SB_THUMBPOSITION, std::uint32_t(pos_)), LParam(id()));
    if (exists()) sendToParent(m, makeWParam(SB_ENDSCROLL, std::uint32_t(pos_)), LParam(id()));
  }
  invalidate();
}

void SpinButton::onPaint(Dc& dc) {
  Rect c = clientRect();
  const bool horz = spinStyle_ & UDS_HORZ;
  Rect a = c, b = c;
  if (horz) {
    a.right = b.left = c.left + c.width() / 2;
  } else {
    a.bottom = b.top = c.top + c.height() / 2;
  }
  auto face = [&](Rect r, bool down, bool first) {
    dc.fillSolidRect(r, down ? rgb(200, 200, 200) : rgb(240, 240, 240));
    dc.draw3dRect(r, down ? rgb(128, 128, 128) : rgb(255, 255, 255), down ? rgb(255, 255, 255) : rgb(128, 128, 128));
    Point m = r.center();
    const int s = std::max(2, std::min(r.width(), r.height()) / 4);
    std::vector<Point> tri;
    if (horz) {
      if (first) tri = {{m.x + s / 2, m.y - s}, {m.x + s / 2, m.y + s}, {m.x - s / 2, m.y}};
      else tri = {{m.x - s / 2, m.y - s}, {m.x - s / 2, m.y + s}, {m.x + s / 2, m.y}};
    } else {
      if (first) tri = {{m.x - s, m.y + s / 2}, {m.x + s, m.y + s / 2}, {m.x, m.y - s / 2}};
      else tri = {{m.x - s, m.y - s / 2}, {m.x + s, m.y - s / 2}, {m.x, m.y + s / 2}};
    }
    dc.polygon(tri);
  };
  // Vertical: the top arrow counts up. Horizontal: the right arrow counts up.
  if (horz) {
    face(a, pressed_ == -1, true);
    face(b, pressed_ == 1, false);
  } else {
    face(a, pressed_ == 1, true);
    face(b, pressed_ == -1, false);
  }
}

void SpinButton::onLButtonDown(std::uint32_t, Point p) {
  Rect c = clientRect();
  bool up = (spinStyle_ & UDS_HORZ) ? p.x >= c.left + c.width() / 2 : p.y < c.top + c.height() / 2;
  pressed_ = up ? 1 : -1;
  setCapture();
  step(up);
  if (exists()) setTimer(kRepeatTimer, 400);
}

void SpinButton::onLButtonUp(std::uint32_t, Point) {
  pressed_ = 0;
  killTimer(kRepeatTimer);
  if (capture() == id()) releaseCapture();
  invalidate();
}

void SpinButton::onTimer(std::uint32_t timerId) {
  if (timerId != kRepeatTimer || !pressed_) return;
  setTimer(kRepeatTimer, 80);
  step(pressed_ > 0);
}

LParam SpinButton::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case UDM_SETRANGE: setRange(std::int16_t(hiWord(std::uintptr_t(l))), std::int16_t(loWord(std::uintptr_t(l)))); return 0;
    case UDM_GETRANGE: return LParam(makeWParam(std::uint32_t(upper_), std::uint32_t(lower_)));
    case UDM_SETRANGE32: setRange(int(std::intptr_t(w)), int(l)); return 0;
    case UDM_GETRANGE32:
      getRange(reinterpret_cast<int*>(w), reinterpret_cast<int*>(l));
      return 0;
    case UDM_SETPOS: return setPos(std::int16_t(loWord(std::uintptr_t(l))));
    case UDM_GETPOS: return LParam(loWord(std::uint32_t(pos_)));
    case UDM_SETPOS32: return setPos(int(l));
    case UDM_GETPOS32: return pos_;
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
