// Hot-key controls, painted by the control itself.
#include "platform/controls/HotKeyCtrl.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

namespace plat {

namespace {

bool isModifierKey(std::uint32_t vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

std::uint32_t heldModifiers() {
  std::uint32_t m = 0;
  if (getKeyState(VK_SHIFT) < 0) m |= HOTKEYF_SHIFT;
  if (getKeyState(VK_CONTROL) < 0) m |= HOTKEYF_CONTROL;
  if (getKeyState(VK_MENU) < 0) m |= HOTKEYF_ALT;
  return m;
}

std::string keyName(std::uint32_t vk) {
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return "F" + std::to_string(vk - VK_F1 + 1);
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  switch (vk) {
    case VK_SPACE: return "Space";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_TAB: return "Tab";
    case VK_BACK: return "Backspace";
    case VK_DELETE: return "Del";
    case VK_INSERT: return "Ins";
    case VK_HOME: return "Home";
    case VK_END: return "End";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    default: return "VK" + std::to_string(vk);
  }
}

}  // namespace

bool HotKeyCtrl::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
                        std::uint32_t exStyle) {
  if (!createControl(parent, rect, id, style | WS_TABSTOP, exStyle, nullptr, "msctls_hotkey32")) return false;
  setBackgroundColor(rgb(255, 255, 255));
  return true;
}

void HotKeyCtrl::setHotKey(std::uint32_t virtualKey, std::uint32_t modifiers) {
  vk_ = virtualKey & 0xFF;
  modifiers_ = modifiers & 0xFF;
  syncText(text());
  invalidate();
}

void HotKeyCtrl::getHotKey(std::uint32_t* virtualKey, std::uint32_t* modifiers) const {
  if (virtualKey) *virtualKey = vk_;
  if (modifiers) *modifiers = modifiers_;
}

std::string HotKeyCtrl::keyText(std::uint32_t virtualKey, std::uint32_t modifiers) {
  std::string out;
  if (modifiers & HOTKEYF_CONTROL) out += "Ctrl + ";
  if (modifiers & HOTKEYF_SHIFT) out += "Shift + ";
  if (modifiers & HOTKEYF_ALT) out += "Alt + ";
  if (virtualKey == 0) return out.empty() ? "无" : out;
  return out + keyName(virtualKey);
}

std::string HotKeyCtrl::text() const { return keyText(vk_, modifiers_); }

LParam HotKeyCtrl::windowProc(MsgId msg, WParam w, LParam l) {
  if (msg == HKM_SETHOTKEY) {
    setHotKey(std::uint32_t(w) & 0xFF, (std::uint32_t(w) >> 8) & 0xFF);
    return 0;
  }
  if (msg == HKM_GETHOTKEY) return LParam((modifiers_ << 8) | vk_);
  return Control::windowProc(msg, w, l);
}

void HotKeyCtrl::press(std::uint32_t vk) {
  // Modifiers alone show what is held; a key ends the combination.
  const std::uint32_t mods = heldModifiers();
  if (isModifierKey(vk)) {
    setHotKey(0, mods);
  } else if (vk == VK_BACK && mods == 0) {
    setHotKey(0, 0);
  } else {
    setHotKey(vk, mods);
  }
  notifyCommand(EN_CHANGE);
}

void HotKeyCtrl::onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) {
  if (vk == VK_TAB) {
    defaultProc();
    return;
  }
  press(vk);
}

void HotKeyCtrl::onSysKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) { press(vk); }

void HotKeyCtrl::onLButtonDown(std::uint32_t, Point) { setFocus(); }

void HotKeyCtrl::onPaint(Dc& dc) {
  Rect r = clientRect();
  dc.fillSolidRect(r, rgb(255, 255, 255));
  r.left += 2;
  dc.setBkMode(TRANSPARENT);
  dc.drawText(text(), r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

}  // namespace plat
