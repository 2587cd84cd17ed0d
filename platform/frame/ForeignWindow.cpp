#include "platform/frame/ForeignWindow.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/ui/Window.h"

namespace plat {

namespace {

// Keeps the container as large as its host.
class FollowSize : public QObject {
 public:
  FollowSize(QWidget* host, QWidget* container) : QObject(container), host_(host), container_(container) {
    host->installEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == host_ && e->type() == QEvent::Resize && container_) container_->setGeometry(host_->rect());
    return false;
  }

 private:
  QPointer<QWidget> host_;
  QPointer<QWidget> container_;
};

}  // namespace

bool nativeWindowExists(std::uint64_t nativeId);
void moveToScreenRoot(std::uint64_t nativeId);
bool keyboardInside(std::uint64_t nativeId);
void giveKeyboardTo(QWidget* top);

// Qt makes a top-level's native window anew when the first GL-drawn child (a web page) joins
// it, and deletes the windows inside it along with the old one: the container kept a missing
// window, and the next move of a bar holding it ended the program. When the embedded window's
// surface is about to go without our asking, the container leaves the widget tree (taking the
// window with it) and comes back once the new native window stands.
struct ForeignWindow::Impl : QObject {
  QPointer<QWidget> container;
  QPointer<QWindow> window;
  QPointer<QWidget> host;
  QMetaObject::Connection hostEnd;
  std::uint64_t id = 0;
  bool letGo = false;     // our own release: the surface goes as asked
  bool hostGone = false;  // a widget says it is destroyed before its children go
  bool parked = false;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress && o->isWidgetType()) takeKeyboardBack(static_cast<QWidget*>(o));
    if (e->type() == QEvent::PlatformSurface && o == window && !letGo && !hostGone && !parked &&
        static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
      park();
    return false;
  }
  // The embedded program keeps the keyboard once it was clicked: the toolkit still takes our
  // window for the active one and gives it no input focus again. A press on any of our
  // widgets outside the embedded window takes the keyboard back to that widget's window.
  void takeKeyboardBack(QWidget* pressed) {
    if (!window || !container || parked || pressed == container || container->isAncestorOf(pressed)) return;
    if (!keyboardInside(id)) return;
    giveKeyboardTo(pressed->window());
  }
  void park() {
    if (!container) return;
    parked = true;
    container->hide();
    container->setParent(nullptr);
    QTimer::singleShot(0, this, [this] { comeBack(); });
  }
  // The parked container became a native top-level of its own with the window inside: the
  // window goes to the screen's root first, or deleting that container would destroy it.
  // Then it is embedded afresh, as embed() does.
  void comeBack() {
    parked = false;
    const std::uint64_t was = id;
    const QPointer<QWidget> into = host;
    const bool again = container && window && into && !hostGone && nativeWindowExists(was);
    if (again) moveToScreenRoot(was);
    forget();  // where not again, the other program's window went with the old one
    if (again) attach(into, was);
  }
  bool attach(QWidget* into, std::uint64_t nativeId) {
    QWindow* fw = QWindow::fromWinId(WId(nativeId));
    if (!fw) return false;
    QWidget* c = QWidget::createWindowContainer(fw, into);
    c->setGeometry(into->rect());
    new FollowSize(into, c);
    c->show();
    fw->show();
    container = c;
    window = fw;
    host = into;
    id = nativeId;
    hostGone = false;
    fw->installEventFilter(this);
    qApp->installEventFilter(this);
    hostEnd = QObject::connect(into, &QObject::destroyed, this, [this] { hostGone = true; });
    return true;
  }
  // Deletes the container and the wrapper; the window itself stays the other program's.
  void forget() {
    letGo = true;
    if (qApp) qApp->removeEventFilter(this);
    delete container.data();
    delete window.data();
    container = nullptr;
    window = nullptr;
    host = nullptr;
    QObject::disconnect(hostEnd);
    id = 0;
    letGo = false;
  }
};

ForeignWindow::ForeignWindow() : d_(std::make_unique<Impl>()) {}
ForeignWindow::~ForeignWindow() { release(); }

bool ForeignWindow::available(std::string* why) {
  if (qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) return true;
  if (why)
    *why = "embedding another program's window needs an X11 display (the platform is " +
           (qGuiApp ? QGuiApplication::platformName().toStdString() : std::string("none")) + ")";
  return false;
}

std::uint64_t ForeignWindow::nativeId(Window& w) {
  if (!available() || !w.widget()) return 0;
  return std::uint64_t(w.widget()->winId());
}

bool ForeignWindow::embed(std::uint64_t nativeId, Window& host, std::string* why) {
  if (!available(why)) return false;
  if (isEmbedded()) {
    if (why) *why = "a window is embedded already";
    return false;
  }
  if (!nativeId || !host.widget()) {
    if (why) *why = "no window to embed or no host";
    return false;
  }
  // Qt wraps any number as a foreign window; ask the X server whether there is one.
  if (!nativeWindowExists(nativeId)) {
    if (why) *why = "no window has that id";
    return false;
  }
  if (!d_->attach(host.widget(), nativeId)) {
    if (why) *why = "no window has that id";
    return false;
  }
  return true;
}

void ForeignWindow::release() {
  d_->letGo = true;
  if (d_->window) {
    d_->window->hide();
    d_->window->setParent(nullptr);  // back to the desktop's root, not destroyed
    d_->window->setFlags(Qt::Window);
    d_->window->show();
  }
  // A window made from a foreign id only wraps it; deleting the wrapper leaves the window.
  d_->forget();
}

bool ForeignWindow::isEmbedded() const { return d_->container && d_->window; }

void ForeignWindow::setShown(bool shown) {
  if (!isEmbedded()) return;
  d_->container->setVisible(shown);
  d_->window->setVisible(shown);
  if (shown && d_->host) d_->container->setGeometry(d_->host->rect());
}
std::uint64_t ForeignWindow::embeddedId() const { return isEmbedded() ? d_->id : 0; }

}  // namespace plat

// --- other programs' top-level windows on the display ---
#include "platform/ui/X11Property.h"

#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

using detail::x11Atom;
using detail::x11Property;

std::vector<xcb_window_t> foreignWindowList(const std::string& bytes) {
  std::vector<xcb_window_t> ids(bytes.size() / sizeof(xcb_window_t));
  if (!ids.empty()) std::memcpy(ids.data(), bytes.data(), ids.size() * sizeof(xcb_window_t));
  return ids;
}

}  // namespace

void moveToScreenRoot(std::uint64_t nativeId) {
  xcb_connection_t* c = ForeignWindow::available() ? detail::x11Connection() : nullptr;
  const xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
  if (!screen || nativeId == 0 || nativeId > 0xFFFFFFFFu) return;
  xcb_reparent_window(c, xcb_window_t(nativeId), screen->root, 0, 0);
  xcb_flush(c);
}

// Whether the X input focus lies in that window or one inside it.
bool keyboardInside(std::uint64_t nativeId) {
  xcb_connection_t* c = ForeignWindow::available() ? detail::x11Connection() : nullptr;
  if (!c || nativeId == 0 || nativeId > 0xFFFFFFFFu) return false;
  xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  xcb_window_t at = f ? f->focus : XCB_NONE;
  std::free(f);
  // Up the tree from the focus window to the root; a few levels at most.
  for (int depth = 0; at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && depth < 32; ++depth) {
    if (at == xcb_window_t(nativeId)) return true;
    xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
    const xcb_window_t parent = t && t->parent != t->root ? t->parent : XCB_NONE;
    std::free(t);
    at = parent;
  }
  return false;
}

void giveKeyboardTo(QWidget* top) {
  xcb_connection_t* c = ForeignWindow::available() ? detail::x11Connection() : nullptr;
  if (!c || !top || !top->isVisible() || !top->testAttribute(Qt::WA_WState_Created)) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(top->winId()), XCB_CURRENT_TIME);
  xcb_flush(c);
  if (QApplication::activeWindow() != top) top->activateWindow();
}

bool nativeWindowExists(std::uint64_t nativeId) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || nativeId == 0 || nativeId > 0xFFFFFFFFu) return false;
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(nativeId)), nullptr);
  const bool exists = a != nullptr;
  std::free(a);
  return exists;
}

std::vector<NativeTopWindow> nativeTopWindowsOf(std::int64_t pid) {
  std::vector<NativeTopWindow> titled, untitled;
  if (pid <= 0 || !ForeignWindow::available()) return titled;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return titled;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return titled;
  const xcb_atom_t pidAtom = x11Atom(c, "_NET_WM_PID");
  const xcb_atom_t nameAtom = x11Atom(c, "_NET_WM_NAME");
  const xcb_atom_t utf8 = x11Atom(c, "UTF8_STRING");
  // A window manager lists the clients it manages; without one they are the root's children.
  std::vector<xcb_window_t> candidates =
      foreignWindowList(x11Property(c, screen->root, x11Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW));
  if (candidates.empty()) {
    if (xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr)) {
      const xcb_window_t* kids = xcb_query_tree_children(t);
      candidates.assign(kids, kids + xcb_query_tree_children_length(t));
      std::free(t);
    }
  }
  for (xcb_window_t w : candidates) {
    const std::string pidBytes = x11Property(c, w, pidAtom, XCB_ATOM_CARDINAL);
    if (pidBytes.size() < 4) continue;
    std::uint32_t owner = 0;
    std::memcpy(&owner, pidBytes.data(), 4);
    if (std::int64_t(owner) != pid) continue;
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!shown) continue;
    NativeTopWindow found;
    found.id = w;
    found.title = x11Property(c, w, nameAtom, utf8);
    if (found.title.empty()) found.title = x11Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    (found.title.empty() ? untitled : titled).push_back(std::move(found));
  }
  titled.insert(titled.end(), untitled.begin(), untitled.end());
  return titled;
}

namespace {

// Raises the first titled shown top-level window of `pid`; its id, or 0 (with why).
xcb_window_t raiseTopWindow(std::int64_t pid, std::string* why) {
  if (!ForeignWindow::available()) {
    if (why)
      *why = "raising another program's window needs an X11 display (the platform is " +
             (qGuiApp ? QGuiApplication::platformName().toStdString() : std::string("none")) + ")";
    return 0;
  }
  const std::vector<NativeTopWindow> windows = nativeTopWindowsOf(pid);
  if (windows.empty() || windows.front().title.empty()) {
    if (why) *why = "the process shows no titled top-level window";
    return 0;
  }
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t w = xcb_window_t(windows.front().id);
  // Without a window manager the stacking request acts alone; with one, the active-window
  // message (source 2: a pager, which managers honour) raises and focuses it.
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = w;
  ev.type = x11Atom(c, "_NET_ACTIVE_WINDOW");
  ev.data.data32[0] = 2;
  ev.data.data32[1] = XCB_CURRENT_TIME;
  if (screen)
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
  xcb_flush(c);
  return w;
}

}  // namespace

bool raiseTopWindowOf(std::int64_t pid, std::string* why) {
  return raiseTopWindow(pid, why) != 0;
}

bool focusTopWindowOf(std::int64_t pid, std::string* why) {
  const xcb_window_t w = raiseTopWindow(pid, why);
  if (!w) return false;
  // Without a manager nobody answers the active-window request.
  if (!detail::windowManagerRuns()) {
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
    xcb_flush(c);
  }
  return true;
}

}  // namespace plat
