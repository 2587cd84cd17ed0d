// A window: a QWidget behind a small id, with handlers named for their message and a back
// buffer that every paint and every drawing outside a paint goes into.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollInfo.h"

class QWidget;

namespace plat {

class Dc;
class Cursor;
class Image;
class Region;

// Window styles (the ones the system's code sets and tests keep their numbers).
inline constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
inline constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
inline constexpr std::uint32_t WS_MAXIMIZE = 0x01000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
inline constexpr std::uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t WS_MINIMIZEBOX = 0x00020000;  // a frame's minimise button
inline constexpr std::uint32_t WS_MAXIMIZEBOX = 0x00010000;  // a frame's maximise button
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | 0x00030000;
inline constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
inline constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
// A top-level window with it gets a help button at the top right of its client area (the
// window manager draws the caption); a press reaches onNcLButtonDown with HTHELP.
inline constexpr std::uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;
inline constexpr std::uint32_t WS_EX_LAYERED = 0x00080000;
inline constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;

// show() commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;

// setWindowPos flags and the pseudo windows of its insert-after argument.
inline constexpr std::uint32_t SWP_NOSIZE = 0x0001;
inline constexpr std::uint32_t SWP_NOMOVE = 0x0002;
inline constexpr std::uint32_t SWP_NOZORDER = 0x0004;
inline constexpr std::uint32_t SWP_NOREDRAW = 0x0008;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
inline constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;
inline constexpr WindowId HWND_TOP = 0;
inline constexpr WindowId HWND_BOTTOM = 1;
inline constexpr WindowId HWND_TOPMOST = 0xFFFFFFFF;
inline constexpr WindowId HWND_NOTOPMOST = 0xFFFFFFFE;

// The header of a WM_NOTIFY record; controls put it first in their notify records.
struct NotifyHeader {
  WindowId from = 0;
  std::uintptr_t idFrom = 0;
  int code = 0;
};

// A WM_COPYDATA record: an integer kind and bytes, valid while the handler runs.
struct CopyData {
  std::intptr_t kind = 0;
  const void* data = nullptr;
  std::size_t size = 0;
};

// A message as a tracking loop or preTranslateMessage sees it; pt is in screen coordinates.
struct Msg {
  WindowId window = 0;
  MsgId message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  Point pt;
};

struct CreateParams {
  std::string className;  // for finding the window (findWindow, Ipc)
  std::string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  // Child: in the parent's client coordinates; top-level: the window rectangle on the screen.
  Rect rect;
  class Window* parent = nullptr;  // with WS_CHILD
  WindowId owner = 0;              // top-level windows: stays above and goes with its owner
  std::uint32_t id = 0;            // control id of a child
};

class Icon;

// A timer procedure: called with the window, WM_TIMER, the timer's id and a time in ms.
using TimerProc = void (*)(WindowId window, MsgId msg, std::uint32_t timerId, std::uint32_t time);

class Window {
 public:
  Window();
  virtual ~Window();  // destroys the window; derived handlers no longer run by then
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // --- life ---
  bool create(const CreateParams& params);
  bool createChild(Window& parent, const Rect& rect, std::uint32_t controlId,
                   std::uint32_t style = WS_VISIBLE, std::uint32_t exStyle = 0);
  bool createPopup(WindowId owner, const Rect& screenRect, std::uint32_t style = WS_POPUP,
                   std::uint32_t exStyle = 0, const std::string& text = {});
  // Owned windows go first, then onDestroy here (the children still exist), then the children,
  // then the native window, then onNcDestroy (where a self-owning window may delete itself).
  void destroy();
  bool exists() const;
  WindowId id() const;          // 0 when the window does not exist
  static Window* fromId(WindowId id);  // UI thread only; null when gone

  // --- relations ---
  Window* parent() const;
  // Moves a child window under another parent (same place in the new parent's client area).
  bool setParent(Window& newParent);
  WindowId owner() const;
  Window* topLevel();
  std::vector<Window*> children() const;  // in creation order
  Window* childById(std::uint32_t controlId) const;
  std::uint32_t controlId() const;
  void setControlId(std::uint32_t id);
  bool isChild() const { return (style() & WS_CHILD) != 0; }
  // Deepest visible child under a client point (this window when none; null outside).
  Window* childFromPoint(Point client);

  // --- class, styles, text ---
  const std::string& className() const;
  std::uint32_t style() const;
  std::uint32_t exStyle() const;
  // Changes style bits; visibility, enabling, top-most and borders follow.
  void modifyStyle(std::uint32_t remove, std::uint32_t add);
  void modifyExStyle(std::uint32_t remove, std::uint32_t add);
  // Virtual, so a self-drawn window's caption set through a Window* or WM_SETTEXT reaches it.
  virtual void setText(const std::string& text);
  virtual std::string text() const;
  // Asked before WM_SETTEXT changes the text; false declines it (the send then answers 0 and the
  // text stays). setText itself is not asked, so the window can still set its own caption.
  virtual bool onSetText(const std::string& text) { return true; }
  // The big (title bar, task switcher) and small icon of a top-level window, as WM_SETICON
  // sets them; null until set.
  void setIcon(const Icon& icon, bool big);
  const Icon* icon(bool big) const;

  // --- geometry ---
  Rect windowRect() const;  // screen coordinates, border included
  Rect clientRect() const;  // (0, 0, width, height) of the client area
  // Window rectangle in the parent's client coordinates (screen for a top-level window).
  Rect rectInParent() const;
  Point clientToScreen(Point p) const;
  Rect clientToScreen(const Rect& r) const;
  Point screenToClient(Point p) const;
  Rect screenToClient(const Rect& r) const;
  void moveWindow(const Rect& r, bool repaint = true);
  void moveWindow(int x, int y, int w, int h, bool repaint = true) { moveWindow(Rect{x, y, x + w, y + h}, repaint); }
  bool setWindowPos(WindowId insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
  // Centred over the owner while the owner shows (a hidden or minimised one would leave it where
  // nobody looks: then over the work area), kept inside the work area; size and z-order stay.
  void centreOnOwner();
  // The least size of the window rectangle: moves and the user's resizing keep to it.
  void setMinTrackSize(int cx, int cy);
  Size minTrackSize() const;
  // The largest size of the window rectangle (0: no limit in that direction), kept as the least.
  void setMaxTrackSize(int cx, int cy);
  Size maxTrackSize() const;
  // Moves the window with the pointer while the left button is held, from a press at a screen
  // point (a caption press; a maximized window stays). Esc or the release ends it.
  void dragMove(Point screenPt);
  // Resizes the window by the edge or corner of a hit-test code (HTLEFT ... HTBOTTOMRIGHT) with
  // the pointer, as dragMove moves it; the track sizes hold, the opposite edges stay.
  void dragResize(int hitTest, Point screenPt);
  // The rectangle such a resize gives for a pointer moved by (dx, dy) from the press.
  static Rect resizedRect(const Rect& start, int hitTest, int dx, int dy, Size minTrack, Size maxTrack);

  // --- state ---
  bool show(int cmd = SW_SHOW);  // returns whether it was visible before
  bool isVisible() const;        // this window and all its parents have WS_VISIBLE
  bool enable(bool on = true);   // returns whether it was disabled before
  bool isEnabled() const;
  // The modality a top-level window goes back to after a modal run (Qt::WindowModality's
  // values). A window still shown keeps its modality until it hides: the windows it blocks are
  // let go only when a modal window hides while still modal.
  void restoreModality(int modality);
  WindowId setFocus();           // returns the window that had the focus
  static WindowId focus();
  // Gives the focus this window holds in its top-level window (active or not) to another window
  // of it, without activating the top-level; false when it holds none. A child that hides or
  // goes gives its focus to its parent.
  bool handFocusTo(Window& to);
  WindowId setCapture();         // returns the window that had the capture
  static bool releaseCapture();
  static WindowId capture();
  void bringToTop();
  bool isTopMost() const { return (exStyle() & WS_EX_TOPMOST) != 0; }
  void setBackgroundColor(Color c);  // what the default onEraseBkgnd fills with; kNoColor: none
  // A top-level window made layered (WS_EX_LAYERED) with a constant opacity of alpha / 255;
  // false for a window that is gone or a child window.
  bool setLayeredOpacity(std::uint8_t alpha);
  // The opacity set last; 255 for a window that was never made layered.
  std::uint8_t layeredOpacity() const;
  // The picture of the context-help button (WS_EX_CONTEXTHELP); a null image draws a "?".
  void setContextHelpImage(const Image& image);
  // The cursor shown over the client area when onSetCursor does not set one.
  void setClassCursor(const Cursor& cursor);

  // --- named values on a window (window properties): kept until removed or the window goes ---
  bool setProp(const std::string& name, std::intptr_t value);  // false when the window is gone
  std::intptr_t getProp(const std::string& name) const;         // 0 when absent
  bool hasProp(const std::string& name) const;
  std::intptr_t removeProp(const std::string& name);           // the value it had, 0 when absent
  // A top-level window shown maximised (zoomed) or minimised (iconic).
  bool isZoomed() const;
  bool isIconic() const;

  // --- painting ---
  void invalidate(bool erase = true);
  void invalidateRect(const Rect& r, bool erase = true);
  void validate();
  void updateWindow();  // paints what is invalid now
  // Out of sight though shown (under a maximized frame): it and its children let their pixels go
  // and paint whole when Qt asks for their paint again.
  void releasePixels();
  // A Dc over the back buffer for drawing outside onPaint; see ClientDc.
  std::unique_ptr<class ClientDc> getDc();
  // True when the toolkit composes the top-level window around this one through a graphics API
  // (OpenGL and the like), as a child drawn as a texture (a browser page) can make it do: each
  // frame of that child then goes through the API for the whole window.
  bool isComposedThroughGpuApi() const;

  // --- the window's own scroll bars (bar SB_HORZ, SB_VERT; SB_BOTH where shown) ---
  // A bar takes its strip off the client area while WS_VSCROLL / WS_HSCROLL is set. The user's
  // scrolling arrives as WM_VSCROLL / WM_HSCROLL with lParam 0 (SB_ENDSCROLL after each step
  // but a thumb move); the thumb goes back to the stored position unless the window sets one.
  // Setting a range that leaves nothing to scroll hides the bar (disables it with
  // SIF_DISABLENOSCROLL); a range with something to scroll shows it. Positions are kept within
  // min ... max - page + 1. Returns the position now.
  int setScrollInfo(int bar, const ScrollInfo& info, bool redraw = true);
  // Fills what info->mask asks for; false for a bar other than SB_HORZ or SB_VERT.
  bool getScrollInfo(int bar, ScrollInfo* info) const;
  int setScrollPos(int bar, int pos, bool redraw = true);  // the previous position
  int getScrollPos(int bar) const;
  void showScrollBar(int bar, bool show = true);
  // Moves the pixels of the client area (or of scrollRect) by dx, dy, only inside clip when
  // given; what the move uncovers is invalidated, and pending invalid parts move along.
  void scrollWindow(int dx, int dy, const Rect* scrollRect = nullptr, const Rect* clip = nullptr);

  // --- timers (UI thread; a new setTimer with the same id replaces the old one) ---
  bool setTimer(std::uint32_t timerId, std::uint32_t elapseMs, bool oneShot = false);
  // A timer whose expiry calls proc (window, WM_TIMER, timerId, milliseconds since start)
  // instead of onTimer; gone with killTimer, a new setTimer of the id, or the window.
  bool setTimer(std::uint32_t timerId, std::uint32_t elapseMs, TimerProc proc, bool oneShot = false);
  bool killTimer(std::uint32_t timerId);

  // --- messages ---
  LParam send(MsgId msg, WParam w = 0, LParam l = 0) { return sendMessage(id(), msg, w, l); }
  bool post(MsgId msg, WParam w = 0, LParam l = 0) { return postMessage(id(), msg, w, l); }
  template <class T>
  bool post(MsgId msg, WParam w, std::unique_ptr<T> payload) { return postMessage(id(), msg, w, std::move(payload)); }
  // Calls the handler for a message at once (UI thread); send() ends here.
  virtual LParam windowProc(MsgId msg, WParam w, LParam l);
  // Takes the payload of the posted message being handled when it is a T; otherwise null and
  // the payload is freed after the handler returns.
  template <class T>
  std::unique_ptr<T> takePayload() {
    Payload* p = currentPayload();
    return p ? p->take<T>() : nullptr;
  }
  // The payload of the posted message being handled, still owned by the message.
  template <class T>
  T* payload() {
    Payload* p = currentPayload();
    return p ? p->peek<T>() : nullptr;
  }
  // Called for input messages aimed at this window or one of its children before they are
  // handled (innermost first); true swallows the message.
  virtual bool preTranslateMessage(Msg& msg);
  // Offers an input message to the preTranslateMessage of this window, then of its parents, as
  // input aimed at the window is; for input that reaches a wrapped widget's own inner widgets
  // (the browser's page). True when one swallowed it.
  bool preTranslateChain(Msg& msg);
  // From this window's own preTranslateMessage: handles the input message now, as the
  // dispatch after the chain would (the window's default handling and the characters a key
  // types included), so the containing windows never see it; then answer true. Outside that
  // call the message only goes to its window's windowProc.
  void dispatchPreTranslated(const Msg& msg);

  // The widget behind the window (for the platform layer: frames and controls that place it).
  QWidget* widget() const;

  // Called with the styles a control is about to be created with (by its own create and by a
  // dialog's template for a bound control), so a class can insist on its styles, as
  // BS_OWNERDRAW for a self-drawn button.
  virtual void adjustCreateStyle(std::uint32_t& style, std::uint32_t& exStyle) {}

 protected:
  // Wraps a ready Qt widget (controls): its input reaches the handlers, whose base versions
  // hand the event to the widget (defaultProc).
  bool createWithWidget(const CreateParams& params, QWidget* widget);
  // The widget's own handling of the input event being handled (controls); 0 otherwise.
  LParam defaultProc();

  virtual int onCreate() { return 0; }  // -1 fails the creation
  virtual void onDestroy() {}
  virtual void onNcDestroy() {}
  virtual void onClose();  // default: destroy()
  virtual void onPaint(Dc& dc) {}
  virtual bool onEraseBkgnd(Dc& dc);  // default: fill with the background colour
  virtual void onSize(std::uint32_t type, int cx, int cy) {}
  virtual void onMove(int x, int y) {}
  virtual void onShowWindow(bool show) {}
  // Out of sight (itself or a window it is in hidden): pictures it keeps only to show itself can
  // go; it paints whole when it shows again.
  virtual void onHidden() {}
  virtual void onEnable(bool enabled) {}
  // Mouse: flags are MK_*; points in client coordinates.
  virtual void onLButtonDown(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onLButtonUp(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onLButtonDblClk(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onRButtonDown(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onRButtonUp(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onRButtonDblClk(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onMButtonDown(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onMButtonUp(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onMButtonDblClk(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onMouseMove(std::uint32_t flags, Point p) { defaultProc(); }
  virtual void onMouseLeave() {}  // the pointer left the client area
  // A press outside the client area, or on the context-help button (HTHELP); screen point.
  // The default drags a top-level window by a caption press (HTCAPTION), as a posted
  // WM_NCLBUTTONDOWN with HTCAPTION does, and resizes it by a press on a sizing edge or corner.
  virtual void onNcLButtonDown(int hitTest, Point screenPt);
  // delta in WHEEL_DELTA units, point in screen coordinates; false passes it to the parent.
  virtual bool onMouseWheel(std::uint32_t flags, int delta, Point screenPt);
  // Keys: vk is a VK_* code, flags the KF_* word (with the scan code in the low byte).
  virtual void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }
  virtual void onKeyUp(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }
  virtual void onSysKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }
  virtual void onSysKeyUp(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }
  virtual void onChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) { defaultProc(); }  // a Unicode code point
  // WM_CONTEXTMENU: the window the menu is for and a screen point. The default hands it to the
  // parent of a child window, so the nearest window that shows a menu gets it.
  virtual void onContextMenu(WindowId window, Point screenPt);
  virtual void onSetFocus(WindowId previous) { defaultProc(); }
  virtual void onKillFocus(WindowId next) { defaultProc(); }
  // WM_GETDLGCODE: the DLGC_* keys the window keeps from a dialog's own handling.
  virtual std::uint32_t onGetDlgCode() { return 0; }
  virtual void onTimer(std::uint32_t timerId) {}
  // WM_COMMAND: control or menu id, notification code, the control that sent it; true when
  // handled (a send of WM_COMMAND then answers 1).
  virtual bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) { return false; }
  // WM_NOTIFY: w is the control id; *result is what the send answers.
  virtual bool onNotify(WParam w, NotifyHeader* header, LParam* result) { return false; }
  // true when it set the cursor; otherwise the parent is asked, then the class cursor is used.
  virtual bool onSetCursor(WindowId window, int hitTest, MsgId mouseMsg) { return false; }
  virtual void onCaptureChanged(WindowId newCapture) {}
  // from: the sender (a window of this program, or Ipc's handle of another program's window).
  virtual bool onCopyData(std::uint64_t from, const CopyData& data) { return false; }
  // Every other message: registered and private ones (a switch here is the message map). The
  // default hands WM_HSCROLL / WM_VSCROLL whose lParam names a child back to that child
  // (onParentReflect); a window that handles them itself and never calls this reflects nothing.
  virtual LParam onMessage(MsgId msg, WParam w, LParam l);
  // A child's own scroll notification, reflected by its parent's default handling; true when used.
  virtual bool onParentReflect(MsgId msg, WParam w, LParam l, LParam* result) { return false; }

 private:
  friend class ClientDc;
  friend struct WindowPrivate;
  Payload* currentPayload();
  void trackPointerFrom(Point screenPt, const std::function<void(int dx, int dy)>& step);
  void applyTrackSizes();
  std::unique_ptr<struct WindowPrivate> d_;

 protected:
  // Activation: a top-level window became active (WA_ACTIVE) or lost it (WA_INACTIVE) to other.
  virtual void onActivate(std::uint32_t state, WindowId other) {}

  // Shape: any window, child or frame, can show only part of itself.
 public:
  // The part of the window that is shown and takes the mouse, in window coordinates (null: all).
  void setWindowRegion(const Region* region);
  // A tab stop outside a dialog: no tab order leads to it, so it takes the focus only when
  // clicked (or given it), never when its top-level window is activated.
 public:
  void setFocusOnClickOnly();
};

// Drawing on a window outside its paint handler: into the back buffer, shown when the ClientDc
// ends (a grid redrawing one cell, an XOR cross cursor). UI thread only.
class ClientDc {
 public:
  explicit ClientDc(Window& w);
  ~ClientDc();
  ClientDc(const ClientDc&) = delete;
  ClientDc& operator=(const ClientDc&) = delete;
  Dc& dc() { return *dc_; }
  Dc* operator->() { return dc_.get(); }
  operator Dc&() { return *dc_; }

 private:
  WindowId window_ = 0;
  std::unique_ptr<Dc> dc_;
};

// Windows by id, from the UI thread.
bool isWindow(WindowId id);  // any thread
WindowId windowFromPoint(Point screenPt);
// A top-level window by class name and/or title (empty: any).
WindowId findWindow(const std::string& className, const std::string& title);
bool killTimer(WindowId window, std::uint32_t timerId);

}  // namespace plat

// --- a widget another module made and owns (a plug-in's view), shown in a child window ---
namespace plat {

// Puts `widget` into host's client area and keeps it as large as the host. The widget stays
// its maker's: when the host goes first the widget is handed back without a parent instead of
// being destroyed with it. False for a null widget, a host without a window or one that
// hosts a widget already.
bool hostForeignWidget(Window& host, QWidget* widget);
// Hands the hosted widget back (hidden, without a parent); nothing when there is none.
void releaseForeignWidget(Window& host);
// The hosted widget while it lives, else null.
QWidget* hostedForeignWidget(const Window& host);

}  // namespace plat
