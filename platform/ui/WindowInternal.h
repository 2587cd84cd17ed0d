// Inside the window layer: the shared state of windows, input translation and the hooks that
// App, Ipc and the test support use. Not for code outside platform/ui.
#pragma once

#include <cstdint>

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/paint/Image.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Window.h"

class QCursor;
class QTimer;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;

namespace plat {

class Mailbox;

struct WindowPrivate {
  explicit WindowPrivate(Window* owner) : q(owner) {}

  Window* q;
  WindowId id = 0;
  QPointer<QWidget> widget;
  // The widget as the registry knows it by its address, for the window's lookup by widget.
  const QWidget* registeredWidget = nullptr;
  bool nativeWidget = false;  // a Qt control wrapped by createWithWidget
  QObject* filter = nullptr;  // the event filter of a native widget
  Mailbox* mailbox = nullptr;
  Window* parent = nullptr;
  std::vector<Window*> children;
  WindowId owner = 0;
  std::string className;
  std::string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  std::uint32_t controlId = 0;
  int nc = 0;  // border width around the client area of a child window
  int clientTop = 0;  // a strip above the client area of a top-level window (a menu bar)

  QImage buffer;
  QRegion invalid;
  bool eraseNeeded = false;
  // Hidden after it showed: it keeps no pixels until it shows again. A window never shown keeps
  // its buffer, since pictures and prints are taken of windows that are never on screen.
  bool hiddenAfterShown = false;
  // Shown but under another frame (releasePixels): drawings on the way find no pixels.
  bool outOfSight = false;
  int activeDcs = 0;
  // This window's paints, captions and shows or hides (plat::shownChanges).
  std::uint64_t shownChanges = 0;
  Color background = 0xFFFFFF;

  std::map<std::uint32_t, QTimer*> timers;
  std::map<std::uint32_t, TimerProc> timerProcs;  // timers that call a procedure
  std::vector<Payload*> payloads;  // payloads of the posted messages being handled
  std::vector<QEvent*> events;     // input events being handled (for defaultProc)
  int eventDepth = 0;              // inside an event of the widget or the mailbox
  bool destroying = false;
  bool published = false;
  Size lastSize{-1, -1};
  Size minTrack{0, 0};  // the least window size a move or the user's resize gives
  Size maxTrack{0, 0};  // the largest (0: none)
  Point lastPos{-0x7FFFFFFF, -0x7FFFFFFF};
  std::unique_ptr<QCursor> classCursor;
  std::unique_ptr<Cursor> classCursorValue;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  QPointer<QWidget> helpButton;  // WS_EX_CONTEXTHELP on a top-level window
  QImage helpImage;
  std::unique_ptr<Icon> bigIcon, smallIcon;  // WM_SETICON
  std::shared_ptr<struct WindowScrollBars> scrollBars;  // WindowScrollBars.cpp; made on first use
  // Window properties with the id of the window they were set on (WindowProps.cpp).
  std::map<std::string, std::pair<WindowId, std::intptr_t>> props;

  // Translates and handles an input/state event of the widget; true when used up.
  bool route(QEvent* e);
  bool forwardToPendingFocus(QEvent* e);  // true when a key went on to the focus on its way
  // Runs an input message's handlers for its event (the key's characters follow a key-down).
  LParam deliver(QEvent* e, const Msg& m);
  QEvent* pretranslating = nullptr;  // the input event whose preTranslateMessage chain runs
  void paint(const QRegion& exposed);
  void runPaint();  // the pending erase and onPaint into the buffer
  void ensureBuffer(bool asked = false);  // asked: Qt asks for a paint
  void fitBuffer();  // a buffer it has follows the client size; none is made
  // Shown opaque children cover the whole client area, so nothing of its own shows.
  bool clientCovered() const;
  bool releaseIfCovered();  // covered, it lets its pixels go; true when covered
  void syncGeometry();
  void widgetGone();  // the widget is being deleted by someone else
  void applyNonClient();
  void applyTopLevelFlags();
  void syncContextHelp();  // makes, places or removes the help button (ContextHelp.cpp)
  // The client-area strips the shown scroll bars take (width of the vertical bar, height of
  // the horizontal one), and placing the bars after a change (WindowScrollBars.cpp).
  Size scrollBarExtent() const;
  void layoutScrollBars();
  QPoint clientOrigin() const { return QPoint(nc, nc + clientTop); }
  static WindowPrivate* of(Window& w) { return w.d_.get(); }
  static const WindowPrivate* of(const Window& w) { return w.d_.get(); }
};

namespace detail {

// Window ids to windows, for any thread.
struct Registry {
  std::mutex mutex;
  std::unordered_map<WindowId, WindowPrivate*> windows;
  // The top-level ones among them, in order (a window is top-level or a child for life).
  std::set<WindowId> topLevels;
  // The windows by their widgets' addresses: the focus, the capture and every event look a
  // widget's window up, and a widget's property is looked up by its name. An address a widget
  // went from may come back with another; the window's own widget tells.
  std::unordered_map<const QWidget*, WindowId> byWidget;
  WindowId next = 0x10000;
};
Registry& registry();

Window* windowOfWidget(const QWidget* w);  // the window of this widget itself
Window* windowAt(QWidget* w);              // the nearest window at or above a widget
QWidget* widgetOf(WindowId id);

std::uint32_t vkFromQtKey(int key, Qt::KeyboardModifiers mods);
int qtKeyFromVk(std::uint32_t vk, Qt::KeyboardModifiers* extraMods);
bool isExtendedVk(std::uint32_t vk);
std::uint32_t mouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);

// Builds the message of an input event; mouse points are given relative to `relativeTo`'s
// client area (its own window when null). False for events that are no input message.
bool inputMessage(QEvent* e, QWidget* receiver, Window* relativeTo, Msg* msg);
// A mouse move to where the last mouse message was, with the same buttons (the platform
// repeats moves when the pointer is set); update records m as delivered.
bool isRepeatedMove(const Msg& m, bool update);
// Key state bookkeeping of App's application-wide filter.
void noteInputEvent(QEvent* e);
// Called when the capture changes or a window goes, so tracking loops can end.
void captureChanged();
// The per-window receiver of posted and sent messages; drop deletes it now, or later when one
// of its messages is being handled.
Mailbox* makeMailbox(WindowPrivate* d);
void dropMailbox(Mailbox* box, bool later);
// Destroys every window (App's end).
void destroyAllWindows();
// WM_ACTIVATEAPP to every top-level window, in creation order.
void broadcastActivateApp(bool active);
// Ipc's index follows titles and destruction.
void ipcWindowChanged(WindowId id, bool gone);
void ipcPublished(WindowId id, bool on);
// Shows the window's class cursor (no onSetCursor set one).
void applyClassCursor(WindowPrivate& d);
// Maximises (SW_SHOWMAXIMIZED) a top-level widget over its screen's work area (the whole screen
// for a pop-up without caption, full screen with a window manager), or restores (SW_RESTORE,
// SW_SHOWNORMAL) the geometry it had, where no window manager would; false when the window
// system does it or cmd is another.
bool showTopLevelState(QWidget* w, int cmd, std::uint32_t style);

// The frame round a top-level widget, as the window system drew it; for a decorated window that
// has no frame yet (never shown) the frame another shown window of its kind has, so that it is
// placed and measured as it will stand. Tests set the frame assumed when no window shows one.
QMargins frameMargins(const QWidget* w);
void setAssumedFrame(const QMargins& m);

// Timers of the simulated test clock (SimulatedTimers.cpp): while it is on, windows' timers
// wait for plat::test::advanceSimulatedTime instead of the event loop.
bool simulatedTimersOn();
bool setSimulatedTimer(WindowId window, std::uint32_t timerId, std::uint32_t elapseMs, bool oneShot);
bool killSimulatedTimer(WindowId window, std::uint32_t timerId);
void killSimulatedTimers(WindowId window);
bool simulatedTimerArmed(WindowId window, std::uint32_t timerId);

}  // namespace detail
}  // namespace plat
