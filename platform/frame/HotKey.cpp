#include "platform/frame/HotKey.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

#include "platform/frame/FrameWindow.h"
#include "platform/ui/Window.h"

namespace plat {

namespace {

struct HotKey {
  WindowId window = 0;
  int id = 0;
  std::uint32_t mods = 0;
  std::uint32_t vk = 0;
  bool global = false;
  int keycode = 0;
  unsigned xmods = 0;
};

std::vector<HotKey>& keys() {
  static std::vector<HotKey> k;
  return k;
}

std::uint32_t vkOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::uint32_t('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint32_t('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + std::uint32_t(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
  }
}

std::uint32_t modsOf(Qt::KeyboardModifiers m) {
  std::uint32_t r = 0;
  if (m & Qt::AltModifier) r |= MOD_ALT;
  if (m & Qt::ControlModifier) r |= MOD_CONTROL;
  if (m & Qt::ShiftModifier) r |= MOD_SHIFT;
  if (m & Qt::MetaModifier) r |= MOD_WIN;
  return r;
}

void fire(const HotKey& k) {
  postMessage(k.window, WM_HOTKEY, WParam(k.id), makeLParam(int(k.mods), int(k.vk)));
}

// In-app keys: every key press of the program passes here first.
class AppKeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (!obj->isWidgetType() && !obj->isWindowType()) return false;
    const std::uint32_t vk = vkOf(ke->key());
    if (!vk) return false;
    const std::uint32_t mods = modsOf(ke->modifiers());
    for (const HotKey& k : keys()) {
      if (k.global || k.vk != vk || k.mods != mods) continue;
      if (e->type() == QEvent::ShortcutOverride) {
        e->accept();  // the press comes next and is ours
        return true;
      }
      // Used up at its first receiver, so it fires once.
      if (!ke->isAutoRepeat()) fire(k);
      return true;
    }
    return false;
  }
};

void ensureFilter() {
  static AppKeyFilter* f = nullptr;
  if (f || !QCoreApplication::instance()) return;
  f = new AppKeyFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(f);
}

// --- X11: grabbing keys on the root window ---

struct X11 {
  void* lib = nullptr;
  unsigned char (*keysymToKeycode)(void*, unsigned long) = nullptr;
  int (*grabKey)(void*, int, unsigned, unsigned long, int, int, int) = nullptr;
  int (*ungrabKey)(void*, int, unsigned, unsigned long) = nullptr;
  int (*sync)(void*, int) = nullptr;
  unsigned long (*defaultRoot)(void*) = nullptr;
  bool ok = false;
};

X11& x11() {
  static X11 x = [] {
    X11 r;
    r.lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!r.lib) return r;
    r.keysymToKeycode = reinterpret_cast<decltype(r.keysymToKeycode)>(dlsym(r.lib, "XKeysymToKeycode"));
    r.grabKey = reinterpret_cast<decltype(r.grabKey)>(dlsym(r.lib, "XGrabKey"));
    r.ungrabKey = reinterpret_cast<decltype(r.ungrabKey)>(dlsym(r.lib, "XUngrabKey"));
    r.sync = reinterpret_cast<decltype(r.sync)>(dlsym(r.lib, "XSync"));
    r.defaultRoot = reinterpret_cast<decltype(r.defaultRoot)>(dlsym(r.lib, "XDefaultRootWindow"));
    r.ok = r.keysymToKeycode && r.grabKey && r.ungrabKey && r.sync && r.defaultRoot;
    return r;
  }();
  return x;
}

void* x11Display() {
  auto* x = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x ? static_cast<void*>(x->display()) : nullptr;
}

unsigned long keysymOf(std::uint32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return 0x61 + (vk - 'A');  // XK_a
  if (vk >= '0' && vk <= '9') return 0x30 + (vk - '0');
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return 0xFFBE + (vk - VK_F1);  // XK_F1
  switch (vk) {
    case VK_SPACE: return 0x20;
    case VK_RETURN: return 0xFF0D;
    case VK_ESCAPE: return 0xFF1B;
    case VK_TAB: return 0xFF09;
    case VK_HOME: return 0xFF50;
    case VK_LEFT: return 0xFF51;
    case VK_UP: return 0xFF52;
    case VK_RIGHT: return 0xFF53;
    case VK_DOWN: return 0xFF54;
    case VK_PRIOR: return 0xFF55;
    case VK_NEXT: return 0xFF56;
    case VK_END: return 0xFF57;
    case VK_INSERT: return 0xFF63;
    case VK_DELETE: return 0xFFFF;
    default: return 0;
  }
}

unsigned xmodsOf(std::uint32_t mods) {
  unsigned m = 0;
  if (mods & MOD_SHIFT) m |= XCB_MOD_MASK_SHIFT;
  if (mods & MOD_CONTROL) m |= XCB_MOD_MASK_CONTROL;
  if (mods & MOD_ALT) m |= XCB_MOD_MASK_1;
  if (mods & MOD_WIN) m |= XCB_MOD_MASK_4;
  return m;
}

// Caps Lock and Num Lock must not change whether a grabbed key counts.
constexpr unsigned kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
constexpr unsigned kRelevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class X11KeyFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    if ((ev->response_type & 0x7F) == XCB_FOCUS_IN) {
      detail::takeFocusGivenDuringGrab(ev);
      return false;
    }
    if ((ev->response_type & 0x7F) != XCB_KEY_PRESS) return false;
    auto* kp = reinterpret_cast<xcb_key_press_event_t*>(ev);
    for (const HotKey& k : keys()) {
      if (k.global && k.keycode == kp->detail && k.xmods == (kp->state & kRelevant)) {
        fire(k);
        return true;
      }
    }
    return false;
  }
};

}  // namespace

namespace detail {

bool takeFocusGivenDuringGrab(const void* focusInEvent) {
  const auto* e = static_cast<const xcb_focus_in_event_t*>(focusInEvent);
  if (!e || (e->mode != XCB_NOTIFY_MODE_WHILE_GRABBED && e->mode != XCB_NOTIFY_MODE_UNGRAB)) return false;
  // The focus only passing through the window (the pointer's, or none at all) is not given to it.
  if (e->detail == XCB_NOTIFY_DETAIL_POINTER || e->detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
      e->detail == XCB_NOTIFY_DETAIL_NONE || QApplication::activeWindow())
    return false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    QWindow* handle = top->windowHandle();
    if (!handle || handle->winId() != WId(e->event)) continue;
    if (!top->isVisible() || !top->isEnabled() || (top->windowFlags() & Qt::WindowDoesNotAcceptFocus)) return false;
    QApplication::setActiveWindow(top);
    return QApplication::activeWindow() == top;
  }
  return false;
}

}  // namespace detail

namespace {

void ensureX11Filter() {
  static X11KeyFilter* f = nullptr;
  if (f || !QCoreApplication::instance()) return;
  f = new X11KeyFilter;
  QCoreApplication::instance()->installNativeEventFilter(f);
}

void ungrab(const HotKey& k) {
  X11& x = x11();
  void* dpy = x11Display();
  if (!x.ok || !dpy || !k.global) return;
  const unsigned long root = x.defaultRoot(dpy);
  for (unsigned lock : kLockMasks) x.ungrabKey(dpy, k.keycode, k.xmods | lock, root);
  x.sync(dpy, 0);
}

// X's error handler would end the program on a key another program grabbed already.
int g_grabFailed = 0;
int onXError(void*, void*) {
  g_grabFailed = 1;
  return 0;
}

void dropExisting(WindowId window, int id) {
  auto& k = keys();
  for (auto it = k.begin(); it != k.end();) {
    if (it->window == window && it->id == id) {
      ungrab(*it);
      it = k.erase(it);
    } else {
      ++it;
    }
  }
}

// Keys of windows that are gone go with them, as the system drops a window's hot keys.
void dropDeadWindows() {
  auto& k = keys();
  for (auto it = k.begin(); it != k.end();) {
    if (!isWindow(it->window)) {
      ungrab(*it);
      it = k.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

HotKeyResult registerHotKey(WindowId window, int id, std::uint32_t modifiers, std::uint32_t vk) {
  if (!isWindow(window) || vk == 0) return HotKeyResult::BadArguments;
  dropDeadWindows();
  for (const HotKey& k : keys())
    if (k.vk == vk && k.mods == modifiers && !(k.window == window && k.id == id)) return HotKeyResult::InUse;
  dropExisting(window, id);
  ensureFilter();
  keys().push_back(HotKey{window, id, modifiers, vk, false, 0, 0});
  return HotKeyResult::Ok;
}

bool globalHotKeysAvailable(std::string* why) {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
    if (why) *why = "global hot keys need an X11 display (the platform is " + QGuiApplication::platformName().toStdString() + ")";
    return false;
  }
  if (!x11().ok || !x11Display()) {
    if (why) *why = "global hot keys need libX11";
    return false;
  }
  return true;
}

HotKeyResult registerGlobalHotKey(WindowId window, int id, std::uint32_t modifiers, std::uint32_t vk, std::string* why) {
  if (!isWindow(window) || vk == 0) return HotKeyResult::BadArguments;
  if (!globalHotKeysAvailable(why)) return HotKeyResult::NotAvailable;
  dropDeadWindows();
  X11& x = x11();
  void* dpy = x11Display();
  const unsigned long sym = keysymOf(vk);
  const int code = sym ? x.keysymToKeycode(dpy, sym) : 0;
  if (!code) {
    if (why) *why = "the key has no key code on this display";
    return HotKeyResult::BadArguments;
  }
  for (const HotKey& k : keys())
    if (k.vk == vk && k.mods == modifiers && !(k.window == window && k.id == id)) return HotKeyResult::InUse;
  dropExisting(window, id);
  using Handler = int (*)(void*, void*);
  auto setHandler = reinterpret_cast<Handler (*)(Handler)>(dlsym(x.lib, "XSetErrorHandler"));
  Handler old = setHandler ? setHandler(&onXError) : nullptr;
  g_grabFailed = 0;
  const unsigned long root = x.defaultRoot(dpy);
  const unsigned xm = xmodsOf(modifiers);
  for (unsigned lock : kLockMasks) x.grabKey(dpy, code, xm | lock, root, 1, 1 /*GrabModeAsync*/, 1);
  x.sync(dpy, 0);
  if (setHandler) setHandler(old);
  HotKey k{window, id, modifiers, vk, true, code, xm};
  if (g_grabFailed) {
    ungrab(k);
    if (why) *why = "another program holds the key";
    return HotKeyResult::InUse;
  }
  ensureX11Filter();
  keys().push_back(k);
  return HotKeyResult::Ok;
}

bool unregisterHotKey(WindowId window, int id) {
  const std::size_t before = keys().size();
  dropExisting(window, id);
  return keys().size() != before;
}

}  // namespace plat
