// Input translation (Qt keys to virtual-key codes, mouse buttons to key flags), key state,
// pointer position and confinement.
#include "platform/ui/Input.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <array>
#include <atomic>
#include <mutex>

#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

struct KeyPair {
  int qt;
  std::uint32_t vk;
};

// Keys whose code is not their character. Shifted symbols map to the key that types them.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},       {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},         {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},       {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},       {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},         {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},         {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},             {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},               {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},           {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},       {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},     {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},          {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_CapsLock, VK_CAPITAL},    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},   {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},           {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Semicolon, VK_OEM_1},     {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},      {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},     {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},     {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},   {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},         {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},     {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},   {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},     {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},  {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_Exclam, '1'},             {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},         {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},            {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},          {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},          {Qt::Key_ParenRight, '0'},
};

// Key state: bit 7 held, bit 0 toggled. Written on the UI thread, read anywhere.
std::array<std::atomic<std::uint8_t>, 256> g_keys{};

std::mutex g_clipMutex;
bool g_clipOn = false;
Rect g_clip;

void setHeld(std::uint32_t vk, bool down, bool toggle) {
  if (vk >= 256) return;
  std::uint8_t v = g_keys[vk].load();
  std::uint8_t nv = down ? std::uint8_t(v | 0x80) : std::uint8_t(v & ~0x80);
  if (toggle) nv ^= 1;
  g_keys[vk].store(nv);
}

}  // namespace

namespace detail {

std::uint32_t vkFromQtKey(int key, Qt::KeyboardModifiers mods) {
  if (mods & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + std::uint32_t(key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period:
      case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint32_t(key);  // same codes
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint32_t(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + std::uint32_t(key - Qt::Key_F1);
  for (const KeyPair& k : kKeys)
    if (k.qt == key) return k.vk;
  return 0;
}

int qtKeyFromVk(std::uint32_t vk, Qt::KeyboardModifiers* extraMods) {
  if (extraMods) *extraMods = Qt::NoModifier;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return int(vk);
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + int(vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) {
    if (extraMods) *extraMods = Qt::KeypadModifier;
    if (vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + int(vk - VK_NUMPAD0);
    switch (vk) {
      case VK_MULTIPLY: return Qt::Key_Asterisk;
      case VK_ADD: return Qt::Key_Plus;
      case VK_SUBTRACT: return Qt::Key_Minus;
      case VK_DECIMAL: return Qt::Key_Period;
      case VK_DIVIDE: return Qt::Key_Slash;
      default: return 0;
    }
  }
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;  // the first (unshifted) key of each code
  return 0;
}

bool isExtendedVk(std::uint32_t vk) {
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
    case VK_SNAPSHOT: case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
    default:
      return false;
  }
}

std::uint32_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  std::uint32_t f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

bool inputMessage(QEvent* e, QWidget* receiver, Window* relativeTo, Msg* msg) {
  Window* own = windowOfWidget(receiver);
  Window* target = relativeTo ? relativeTo : own;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint global = me->globalPosition().toPoint();
      Point clamped = clampToClip({global.x(), global.y()});
      if (clamped.x != global.x() || clamped.y != global.y()) {
        QCursor::setPos(clamped.x, clamped.y);
        global = QPoint(clamped.x, clamped.y);
      }
      Point client = target ? target->screenToClient(Point{global.x(), global.y()}) : Point{global.x(), global.y()};
      int base = 0;
      Qt::MouseButton b = me->button();
      if (e->type() == QEvent::MouseMove) {
        msg->message = WM_MOUSEMOVE;
      } else {
        if (b == Qt::LeftButton) base = WM_LBUTTONDOWN;
        else if (b == Qt::RightButton) base = WM_RBUTTONDOWN;
        else if (b == Qt::MiddleButton) base = WM_MBUTTONDOWN;
        else return false;
        int step = e->type() == QEvent::MouseButtonPress ? 0 : (e->type() == QEvent::MouseButtonRelease ? 1 : 2);
        msg->message = MsgId(base + step);
      }
      msg->window = target ? target->id() : 0;
      msg->wParam = mouseFlags(me->buttons(), me->modifiers());
      msg->lParam = makeLParam(client.x, client.y);
      msg->pt = {global.x(), global.y()};
      return true;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      QPoint global = we->globalPosition().toPoint();
      int delta = we->angleDelta().y();
      if (delta == 0) delta = we->angleDelta().x();
      msg->window = target ? target->id() : 0;
      msg->message = WM_MOUSEWHEEL;
      msg->wParam = makeWParam(mouseFlags(we->buttons(), we->modifiers()), std::uint32_t(std::int16_t(delta)));
      msg->lParam = makeLParam(global.x(), global.y());
      msg->pt = {global.x(), global.y()};
      return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      std::uint32_t vk = vkFromQtKey(ke->key(), ke->modifiers());
      if (!vk) return false;
      bool alt = (ke->modifiers() & Qt::AltModifier) != 0;
      bool down = e->type() == QEvent::KeyPress;
      std::uint32_t flags = 0;
      std::uint32_t scan = ke->nativeScanCode();
      if (scan > 8) flags |= (scan - 8) & 0xFF;  // X key codes are the PC scan codes plus 8
      if (isExtendedVk(vk) || ke->key() == Qt::Key_Enter) flags |= KF_EXTENDED;
      if (alt) flags |= KF_ALTDOWN;
      if (!down || ke->isAutoRepeat()) flags |= KF_REPEAT;
      if (!down) flags |= KF_UP;
      // With Alt held (and not Ctrl, as AltGr is), keys are system keys, as F10 is.
      bool sys = (alt && !(ke->modifiers() & Qt::ControlModifier)) || vk == VK_MENU || ke->key() == Qt::Key_F10;
      msg->window = own ? own->id() : 0;
      msg->message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      msg->wParam = vk;
      msg->lParam = LParam(std::uint32_t(1) | (flags << 16));
      QPoint c = QCursor::pos();
      msg->pt = {c.x(), c.y()};
      return true;
    }
    default:
      return false;
  }
}

bool isRepeatedMove(const Msg& m, bool update) {
  static Point lastPt{-0x7FFFFFFF, -0x7FFFFFFF};
  static WParam lastFlags = 0;
  static WindowId lastWindow = 0;
  if (!isMouseMessage(m.message) || m.message == WM_MOUSEWHEEL) return false;
  // Only a move the same window already had is a repeat: a window that comes to lie under a
  // resting pointer hears of it at once.
  bool repeat = m.message == WM_MOUSEMOVE && m.pt == lastPt && m.window == lastWindow &&
                (m.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == (lastFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
  if (update) {
    lastPt = m.pt;
    lastFlags = m.wParam;
    lastWindow = m.window;
  }
  return repeat;
}

void noteInputEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      bool down = e->type() == QEvent::KeyPress;
      std::uint32_t vk = vkFromQtKey(ke->key(), ke->modifiers());
      if (vk) setHeld(vk, down, down && !ke->isAutoRepeat());
      Qt::KeyboardModifiers m = ke->modifiers();
      // A modifier's own press reports the state before it; its key code is authoritative then.
      if (vk != VK_SHIFT) setHeld(VK_SHIFT, (m & Qt::ShiftModifier) != 0, false);
      if (vk != VK_CONTROL) setHeld(VK_CONTROL, (m & Qt::ControlModifier) != 0, false);
      if (vk != VK_MENU) setHeld(VK_MENU, (m & Qt::AltModifier) != 0, false);
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      Qt::MouseButtons b = me->buttons();
      setHeld(VK_LBUTTON, (b & Qt::LeftButton) != 0, false);
      setHeld(VK_RBUTTON, (b & Qt::RightButton) != 0, false);
      setHeld(VK_MBUTTON, (b & Qt::MiddleButton) != 0, false);
      Qt::KeyboardModifiers m = me->modifiers();
      setHeld(VK_SHIFT, (m & Qt::ShiftModifier) != 0, false);
      setHeld(VK_CONTROL, (m & Qt::ControlModifier) != 0, false);
      setHeld(VK_MENU, (m & Qt::AltModifier) != 0, false);
      break;
    }
    default:
      break;
  }
}

}  // namespace detail

std::int16_t getKeyState(std::uint32_t vk) {
  if (vk >= 256) return 0;
  std::uint8_t v = g_keys[vk].load();
  return std::int16_t(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

Point getCursorPos() {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void setCursorPos(Point screenPt) {
  Point p = clampToClip(screenPt);
  QCursor::setPos(p.x, p.y);
}

void clipCursor(const Rect* screenRect) {
  {
    std::lock_guard lock(g_clipMutex);
    g_clipOn = screenRect != nullptr && !screenRect->isEmpty();
    if (g_clipOn) g_clip = *screenRect;
  }
  if (screenRect) {
    Point now = getCursorPos();
    Point in = clampToClip(now);
    if (!(in == now)) QCursor::setPos(in.x, in.y);
  }
}

bool getClipCursor(Rect* screenRect) {
  std::lock_guard lock(g_clipMutex);
  if (g_clipOn && screenRect) *screenRect = g_clip;
  return g_clipOn;
}

Point clampToClip(Point p) {
  std::lock_guard lock(g_clipMutex);
  if (!g_clipOn) return p;
  // Right and bottom are outside the rectangle, as everywhere.
  p.x = std::clamp(p.x, g_clip.left, g_clip.right - 1);
  p.y = std::clamp(p.y, g_clip.top, g_clip.bottom - 1);
  return p;
}

}  // namespace plat
