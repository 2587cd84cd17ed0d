// Window message numbers, key codes and flags with the values the system's code tests, and the
// thread-safe post/send entry points that name a window by its id.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace plat {

using WindowId = std::uint32_t;  // 0 is "no window"
using MsgId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;

// Message numbers. Handlers are called by name, but messages can also be sent by number
// (a tracker sends a left-button-up to its view, a grid sends a notify to its owner).
inline constexpr MsgId WM_NULL = 0x0000;
inline constexpr MsgId WM_CREATE = 0x0001;
inline constexpr MsgId WM_DESTROY = 0x0002;
inline constexpr MsgId WM_MOVE = 0x0003;
inline constexpr MsgId WM_SIZE = 0x0005;
// A top-level window became active or inactive: wParam WA_ACTIVE / WA_INACTIVE, lParam the id
// of the other window (0 when it is not one of ours).
inline constexpr MsgId WM_ACTIVATE = 0x0006;
inline constexpr MsgId WM_SETFOCUS = 0x0007;
inline constexpr MsgId WM_KILLFOCUS = 0x0008;
inline constexpr MsgId WM_ENABLE = 0x000A;
inline constexpr MsgId WM_SETTEXT = 0x000C;
inline constexpr MsgId WM_GETTEXT = 0x000D;
inline constexpr MsgId WM_PAINT = 0x000F;
inline constexpr MsgId WM_CLOSE = 0x0010;
inline constexpr MsgId WM_QUIT = 0x0012;
inline constexpr MsgId WM_ERASEBKGND = 0x0014;
inline constexpr MsgId WM_SHOWWINDOW = 0x0018;
inline constexpr MsgId WM_SYSCOLORCHANGE = 0x0015;  // sent by the program after it changed colours
// The application became active (wParam 1) or inactive (wParam 0); every top-level window of
// the program gets it.
inline constexpr MsgId WM_ACTIVATEAPP = 0x001C;
inline constexpr MsgId WM_SETCURSOR = 0x0020;
inline constexpr MsgId WM_COPYDATA = 0x004A;
inline constexpr MsgId WM_NOTIFY = 0x004E;
// The keyboard's menu key (VK_APPS) or Shift+F10 on release: wParam the window, lParam the
// cursor's screen point.
inline constexpr MsgId WM_CONTEXTMENU = 0x007B;
inline constexpr MsgId WM_NCDESTROY = 0x0082;
// Non-client painting: the window manager draws frames here; a window may still answer it.
inline constexpr MsgId WM_NCPAINT = 0x0085;
inline constexpr MsgId WM_NCLBUTTONDOWN = 0x00A1;  // wParam hit code, lParam screen point
inline constexpr MsgId WM_KEYDOWN = 0x0100;
inline constexpr MsgId WM_KEYUP = 0x0101;
inline constexpr MsgId WM_CHAR = 0x0102;
inline constexpr MsgId WM_SYSKEYDOWN = 0x0104;
inline constexpr MsgId WM_SYSKEYUP = 0x0105;
inline constexpr MsgId WM_SYSCHAR = 0x0106;
inline constexpr MsgId WM_COMMAND = 0x0111;
inline constexpr MsgId WM_TIMER = 0x0113;
inline constexpr MsgId WM_MOUSEMOVE = 0x0200;
inline constexpr MsgId WM_LBUTTONDOWN = 0x0201;
inline constexpr MsgId WM_LBUTTONUP = 0x0202;
inline constexpr MsgId WM_LBUTTONDBLCLK = 0x0203;
inline constexpr MsgId WM_RBUTTONDOWN = 0x0204;
inline constexpr MsgId WM_RBUTTONUP = 0x0205;
inline constexpr MsgId WM_RBUTTONDBLCLK = 0x0206;
inline constexpr MsgId WM_MBUTTONDOWN = 0x0207;
inline constexpr MsgId WM_MBUTTONUP = 0x0208;
inline constexpr MsgId WM_MBUTTONDBLCLK = 0x0209;
inline constexpr MsgId WM_MOUSEWHEEL = 0x020A;
inline constexpr MsgId WM_CAPTURECHANGED = 0x0215;
inline constexpr MsgId WM_MOUSELEAVE = 0x02A3;
inline constexpr MsgId WM_USER = 0x0400;
inline constexpr MsgId WM_APP = 0x8000;
// registerMessage hands out ids in this range, like the original platform.
inline constexpr MsgId kRegisteredMessageFirst = 0xC000;
inline constexpr MsgId kRegisteredMessageLast = 0xFFFF;
// A window activated by a click.
inline constexpr WParam WA_CLICKACTIVE = 2;

inline constexpr bool isKeyMessage(MsgId m) { return m >= WM_KEYDOWN && m <= 0x0109; }
inline constexpr bool isMouseMessage(MsgId m) { return m >= WM_MOUSEMOVE && m <= WM_MOUSEWHEEL; }

// Which keys a window keeps from its dialog, and the DLGC_* bits it answers.
inline constexpr MsgId WM_GETDLGCODE = 0x0087;
inline constexpr std::uint32_t DLGC_WANTARROWS = 0x0001;
inline constexpr std::uint32_t DLGC_WANTTAB = 0x0002;
inline constexpr std::uint32_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr std::uint32_t DLGC_WANTCHARS = 0x0080;

// Mouse key flags (wParam of mouse messages).
inline constexpr std::uint32_t MK_LBUTTON = 0x0001;
inline constexpr std::uint32_t MK_RBUTTON = 0x0002;
inline constexpr std::uint32_t MK_SHIFT = 0x0004;
inline constexpr std::uint32_t MK_CONTROL = 0x0008;
inline constexpr std::uint32_t MK_MBUTTON = 0x0010;
inline constexpr int WHEEL_DELTA = 120;

// Virtual-key codes. Letters and digits are their upper-case ASCII codes ('A' = 0x41, '0' = 0x30).
inline constexpr std::uint32_t VK_LBUTTON = 0x01;
inline constexpr std::uint32_t VK_RBUTTON = 0x02;
inline constexpr std::uint32_t VK_CANCEL = 0x03;
inline constexpr std::uint32_t VK_MBUTTON = 0x04;
inline constexpr std::uint32_t VK_BACK = 0x08;
inline constexpr std::uint32_t VK_TAB = 0x09;
inline constexpr std::uint32_t VK_CLEAR = 0x0C;
inline constexpr std::uint32_t VK_RETURN = 0x0D;
inline constexpr std::uint32_t VK_SHIFT = 0x10;
inline constexpr std::uint32_t VK_CONTROL = 0x11;
inline constexpr std::uint32_t VK_MENU = 0x12;
inline constexpr std::uint32_t VK_PAUSE = 0x13;
inline constexpr std::uint32_t VK_CAPITAL = 0x14;
inline constexpr std::uint32_t VK_ESCAPE = 0x1B;
inline constexpr std::uint32_t VK_SPACE = 0x20;
inline constexpr std::uint32_t VK_PRIOR = 0x21;
inline constexpr std::uint32_t VK_NEXT = 0x22;
inline constexpr std::uint32_t VK_END = 0x23;
inline constexpr std::uint32_t VK_HOME = 0x24;
inline constexpr std::uint32_t VK_LEFT = 0x25;
inline constexpr std::uint32_t VK_UP = 0x26;
inline constexpr std::uint32_t VK_RIGHT = 0x27;
inline constexpr std::uint32_t VK_DOWN = 0x28;
inline constexpr std::uint32_t VK_SNAPSHOT = 0x2C;
inline constexpr std::uint32_t VK_INSERT = 0x2D;
inline constexpr std::uint32_t VK_DELETE = 0x2E;
inline constexpr std::uint32_t VK_HELP = 0x2F;
inline constexpr std::uint32_t VK_LWIN = 0x5B;
inline constexpr std::uint32_t VK_RWIN = 0x5C;
inline constexpr std::uint32_t VK_APPS = 0x5D;
inline constexpr std::uint32_t VK_NUMPAD0 = 0x60;
inline constexpr std::uint32_t VK_NUMPAD1 = 0x61;
inline constexpr std::uint32_t VK_NUMPAD2 = 0x62;
inline constexpr std::uint32_t VK_NUMPAD3 = 0x63;
inline constexpr std::uint32_t VK_NUMPAD4 = 0x64;
inline constexpr std::uint32_t VK_NUMPAD5 = 0x65;
inline constexpr std::uint32_t VK_NUMPAD6 = 0x66;
inline constexpr std::uint32_t VK_NUMPAD7 = 0x67;
inline constexpr std::uint32_t VK_NUMPAD8 = 0x68;
inline constexpr std::uint32_t VK_NUMPAD9 = 0x69;
inline constexpr std::uint32_t VK_MULTIPLY = 0x6A;
inline constexpr std::uint32_t VK_ADD = 0x6B;
inline constexpr std::uint32_t VK_SEPARATOR = 0x6C;
inline constexpr std::uint32_t VK_SUBTRACT = 0x6D;
inline constexpr std::uint32_t VK_DECIMAL = 0x6E;
inline constexpr std::uint32_t VK_DIVIDE = 0x6F;
inline constexpr std::uint32_t VK_F1 = 0x70;
inline constexpr std::uint32_t VK_F2 = 0x71;
inline constexpr std::uint32_t VK_F3 = 0x72;
inline constexpr std::uint32_t VK_F4 = 0x73;
inline constexpr std::uint32_t VK_F5 = 0x74;
inline constexpr std::uint32_t VK_F6 = 0x75;
inline constexpr std::uint32_t VK_F7 = 0x76;
inline constexpr std::uint32_t VK_F8 = 0x77;
inline constexpr std::uint32_t VK_F9 = 0x78;
inline constexpr std::uint32_t VK_F10 = 0x79;
inline constexpr std::uint32_t VK_F11 = 0x7A;  // ... VK_F24 = 0x87
inline constexpr std::uint32_t VK_F12 = 0x7B;
inline constexpr std::uint32_t VK_NUMLOCK = 0x90;
inline constexpr std::uint32_t VK_SCROLL = 0x91;
inline constexpr std::uint32_t VK_OEM_1 = 0xBA;       // ;:
inline constexpr std::uint32_t VK_OEM_PLUS = 0xBB;    // =+
inline constexpr std::uint32_t VK_OEM_COMMA = 0xBC;
inline constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
inline constexpr std::uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr std::uint32_t VK_OEM_2 = 0xBF;       // /?
inline constexpr std::uint32_t VK_OEM_3 = 0xC0;       // `~
inline constexpr std::uint32_t VK_OEM_4 = 0xDB;       // [{
inline constexpr std::uint32_t VK_OEM_5 = 0xDC;       // \|
inline constexpr std::uint32_t VK_OEM_6 = 0xDD;       // ]}
inline constexpr std::uint32_t VK_OEM_7 = 0xDE;       // '"

// Key-message flags (the high word of the original lParam): bit 24 extended key, bit 29 Alt
// down, bit 30 key was down before, bit 31 key released.
inline constexpr std::uint32_t KF_EXTENDED = 0x0100;
inline constexpr std::uint32_t KF_ALTDOWN = 0x2000;
inline constexpr std::uint32_t KF_REPEAT = 0x4000;
inline constexpr std::uint32_t KF_UP = 0x8000;

// WM_ACTIVATE states.
inline constexpr WParam WA_INACTIVE = 0;
inline constexpr WParam WA_ACTIVE = 1;

// WM_SIZE types, WM_ERASEBKGND/WM_SETCURSOR hit-test values.
inline constexpr std::uint32_t SIZE_RESTORED = 0;
inline constexpr std::uint32_t SIZE_MINIMIZED = 1;
inline constexpr std::uint32_t SIZE_MAXIMIZED = 2;
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTHELP = 21;

inline constexpr WParam makeWParam(std::uint32_t lo, std::uint32_t hi) {
  return WParam((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
inline constexpr LParam makeLParam(int lo, int hi) {
  return LParam(std::int32_t(std::uint32_t(lo & 0xFFFF) | (std::uint32_t(hi & 0xFFFF) << 16)));
}
inline constexpr std::uint32_t loWord(std::uintptr_t v) { return std::uint32_t(v & 0xFFFF); }
inline constexpr std::uint32_t hiWord(std::uintptr_t v) { return std::uint32_t((v >> 16) & 0xFFFF); }
// Signed coordinates packed in an LParam (mouse messages).
inline constexpr int xFromLParam(LParam l) { return std::int16_t(l & 0xFFFF); }
inline constexpr int yFromLParam(LParam l) { return std::int16_t((l >> 16) & 0xFFFF); }

// One id per name for the whole program (names compare without regard to ASCII case, as the
// original platform's did); 0 for an empty name or when the range is used up.
MsgId registerMessage(const std::string& name);
// The name behind a registered id, empty for any other id.
std::string registeredMessageName(MsgId id);

// A payload travels with a posted message; the receiving window owns it. It is freed exactly
// once: after the handler returns (unless the handler took it), or when the window is gone.
class Payload {
 public:
  Payload() = default;
  template <class T>
  explicit Payload(std::unique_ptr<T> p)
      : ptr_(p.release()), type_(typeid(T)), free_([](void* v) { delete static_cast<T*>(v); }) {}
  Payload(Payload&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)), type_(o.type_), free_(o.free_) {}
  Payload& operator=(Payload&& o) noexcept {
    if (this != &o) {
      reset();
      ptr_ = std::exchange(o.ptr_, nullptr);
      type_ = o.type_;
      free_ = o.free_;
    }
    return *this;
  }
  Payload(const Payload&) = delete;
  Payload& operator=(const Payload&) = delete;
  ~Payload() { reset(); }

  void* get() const { return ptr_; }
  // The object as a T when it is one (else null); ownership stays.
  template <class T>
  T* peek() const {
    return ptr_ && type_ == std::type_index(typeid(T)) ? static_cast<T*>(ptr_) : nullptr;
  }
  explicit operator bool() const { return ptr_ != nullptr; }
  // The object as a T when it is one (else null); ownership passes to the caller.
  template <class T>
  std::unique_ptr<T> take() {
    if (!ptr_ || type_ != std::type_index(typeid(T))) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(std::exchange(ptr_, nullptr)));
  }
  void reset() {
    if (ptr_) free_(std::exchange(ptr_, nullptr));
  }

 private:
  void* ptr_ = nullptr;
  std::type_index type_ = typeid(void);
  void (*free_)(void*) = nullptr;
};

// From any thread. A post to a window that is gone (or goes before the message is handled)
// drops it and frees its payload; post returns false when the window did not exist.
bool postMessage(WindowId to, MsgId msg, WParam w = 0, LParam l = 0);
// The payload's address is the message's lParam (the receiver reads it while it handles the
// message, or takes it with Window::takePayload).
bool postMessage(WindowId to, MsgId msg, WParam w, Payload payload);
template <class T>
bool postMessage(WindowId to, MsgId msg, WParam w, std::unique_ptr<T> payload) {
  return postMessage(to, msg, w, Payload(std::move(payload)));
}
// Both an lParam of its own and a payload (the receiver reaches it with Window::payload or
// Window::takePayload).
bool postMessage(WindowId to, MsgId msg, WParam w, LParam l, Payload payload);
// Whether a message posted to a window (postMessage, from any thread) still waits to be handled.
bool postedMessagesWaiting();
// Synchronous: on the UI thread the handler runs at once; from another thread the caller
// blocks until the UI thread has handled it. A window that is gone answers 0.
LParam sendMessage(WindowId to, MsgId msg, WParam w = 0, LParam l = 0);
// As sendMessage, but gives up after timeoutMs (*result untouched, false): the message is withdrawn.
bool sendMessageTimeout(WindowId to, MsgId msg, WParam w, LParam l, int timeoutMs, LParam* result);
// As sendMessage from a worker, but every sliceMs it asks stop(); on true, before the handler
// has begun, the message is withdrawn (it never runs) and the call answers false. A handler
// that has begun is waited for. A window that is gone answers false.
bool sendMessageUnlessStopped(WindowId to, MsgId msg, WParam w, LParam l, const std::function<bool()>& stop,
                              int sliceMs, LParam* result);

namespace detail {
struct SendState;
}
// A sendMessage from a worker in two halves, so the worker can go on while the UI thread handles
// it: beginSend queues it as sendMessage does (on the UI thread the handler runs at once), wait()
// blocks until it was handled and gives its answer (0 when the window is gone). withdraw() keeps
// one not yet begun from ever running and waits for one that has begun; so does the destructor,
// which makes it safe to let go of what lParam points to after it.
class PendingSend {
 public:
  PendingSend() = default;
  PendingSend(PendingSend&& other) noexcept = default;
  PendingSend& operator=(PendingSend&& other) noexcept;
  PendingSend(const PendingSend&) = delete;
  PendingSend& operator=(const PendingSend&) = delete;
  ~PendingSend() { withdraw(); }

  LParam wait();
  // Whether wait() would answer at once: the handler has ended, or the window is gone.
  bool answered() const;
  // True when the handler ran (or runs, and has now ended).
  bool withdraw();

 private:
  friend PendingSend beginSend(WindowId to, MsgId msg, WParam w, LParam l);
  std::shared_ptr<detail::SendState> state_;
};
PendingSend beginSend(WindowId to, MsgId msg, WParam w = 0, LParam l = 0);

// Mouse messages of the non-client area (wParam the hit-test code, lParam the screen point),
// and the hit-test code of a window's border.
inline constexpr MsgId WM_NCMOUSEMOVE = 0x00A0;
inline constexpr MsgId WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr MsgId WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr int HTBORDER = 18;
// Hit-test codes of a window's sizing edges and corners: a press there resizes the window.
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPLEFT = 13;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMLEFT = 16;
inline constexpr int HTBOTTOMRIGHT = 17;

}  // namespace plat
