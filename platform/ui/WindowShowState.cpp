// Whether a top-level window is shown maximised or minimised, and maximising where no window
// manager would do it.
#include "platform/ui/WindowInternal.h"
#include "platform/ui/ActiveWindow.h"

#include <QApplication>

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVariant>

#include <cstring>

#include "platform/ui/X11Property.h"

namespace plat {

namespace {

// Where the program placed a window it maximised itself: the geometry to restore.
constexpr const char* kNormalGeometryProperty = "platNormalGeometry";

}  // namespace

bool Window::isZoomed() const {
  const QWidget* w = widget();
  // Maximised by the program itself (no window manager): the X server keeps no such state, and
  // Qt forgets what it was told once the window is mapped.
  return w && w->isWindow() &&
         ((w->windowState() & Qt::WindowMaximized) || w->property(kNormalGeometryProperty).isValid());
}

bool Window::isIconic() const {
  const QWidget* w = widget();
  return w && w->isWindow() && (w->windowState() & Qt::WindowMinimized);
}

WindowId activeWindow() {
  Window* w = detail::windowAt(QApplication::activeWindow());
  return w ? w->id() : 0;
}

bool menuPopupOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

bool menuBarHasKeyboard() {
  return !QApplication::activePopupWidget() && qobject_cast<QMenuBar*>(QApplication::focusWidget()) != nullptr;
}

namespace detail {

bool windowManagerRuns() {
  xcb_connection_t* c = x11Connection();
  if (!c) return true;  // not X: the platform itself places maximised windows (offscreen does)
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t check = x11Atom(c, "_NET_SUPPORTING_WM_CHECK");
  if (!screen || check == XCB_ATOM_NONE) return false;
  // The manager names a window of its own on the root and again on that window; a stale name
  // left by a manager that ended does not count.
  const std::string named = x11Property(c, screen->root, check, XCB_ATOM_WINDOW);
  if (named.size() < sizeof(xcb_window_t)) return false;
  xcb_window_t own = 0;
  std::memcpy(&own, named.data(), sizeof own);
  const std::string again = x11Property(c, own, check, XCB_ATOM_WINDOW);
  return again.size() >= sizeof(xcb_window_t) && std::memcmp(again.data(), &own, sizeof own) == 0;
}

bool showTopLevelState(QWidget* w, int cmd, std::uint32_t style) {
  if (!w || !w->isWindow()) return false;
  // A pop-up without a caption maximised covers the whole screen, as on the original platform
  // (the full-screen main window): a window manager is asked for full screen, which a plain
  // maximise would leave again.
  const bool wholeScreen = (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
  const bool manager = windowManagerRuns();
  if (manager) {
    if (cmd != SW_SHOWMAXIMIZED || !wholeScreen) return false;
    w->showFullScreen();
    return true;
  }
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED) {
    // A bare X server has no icons: a window it iconified could never be brought back, so the
    // window stays as it is (one still hidden is shown).
    if (w->isHidden()) w->show();
    return true;
  }
  const QVariant normal = w->property(kNormalGeometryProperty);
  if (cmd == SW_SHOWMAXIMIZED) {
    // A bare X server keeps the geometry: the window takes the work area of its screen, and
    // the geometry it had comes back on restore.
    if (!normal.isValid()) w->setProperty(kNormalGeometryProperty, w->normalGeometry().isValid()
                                                                       ? w->normalGeometry()
                                                                       : w->geometry());
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    if (screen) w->setGeometry(wholeScreen ? screen->geometry() : screen->availableGeometry());
    w->show();
    return true;
  }
  if ((cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) && (normal.isValid() || (w->windowState() & Qt::WindowMaximized))) {
    w->setProperty(kNormalGeometryProperty, QVariant());
    w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    if (normal.isValid()) w->setGeometry(normal.toRect());
    w->show();
    return true;
  }
  return false;
}

}  // namespace detail

}  // namespace plat
