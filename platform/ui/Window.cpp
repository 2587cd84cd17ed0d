// Windows: creation and destruction, geometry, state, painting into the back buffer, timers.
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/base/Time.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Region.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/ClientStrip.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/Input.h"
#include "platform/ui/ShownChanges.h"
#include "platform/ui/WindowInternal.h"
#include "platform/ui/X11Property.h"

namespace plat {

namespace {

// Paints, captions set and windows shown or hidden (shownChanges()).
std::uint64_t g_shownChanges = 0;

// The modality a window takes once it hides (see Window::restoreModality).
const char* const kModalityAfterHide = "plat.modalityAfterHide";
// Set on a top level that asked the window system for the activation, until it has it.
const char* const kActivationAsked = "plat.activationAsked";

// Only the UI thread touches these.
WindowId g_capture = 0;
WindowId g_lastKilledFocus = 0;
// The window last given the focus while the window system had yet to activate its top level
// (on X the activation is a round trip through the server), and since when: until then the
// keys typed are meant for it, as on the desktop, where the focus moves at once.
WindowId g_pendingFocus = 0;
std::uint64_t g_pendingSince = 0;
constexpr std::uint64_t kPendingFocusMs = 2000;  // an activation refused is not waited for longer
// The top level that last took the activation, until another takes it: a window whose native
// window the toolkit makes anew loses it to no one else.
WindowId g_activeTop = 0;

// The widget behind a plain window: hands every event to its window.
class WindowWidget : public QWidget {
 public:
  WindowWidget(WindowPrivate* d, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), d_(d) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
  }
  ~WindowWidget() override {
    if (d_) d_->widgetGone();
  }
  void detach() { d_ = nullptr; }
  bool runDefault(QEvent* e) {
    inDefault_ = true;
    bool r = QWidget::event(e);
    inDefault_ = false;
    return r;
  }

 protected:
  bool event(QEvent* e) override {
    if (!d_ || inDefault_) return QWidget::event(e);
    if (e->type() == QEvent::Paint) return QWidget::event(e);
    if (d_->route(e)) return true;
    return QWidget::event(e);
  }
  void paintEvent(QPaintEvent* e) override {
    if (d_) d_->paint(e->region());
  }

 private:
  WindowPrivate* d_;
  bool inDefault_ = false;
};

// Routes a wrapped Qt control's events through its window's handlers.
class NativeFilter : public QObject {
 public:
  NativeFilter(WindowPrivate* d, QObject* parent) : QObject(parent), d_(d) {}
  ~NativeFilter() override {
    if (d_) d_->widgetGone();
  }
  void detach() { d_ = nullptr; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (!d_ || obj != d_->widget.data()) return false;
    return d_->route(e);
  }

 private:
  WindowPrivate* d_;
};

// Counts a window's handlers on the stack; the window may be deleted inside them.
struct DepthGuard {
  DepthGuard(int& d, std::shared_ptr<std::atomic<bool>> a) : depth(d), alive(std::move(a)) { ++depth; }
  ~DepthGuard() {
    if (*alive) --depth;
  }
  int& depth;
  std::shared_ptr<std::atomic<bool>> alive;
};

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
Rect fromQRect(const QRect& r) { return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

int nonClientWidth(std::uint32_t style, std::uint32_t exStyle) {
  if (!(style & WS_CHILD)) return 0;  // top-level frames belong to the window manager
  int n = 0;
  if (style & WS_BORDER) n += 1;
  if (exStyle & WS_EX_CLIENTEDGE) n += 2;
  if (exStyle & WS_EX_STATICEDGE) n += 1;
  return n;
}

bool onOffscreenPlatform() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

namespace {

// A window that can take the activation back.
bool canTakeActivation(const QWidget* top, const QWidget* leaving) {
  if (!top || top == leaving || !top->isWindow() || !top->isVisible() || !top->isEnabled()) return false;
  const Qt::WindowType kind = top->windowType();
  return (kind == Qt::Window || kind == Qt::Dialog) && !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// A child that holds the focus of its window, itself or within, gives it to its parent as it
// hides or goes, as on the desktop. Qt would hand it on along the tab chain, to a control of
// another page; and a window inactive meanwhile would, once active again, focus such a control.
void focusParentOfHidden(QWidget* w) {
  QWidget* f = w->window()->focusWidget();
  if (!f || (f != w && !w->isAncestorOf(f))) return;
  QWidget* p = w->parentWidget();
  if (p && !p->isHidden()) p->setFocus(Qt::OtherFocusReason);
}

// Hides a top-level window; when it held the activation, its owner takes it back, as on the
// desktop, or with no owner the program's largest window (the one the desktop would find next
// below it). With no window manager nothing else would: the keyboard would be left with no window.
void hideGivingBackActivation(QWidget* w, WindowId owner) {
  const bool active = w->isWindow() && QApplication::activeWindow() == w;
  // Asked for the activation the window system has yet to give (a progress window shown and done
  // at once under load), it would give the keyboard to the window once gone: no window of the
  // program would have it. The window active meanwhile asks for it again.
  const bool coming = w->isWindow() && !active && w->property(kActivationAsked).toBool();
  w->setProperty(kActivationAsked, QVariant());
  if (!w->isWindow()) focusParentOfHidden(w);
  w->hide();
  if (const QVariant modality = w->property(kModalityAfterHide); modality.isValid()) {
    w->setProperty(kModalityAfterHide, QVariant());
    w->setWindowModality(Qt::WindowModality(modality.toInt()));
  }
  if (onOffscreenPlatform() || !(active || coming)) return;
  // The toolkit may still name the window gone the active one until the window system says more.
  QWidget* still = QApplication::activeWindow();
  // The window handed the activation is marked as asked for it until the window system gives it:
  // hidden before that (a box and then the dialog that asked it both closing), it hands it on.
  // One the toolkit already names active gets no activation to clear the mark.
  const auto hand = [](QWidget* to) {
    to->activateWindow();
    if (to != QApplication::activeWindow()) to->setProperty(kActivationAsked, true);
  };
  if (coming && canTakeActivation(still, w)) {
    hand(still);
    return;
  }
  if (still && still != w) return;
  Window* o = owner ? Window::fromId(owner) : nullptr;
  QWidget* next = o && o->widget() ? o->widget()->window() : nullptr;
  if (!canTakeActivation(next, w)) {
    next = nullptr;
    int area = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      const int a = top->width() * top->height();
      if (canTakeActivation(top, w) && a > area) {
        next = top;
        area = a;
      }
    }
  }
  if (next) hand(next);
}

}  // namespace

}  // namespace

// ---------------------------------------------------------------------------------------------
// registry and lookups

namespace detail {

Registry& registry() {
  static Registry* r = new Registry;  // outlives static destruction order games
  return *r;
}

Window* windowOfWidget(const QWidget* w) {
  if (!w) return nullptr;
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  const auto known = reg.byWidget.find(w);
  if (known == reg.byWidget.end()) return nullptr;
  const auto it = reg.windows.find(known->second);
  // A window whose widget went (its parent widget took it along) is not that of a widget made
  // since at the same address.
  return it != reg.windows.end() && it->second->widget.data() == w ? it->second->q : nullptr;
}

Window* windowAt(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (Window* win = windowOfWidget(w)) return win;
  }
  return nullptr;
}

QWidget* widgetOf(WindowId id) {
  Window* w = Window::fromId(id);
  return w ? w->widget() : nullptr;
}

}  // namespace detail

bool isWindow(WindowId id) {
  if (!id) return false;
  auto& reg = detail::registry();
  std::lock_guard lock(reg.mutex);
  return reg.windows.count(id) != 0;
}

Window* Window::fromId(WindowId id) {
  if (!id) return nullptr;
  auto& reg = detail::registry();
  std::lock_guard lock(reg.mutex);
  auto it = reg.windows.find(id);
  return it == reg.windows.end() ? nullptr : it->second->q;
}

// ---------------------------------------------------------------------------------------------
// life

Window::Window() : d_(std::make_unique<WindowPrivate>(this)) {}

Window::~Window() {
  destroy();
  d_->alive->store(false);
}

bool Window::createChild(Window& parent, const Rect& rect, std::uint32_t controlId, std::uint32_t style,
                         std::uint32_t exStyle) {
  CreateParams p;
  p.parent = &parent;
  p.rect = rect;
  p.id = controlId;
  p.style = style | WS_CHILD;
  p.exStyle = exStyle;
  return create(p);
}

bool Window::createPopup(WindowId owner, const Rect& screenRect, std::uint32_t style, std::uint32_t exStyle,
                         const std::string& text) {
  CreateParams p;
  p.owner = owner;
  p.rect = screenRect;
  p.style = (style & ~WS_CHILD) | WS_POPUP;
  p.exStyle = exStyle;
  p.text = text;
  return create(p);
}

bool Window::create(const CreateParams& params) { return createWithWidget(params, nullptr); }

bool Window::createWithWidget(const CreateParams& params, QWidget* native) {
  if (exists() || !qApp) {
    delete native;
    return false;
  }
  const bool child = (params.style & WS_CHILD) != 0;
  if (child && (!params.parent || !params.parent->exists())) {
    delete native;
    return false;
  }
  WindowPrivate& d = *d_;
  d.className = params.className;
  d.text = params.text;
  d.style = params.style & ~WS_VISIBLE;
  d.exStyle = params.exStyle;
  d.controlId = params.id;
  d.parent = child ? params.parent : nullptr;
  d.owner = child ? 0 : params.owner;
  d.nc = nonClientWidth(d.style, d.exStyle);
  d.lastSize = {-1, -1};
  d.lastPos = {-0x7FFFFFFF, -0x7FFFFFFF};
  d.destroying = false;

  QWidget* parentWidget = nullptr;
  if (child) {
    parentWidget = params.parent->widget();
  } else if (QWidget* ow = detail::widgetOf(params.owner)) {
    parentWidget = ow->window();
  }
  Qt::WindowFlags flags = child ? Qt::Widget : Qt::Window;
  if (native) {
    d.nativeWidget = true;
    native->setParent(parentWidget, child ? native->windowFlags() & ~Qt::Window : (native->windowFlags() | Qt::Window));
    d.widget = native;
    auto* f = new NativeFilter(&d, native);
    d.filter = f;
    native->installEventFilter(f);
  } else {
    d.nativeWidget = false;
    d.widget = new WindowWidget(&d, parentWidget, flags);
  }
  QWidget* w = d.widget;
  w->hide();
  if (!child) {
    d.applyTopLevelFlags();
    if (!d.text.empty()) w->setWindowTitle(QString::fromStdString(d.text));
  }

  {
    auto& reg = detail::registry();
    std::lock_guard lock(reg.mutex);
    d.id = reg.next++;
    if (reg.next == 0) reg.next = 0x10000;
    reg.windows[d.id] = &d;
    if (!d.parent) reg.topLevels.insert(d.id);
    reg.byWidget[w] = d.id;
    d.registeredWidget = w;
  }
  d.mailbox = detail::makeMailbox(&d);
  if (child) params.parent->d_->children.push_back(this);

  // The rectangle: parent client coordinates for a child, the screen for a top-level window.
  Rect r = params.rect;
  if (child) {
    const QPoint origin = params.parent->d_->clientOrigin();
    w->setGeometry(r.left + origin.x(), r.top + origin.y(), std::max(0, r.width()), std::max(0, r.height()));
  } else {
    // The rectangle holds the frame the window system will draw round it.
    const QMargins m = detail::frameMargins(w);
    w->setGeometry(r.left + m.left(), r.top + m.top(), std::max(0, r.width() - m.left() - m.right()),
                   std::max(0, r.height() - m.top() - m.bottom()));
  }
  if (d.style & WS_DISABLED) w->setEnabled(false);
  if (d.style & WS_TABSTOP && !d.nativeWidget) w->setFocusPolicy(Qt::TabFocus);

  auto alive = d.alive;
  if (onCreate() == -1) {
    if (*alive) destroy();
    return false;
  }
  if (!*alive || !exists()) return false;
  d.syncGeometry();
  if (!*alive || !exists()) return false;
  if (d.exStyle & WS_EX_CONTEXTHELP) d.syncContextHelp();
  if (params.style & WS_VISIBLE) show(child ? SW_SHOW : ((params.exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW));
  return exists();
}

void Window::destroy() {
  WindowPrivate& d = *d_;
  if (!d.id || d.destroying) return;
  d.destroying = true;
  auto alive = d.alive;
  const WindowId me = d.id;

  // Owned top-level windows go first.
  std::vector<WindowId> owned;
  {
    auto& reg = detail::registry();
    std::lock_guard lock(reg.mutex);
    for (auto& [id, wp] : reg.windows)
      if (wp->owner == me && !wp->destroying) owned.push_back(id);
  }
  std::sort(owned.begin(), owned.end());
  for (WindowId o : owned)
    if (Window* w = Window::fromId(o)) w->destroy();

  if (g_capture == me) releaseCapture();
  onDestroy();
  if (!*alive) return;
  // Then the children, last created first.
  while (!d.children.empty()) {
    Window* c = d.children.back();
    c->destroy();
    if (!d.children.empty() && d.children.back() == c) d.children.pop_back();
  }
  for (auto& [tid, t] : d.timers) {
    t->stop();
    t->deleteLater();
  }
  d.timers.clear();
  d.timerProcs.clear();
  detail::killSimulatedTimers(d.id);
  if (d.published) detail::ipcWindowChanged(me, true);
  d.published = false;
  {
    auto& reg = detail::registry();
    std::lock_guard lock(reg.mutex);
    reg.windows.erase(me);
    reg.topLevels.erase(me);
    if (const auto it = reg.byWidget.find(d.registeredWidget); it != reg.byWidget.end() && it->second == me)
      reg.byWidget.erase(it);
    d.registeredWidget = nullptr;
  }
  if (d.parent) {
    auto& sib = d.parent->d_->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  detail::dropMailbox(d.mailbox, d.eventDepth > 0);
  d.mailbox = nullptr;
  if (QWidget* w = d.widget.data()) {
    if (d.nativeWidget) {
      if (auto* f = static_cast<NativeFilter*>(d.filter)) f->detach();
    } else {
      static_cast<WindowWidget*>(w)->detach();
    }
    hideGivingBackActivation(w, d.owner);
    // Deleting a widget inside its own event handler would pull the floor from under Qt.
    if (d.eventDepth > 0) {
      w->deleteLater();
    } else {
      delete w;
    }
  }
  d.widget = nullptr;
  d.filter = nullptr;
  d.buffer = QImage();
  d.invalid = QRegion();
  d.parent = nullptr;
  d.id = 0;
  d.destroying = false;
  detail::captureChanged();
  onNcDestroy();
}

void WindowPrivate::widgetGone() {
  // Someone else deletes the widget (a Qt parent that is not ours): the window goes with it.
  if (!id || destroying) return;
  if (nativeWidget) {
    if (auto* f = static_cast<NativeFilter*>(filter)) f->detach();
  } else if (auto* w = static_cast<WindowWidget*>(widget.data())) {
    w->detach();
  }
  widget = nullptr;
  q->destroy();
}

bool Window::exists() const { return d_->id != 0; }
WindowId Window::id() const { return d_->id; }
QWidget* Window::widget() const { return d_->widget.data(); }

void Window::onClose() { destroy(); }

// ---------------------------------------------------------------------------------------------
// relations, styles, text

Window* Window::parent() const { return d_->parent; }

LParam Window::onMessage(MsgId msg, WParam w, LParam l) {
  if ((msg != WM_HSCROLL && msg != WM_VSCROLL) || l == 0) return 0;
  Window* child = fromId(WindowId(l));
  if (!child || child->parent() != this) return 0;
  LParam answer = 0;
  return child->onParentReflect(msg, w, l, &answer) ? answer : 0;
}

bool Window::setParent(Window& newParent) {
  if (!exists() || !isChild() || !newParent.exists() || &newParent == this) return false;
  for (Window* p = &newParent; p; p = p->d_->parent)
    if (p == this) return false;  // not under its own child
  Rect r = rectInParent();
  bool shown = !d_->widget->isHidden();
  auto& sib = d_->parent->d_->children;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  d_->parent = &newParent;
  newParent.d_->children.push_back(this);
  d_->widget->setParent(newParent.widget());
  const QPoint origin = newParent.d_->clientOrigin();
  d_->widget->setGeometry(r.left + origin.x(), r.top + origin.y(), r.width(), r.height());
  if (shown) d_->widget->show();
  return true;
}
WindowId Window::owner() const { return d_->owner; }

Window* Window::topLevel() {
  Window* w = this;
  while (w->d_->parent) w = w->d_->parent;
  return w;
}

std::vector<Window*> Window::children() const { return d_->children; }

Window* Window::childById(std::uint32_t controlId) const {
  for (Window* c : d_->children)
    if (c->d_->controlId == controlId) return c;
  return nullptr;
}

std::uint32_t Window::controlId() const { return d_->controlId; }
void Window::setControlId(std::uint32_t id) { d_->controlId = id; }

Window* Window::childFromPoint(Point client) {
  if (!exists() || !clientRect().contains(client)) return nullptr;
  // Later siblings lie above earlier ones unless restacked; ask Qt, which knows the order.
  QWidget* w = d_->widget;
  QWidget* hit = w->childAt(QPoint(client.x, client.y) + d_->clientOrigin());
  if (!hit) return this;
  Window* win = detail::windowAt(hit);
  return win ? win : this;
}

const std::string& Window::className() const { return d_->className; }

std::uint32_t Window::style() const {
  std::uint32_t s = d_->style;
  if (d_->widget && !d_->widget->isHidden()) s |= WS_VISIBLE;
  if (d_->widget && !d_->widget->isEnabled()) s |= WS_DISABLED;
  return s;
}
std::uint32_t Window::exStyle() const { return d_->exStyle; }

void Window::modifyStyle(std::uint32_t remove, std::uint32_t add) {
  if (!exists()) return;
  std::uint32_t before = style();
  std::uint32_t after = (before & ~remove) | add;
  d_->style = after & ~(WS_VISIBLE | WS_DISABLED);
  if ((before ^ after) & WS_DISABLED) enable(!(after & WS_DISABLED));
  if ((before ^ after) & WS_VISIBLE) show((after & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  if ((before ^ after) & (WS_BORDER | WS_CAPTION)) {
    d_->applyNonClient();
    if (!isChild()) d_->applyTopLevelFlags();
  }
  if ((before ^ after) & (WS_VSCROLL | WS_HSCROLL)) d_->syncGeometry();  // the bars take or give back client area
}

void Window::modifyExStyle(std::uint32_t remove, std::uint32_t add) {
  if (!exists()) return;
  std::uint32_t before = d_->exStyle;
  d_->exStyle = (before & ~remove) | add;
  if ((before ^ d_->exStyle) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) d_->applyNonClient();
  if (!isChild() && ((before ^ d_->exStyle) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE)))
    d_->applyTopLevelFlags();
  if ((before ^ d_->exStyle) & WS_EX_CONTEXTHELP) d_->syncContextHelp();
}

void setClientStrip(Window& window, int height) {
  WindowPrivate& d = *WindowPrivate::of(window);
  height = std::max(0, height);
  const int delta = height - d.clientTop;
  if (delta == 0) return;
  d.clientTop = height;
  for (Window* child : d.children)
    if (QWidget* w = child->widget()) w->move(w->pos() + QPoint(0, delta));
  d.fitBuffer();
  d.invalid = QRegion(0, 0, d.buffer.width(), d.buffer.height());
  d.eraseNeeded = true;
  d.layoutScrollBars();
  if (d.widget) d.widget->update();
  d.syncGeometry();
}

int clientStrip(const Window& window) { return WindowPrivate::of(window)->clientTop; }

std::vector<WindowId> topLevelWindows() {
  std::vector<WindowId> ids;
  {
    detail::Registry& reg = detail::registry();
    std::lock_guard lock(reg.mutex);
    ids.assign(reg.topLevels.begin(), reg.topLevels.end());
  }
  return ids;
}

namespace {

// The top-level widgets shown, found through their windows: the toolkit's own list of them goes
// through every widget of the program.
std::vector<QWidget*> shownTopLevelWidgets() {
  std::vector<QWidget*> tops;
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window->isVisible())
      if (QWidget* top = QWidget::find(window->winId()); top && top->isWindow() && top->isVisible())
        tops.push_back(top);
  return tops;
}

}  // namespace

std::vector<MenuEntry> menuEntriesOnScreen() {
  std::vector<MenuEntry> bars, items;
  // The labels are the same from one look to the next (a picture of the program looks every
  // few milliseconds): each is made plain once.
  static QHash<QString, std::string> plainLabels;
  const auto plain = [](const QString& label) -> std::string {
    if (const auto known = plainLabels.constFind(label); known != plainLabels.constEnd()) return *known;
    if (plainLabels.size() > 4096) plainLabels.clear();
    // The label alone, without the room the pop-up leaves before its shortcut.
    QString text = label.section(QLatin1Char('\t'), 0, 0);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return *plainLabels.insert(label, text.toStdString());
  };
  for (QWidget* top : shownTopLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      // A menu moves to the screen as a whole: its origin is looked up once.
      const QPoint origin = menu->mapToGlobal(QPoint(0, 0));
      for (QAction* action : menu->actions()) {
        const QRect r = menu->actionGeometry(action);
        if (action->isSeparator() || !action->isVisible() || r.isEmpty()) continue;
        const QPoint at = origin + r.center();
        const QString text = action->text().isEmpty() ? action->property(kMenuEntryTextProperty).toString()
                                                      : action->text();
        items.push_back(MenuEntry{false, plain(text), Point{at.x(), at.y()}, action->isEnabled(), action->menu() != nullptr,
                                  action->isCheckable() && action->isChecked()});
      }
      continue;
    }
    // A frame's or a dialog's bar is a child of its window itself: the tree under it is large.
    for (QMenuBar* bar : top->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly)) {
      if (!bar->isVisible()) continue;
      const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
      for (QAction* action : bar->actions()) {
        const QRect r = bar->actionGeometry(action);
        if (action->isSeparator() || !action->isVisible() || r.isEmpty()) continue;
        const QPoint at = origin + r.center();
        bars.push_back(MenuEntry{true, plain(action->text()), Point{at.x(), at.y()}});
      }
    }
  }
  bars.insert(bars.end(), items.begin(), items.end());
  return bars;
}

std::vector<std::string> toolkitDialogsOnScreen() {
  std::vector<std::string> titles;
  for (QWidget* top : shownTopLevelWidgets())
    if (qobject_cast<QDialog*>(top) && !detail::windowOfWidget(top))
      titles.push_back(top->windowTitle().toStdString());
  return titles;
}

void WindowPrivate::applyNonClient() {
  int n = nonClientWidth(style, exStyle);
  if (n == nc) return;
  // Keep the window rectangle; the client area shrinks or grows.
  nc = n;
  fitBuffer();
  invalid = QRegion(0, 0, buffer.width(), buffer.height());
  eraseNeeded = true;
  if (widget) widget->update();
  syncGeometry();
}

void WindowPrivate::applyTopLevelFlags() {
  QWidget* w = widget;
  if (!w || (style & WS_CHILD)) return;
  Qt::WindowFlags f = Qt::Window;
  if (exStyle & WS_EX_TOOLWINDOW) f = Qt::Tool;
  if ((style & WS_CAPTION) != WS_CAPTION) f |= Qt::FramelessWindowHint;
  if (exStyle & WS_EX_TOPMOST) f |= Qt::WindowStaysOnTopHint;
  if (exStyle & WS_EX_NOACTIVATE) {
    // A pop-up that never takes the focus (tips, drag feedback): a tool-tip window to the
    // window system, which neither activates nor decorates it.
    if ((style & WS_CAPTION) != WS_CAPTION) f = Qt::ToolTip;
    f |= Qt::WindowDoesNotAcceptFocus;
  }
  w->setAttribute(Qt::WA_ShowWithoutActivating, (exStyle & WS_EX_NOACTIVATE) != 0);
  if (nativeWidget) f |= (w->windowFlags() & ~Qt::WindowType_Mask & ~Qt::WindowStaysOnTopHint &
                          ~Qt::FramelessWindowHint & ~Qt::WindowDoesNotAcceptFocus);
  if (w->windowFlags() == f) return;
  bool shown = !w->isHidden();
  // A window of the same kind takes its new hints in place: setting the flags through the widget
  // unmaps it and makes its native window anew, and with no window manager nothing gives the
  // keyboard to the new one (on the desktop a change of style never touched the activation).
  // For the same reason a bare X server never sees the stays-on-top hint: nothing there keeps a
  // window above the others, and a changed hint has the toolkit make the native window anew at
  // its next show (the boss key), which the program then may never take as active.
  QWindow* handle = w->windowHandle();
  if (handle && (f & Qt::WindowType_Mask) == (w->windowFlags() & Qt::WindowType_Mask)) {
    w->overrideWindowFlags(f);
    Qt::WindowFlags native = f;
    if (!detail::windowManagerRuns())
      native = (f & ~Qt::WindowStaysOnTopHint) | (handle->flags() & Qt::WindowStaysOnTopHint);
    handle->setFlags(native);
    return;
  }
  const bool wasActive = shown && QApplication::activeWindow() == w;
  QRect g = w->geometry();
  w->setWindowFlags(f);  // hides the window
  w->setGeometry(g);
  if (shown) w->show();
  if (wasActive && !(f & Qt::WindowDoesNotAcceptFocus)) {
    w->activateWindow();
    if (onOffscreenPlatform()) QApplication::setActiveWindow(w);
  }
}

void Window::setText(const std::string& text) {
  if (d_->text != text) {
    ++g_shownChanges;
    ++d_->shownChanges;
  }
  d_->text = text;
  if (!exists()) return;
  if (!isChild()) d_->widget->setWindowTitle(QString::fromStdString(text));
  if (d_->published) detail::ipcWindowChanged(d_->id, false);
}

std::string Window::text() const { return d_->text; }

void Window::setIcon(const Icon& icon, bool big) {
  (big ? d_->bigIcon : d_->smallIcon) = std::make_unique<Icon>(icon);
  if (!exists() || isChild()) return;
  QIcon qicon;
  for (const Icon* i : {d_->bigIcon.get(), d_->smallIcon.get()})
    if (i && !i->isNull() && i->image().bitmap().image()) qicon.addPixmap(QPixmap::fromImage(*i->image().bitmap().image()));
  d_->widget->setWindowIcon(qicon);
}

const Icon* Window::icon(bool big) const { return big ? d_->bigIcon.get() : d_->smallIcon.get(); }

// ---------------------------------------------------------------------------------------------
// geometry

namespace {

bool decoratedWindow(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return !(w->windowFlags() & Qt::FramelessWindowHint) && type != Qt::ToolTip && type != Qt::Popup &&
         type != Qt::SplashScreen;
}

QMargins ownFrame(const QWidget* w) {
  const QRect fg = w->frameGeometry(), g = w->geometry();
  return QMargins(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(), fg.bottom() - g.bottom());
}

std::optional<QMargins>& assumedFrame() {
  static std::optional<QMargins> frame;
  return frame;
}

// The top-level's rectangle with its frame.
QRect outerRect(const QWidget* w) { return w->geometry().marginsAdded(detail::frameMargins(w)); }

}  // namespace

namespace detail {

QMargins frameMargins(const QWidget* w) {
  const QMargins own = ownFrame(w);
  // Before a window is first shown the window system has drawn no frame round it: it gets the
  // one its shown neighbours have (a tool window's first, the caption may be lower).
  if (!own.isNull() || w->isVisible() || !decoratedWindow(w)) return own;
  QMargins other;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top == w || !top->isVisible() || !decoratedWindow(top)) continue;
    const QMargins m = ownFrame(top);
    if (m.isNull()) continue;
    if ((top->windowType() == Qt::Tool) == (w->windowType() == Qt::Tool)) return m;
    if (other.isNull()) other = m;
  }
  if (other.isNull() && assumedFrame()) return *assumedFrame();
  return other;
}

void setAssumedFrame(const QMargins& m) {
  if (m.isNull()) assumedFrame().reset();
  else assumedFrame() = m;
}

}  // namespace detail

Rect Window::windowRect() const {
  QWidget* w = d_->widget;
  if (!w) return {};
  if (w->isWindow()) return fromQRect(outerRect(w));
  QPoint g = w->mapToGlobal(QPoint(0, 0));
  return Rect{g.x(), g.y(), g.x() + w->width(), g.y() + w->height()};
}

Rect Window::clientRect() const {
  QWidget* w = d_->widget;
  if (!w) return {};
  const Size bars = d_->scrollBarExtent();
  return Rect{0, 0, std::max(0, w->width() - 2 * d_->nc - bars.cx),
              std::max(0, w->height() - 2 * d_->nc - d_->clientTop - bars.cy)};
}

Rect Window::rectInParent() const {
  QWidget* w = d_->widget;
  if (!w) return {};
  if (w->isWindow()) return fromQRect(outerRect(w));
  const QPoint origin = d_->parent ? d_->parent->d_->clientOrigin() : QPoint();
  Rect r = fromQRect(w->geometry());
  r.offset(-origin.x(), -origin.y());
  return r;
}

Point Window::clientToScreen(Point p) const {
  QWidget* w = d_->widget;
  if (!w) return p;
  QPoint g = w->mapToGlobal(QPoint(p.x, p.y) + d_->clientOrigin());
  return {g.x(), g.y()};
}

Rect Window::clientToScreen(const Rect& r) const {
  Point a = clientToScreen(r.topLeft());
  return Rect{a.x, a.y, a.x + r.width(), a.y + r.height()};
}

Point Window::screenToClient(Point p) const {
  QWidget* w = d_->widget;
  if (!w) return p;
  QPoint l = w->mapFromGlobal(QPoint(p.x, p.y));
  const QPoint origin = d_->clientOrigin();
  return {l.x() - origin.x(), l.y() - origin.y()};
}

Rect Window::screenToClient(const Rect& r) const {
  Point a = screenToClient(r.topLeft());
  return Rect{a.x, a.y, a.x + r.width(), a.y + r.height()};
}

void Window::moveWindow(const Rect& r, bool repaint) {
  setWindowPos(HWND_TOP, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void Window::centreOnOwner() {
  const Window* owning = Window::fromId(owner());
  const Rect area = workArea();
  const Rect around = owning && owning->isVisible() && !owning->isIconic() ? owning->windowRect() : area;
  const Rect r = windowRect();
  const Rect at = centredWithin(around, r.width(), r.height(), area);
  setWindowPos(0, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool Window::setWindowPos(WindowId insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
  QWidget* w = d_->widget;
  if (!w) return false;
  auto alive = d_->alive;
  if (!(flags & SWP_NOZORDER)) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      if (!isChild()) modifyExStyle(insertAfter == HWND_TOPMOST ? 0 : WS_EX_TOPMOST,
                                    insertAfter == HWND_TOPMOST ? WS_EX_TOPMOST : 0);
      bringToTop();
    } else if (insertAfter == HWND_TOP) {
      bringToTop();
    } else if (insertAfter == HWND_BOTTOM) {
      if (!(w->isWindow() && onOffscreenPlatform())) w->lower();
    } else if (QWidget* other = detail::widgetOf(insertAfter)) {
      if (other != w && other->parentWidget() == w->parentWidget()) w->stackUnder(other);
    }
  }
  if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
    Rect cur = rectInParent();
    if (flags & SWP_NOMOVE) { x = cur.left; y = cur.top; }
    if (flags & SWP_NOSIZE) { cx = cur.width(); cy = cur.height(); }
    if (d_->maxTrack.cx > 0) cx = std::min(cx, d_->maxTrack.cx);
    if (d_->maxTrack.cy > 0) cy = std::min(cy, d_->maxTrack.cy);
    cx = std::max(d_->minTrack.cx, cx);
    cy = std::max(d_->minTrack.cy, cy);
    if (w->isWindow()) {
      const QMargins m = detail::frameMargins(w);
      const int extraW = m.left() + m.right(), extraH = m.top() + m.bottom();
      w->setGeometry(x + m.left(), y + m.top(), std::max(0, cx - extraW), std::max(0, cy - extraH));
    } else {
      const QPoint origin = d_->parent ? d_->parent->d_->clientOrigin() : QPoint();
      w->setGeometry(x + origin.x(), y + origin.y(), cx, cy);
    }
    d_->syncGeometry();
    if (!*alive || !exists()) return false;
  }
  if (flags & SWP_SHOWWINDOW) show((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) show(SW_HIDE);
  return true;
}

void Window::setMinTrackSize(int cx, int cy) {
  d_->minTrack = Size{std::max(0, cx), std::max(0, cy)};
  applyTrackSizes();
}

Size Window::minTrackSize() const { return d_->minTrack; }

void Window::setMaxTrackSize(int cx, int cy) {
  d_->maxTrack = Size{std::max(0, cx), std::max(0, cy)};
  applyTrackSizes();
}

// The user's resize goes by the widget's own least and largest sizes, which leave out the
// frame; a window outside them is brought inside at once (the least size wins).
void Window::applyTrackSizes() {
  QWidget* w = d_->widget;
  if (!w) return;
  int extraW = 0, extraH = 0;
  if (w->isWindow()) {
    const QMargins m = detail::frameMargins(w);
    extraW = m.left() + m.right();
    extraH = m.top() + m.bottom();
  }
  const Size least = d_->minTrack, most = d_->maxTrack;
  const int minW = std::max(0, least.cx - extraW), minH = std::max(0, least.cy - extraH);
  w->setMinimumSize(minW, minH);
  w->setMaximumSize(most.cx > 0 ? std::max(minW, most.cx - extraW) : QWIDGETSIZE_MAX,
                    most.cy > 0 ? std::max(minH, most.cy - extraH) : QWIDGETSIZE_MAX);
  const Rect r = windowRect();
  int cx = most.cx > 0 ? std::min(r.width(), most.cx) : r.width();
  int cy = most.cy > 0 ? std::min(r.height(), most.cy) : r.height();
  cx = std::max(cx, least.cx);
  cy = std::max(cy, least.cy);
  if (cx != r.width() || cy != r.height())
    setWindowPos(0, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Window::maxTrackSize() const { return d_->maxTrack; }

void WindowPrivate::syncGeometry() {
  QWidget* w = widget;
  if (!w || !id) return;
  layoutScrollBars();
  auto keep = alive;
  Rect c = q->clientRect();
  Size s{c.width(), c.height()};
  if (!(s == lastSize)) {
    lastSize = s;
    fitBuffer();
    std::uint32_t type = w->isMaximized() ? SIZE_MAXIMIZED : (w->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED);
    q->windowProc(WM_SIZE, type, makeLParam(s.cx, s.cy));
    if (!*keep || !id) return;
    releaseIfCovered();  // onSize has laid the children out
  }
  if (parent) of(*parent)->releaseIfCovered();
  // onMove gets the client area's origin (in the parent's client area, or on the screen).
  Point p;
  if (w->isWindow()) {
    QPoint g = w->geometry().topLeft();
    p = {g.x(), g.y()};
  } else {
    Rect r = q->rectInParent();
    p = {r.left + nc, r.top + nc};
  }
  if (!(p == lastPos)) {
    lastPos = p;
    q->windowProc(WM_MOVE, 0, makeLParam(p.x, p.y));
  }
}

// ---------------------------------------------------------------------------------------------
// state

namespace {

// Hands the activation that the offscreen platform gives a window shown without activation
// back to the window that had it, once, and goes.
class GiveBackActivation : public QObject {
 public:
  GiveBackActivation(QWidget* shown, QWidget* previous) : QObject(shown), previous_(previous) {
    shown->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::WindowActivate) return false;
    QPointer<QWidget> previous = previous_;
    QPointer<QWidget> shown = qobject_cast<QWidget*>(watched);
    QMetaObject::invokeMethod(
        qApp,
        [previous, shown] {
          if (shown && QApplication::activeWindow() == shown) QApplication::setActiveWindow(previous.data());
        },
        Qt::QueuedConnection);
    deleteLater();
    return false;
  }

 private:
  QPointer<QWidget> previous_;
};

}  // namespace

bool Window::show(int cmd) {
  QWidget* w = d_->widget;
  if (!w) return false;
  bool wasVisible = !w->isHidden();
  bool makeVisible = cmd != SW_HIDE;
  auto alive = d_->alive;
  if (wasVisible != makeVisible) {
    ++g_shownChanges;
    ++d_->shownChanges;
    windowProc(WM_SHOWWINDOW, makeVisible ? 1 : 0, 0);
    if (!*alive || !exists()) return wasVisible;
  }
  bool noActivate = cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || (d_->exStyle & WS_EX_NOACTIVATE) ||
                    cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE;
  if (!makeVisible) {
    if (g_capture == d_->id) releaseCapture();
    hideGivingBackActivation(w, d_->owner);
  } else if (w->isWindow()) {
    bool before = w->testAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
    // Qt closes every open pop-up menu when it shows a plain window. One shown without
    // activation (a notice that comes on its own) leaves the user's menu open, as on the
    // desktop: for the show Qt takes it for a tool window, which it only raises. Its native
    // window is made first, with its own kind.
    const Qt::WindowFlags flags = w->windowFlags();
    const bool keepMenus = noActivate && QApplication::activePopupWidget() && w->windowType() == Qt::Window;
    if (keepMenus) {
      w->winId();
      w->overrideWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Tool);
    }
    if (!detail::showTopLevelState(w, cmd, d_->style)) switch (cmd) {
      case SW_SHOWMAXIMIZED: w->showMaximized(); break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE: w->showMinimized(); break;
      case SW_RESTORE:
      case SW_SHOWNORMAL: w->showNormal(); break;
      default: w->show(); break;
    }
    if (keepMenus) w->overrideWindowFlags(flags);
    w->setAttribute(Qt::WA_ShowWithoutActivating, before || (d_->exStyle & WS_EX_NOACTIVATE));
    if (!noActivate) {
      const bool activating = QApplication::activeWindow() != w && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
      w->activateWindow();
      if (onOffscreenPlatform()) {
        QApplication::setActiveWindow(w);
      } else if (activating) {
        w->setProperty(kActivationAsked, true);
        // Keys typed from now on are the shown window's (a box's Enter right after it shows).
        g_pendingFocus = d_->id;
        g_pendingSince = tickCount();
      }
    } else if (onOffscreenPlatform() && !wasVisible) {
      // The offscreen platform activates every window it shows, later, from its queue: the
      // activation goes back to where it was, as on a display the window would never have taken it.
      new GiveBackActivation(w, QApplication::activeWindow());
    }
  } else {
    w->show();
  }
  if (*alive && exists()) d_->syncGeometry();
  return wasVisible;
}

bool Window::isVisible() const {
  for (const Window* w = this; w; w = w->d_->parent) {
    if (!w->d_->widget || w->d_->widget->isHidden()) return false;
  }
  return true;
}

bool Window::enable(bool on) {
  QWidget* w = d_->widget;
  if (!w) return false;
  bool wasDisabled = !w->isEnabled();
  if (wasDisabled == !on) return wasDisabled;
  w->setEnabled(on);
  if (!on && g_capture == d_->id) releaseCapture();
  windowProc(WM_ENABLE, on ? 1 : 0, 0);
  return wasDisabled;
}

bool Window::isEnabled() const { return d_->widget && d_->widget->isEnabled(); }

void Window::setFocusOnClickOnly() {
  if (d_->widget) d_->widget->setFocusPolicy(Qt::ClickFocus);
}

WindowId Window::setFocus() {
  WindowId before = focus();
  QWidget* w = d_->widget;
  if (!w) return before;
  QWidget* top = w->window();
  g_pendingFocus = 0;
  if (QApplication::activeWindow() != top && !(top->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
    top->activateWindow();
    if (onOffscreenPlatform()) {
      QApplication::setActiveWindow(top);
    } else if (top->isVisible()) {
      top->setProperty(kActivationAsked, true);
      g_pendingFocus = d_->id;
      g_pendingSince = tickCount();
    }
  }
  w->setFocus(Qt::OtherFocusReason);
  return before;
}

bool Window::handFocusTo(Window& to) {
  QWidget* w = d_->widget;
  QWidget* t = to.d_->widget;
  if (!w || !t || w->window() != t->window() || w->window()->focusWidget() != w) return false;
  // An inactive window only learns where its focus is when it is active again.
  if (QApplication::activeWindow() == w->window()) to.setFocus();
  else t->setFocus(Qt::OtherFocusReason);
  return true;
}

WindowId Window::focus() {
  if (g_pendingFocus) {
    Window* pending = fromId(g_pendingFocus);
    QWidget* pw = pending ? pending->widget() : nullptr;
    if (pw && pw->isVisible() && pw->window() != QApplication::activeWindow() &&
        tickCount() - g_pendingSince < kPendingFocusMs)
      return g_pendingFocus;
    g_pendingFocus = 0;
  }
  Window* w = detail::windowAt(QApplication::focusWidget());
  return w ? w->id() : 0;
}

void Window::restoreModality(int modality) {
  QWidget* w = d_->widget;
  if (!w) return;
  if (w->isVisible()) {
    w->setProperty(kModalityAfterHide, modality);
    return;
  }
  w->setProperty(kModalityAfterHide, QVariant());
  w->setWindowModality(Qt::WindowModality(modality));
}

WindowId Window::setCapture() {
  WindowId before = g_capture;
  QWidget* w = d_->widget;
  if (!w) return before;
  if (before == d_->id) return before;
  if (QWidget* old = detail::widgetOf(before); old && !onOffscreenPlatform()) old->releaseMouse();
  g_capture = d_->id;
  if (w->isVisible() && !onOffscreenPlatform()) w->grabMouse();
  if (Window* old = Window::fromId(before)) old->windowProc(WM_CAPTURECHANGED, 0, LParam(g_capture));
  detail::captureChanged();
  return before;
}

bool Window::releaseCapture() {
  WindowId before = g_capture;
  if (!before) return true;
  g_capture = 0;
  if (QWidget* old = detail::widgetOf(before); old && !onOffscreenPlatform()) old->releaseMouse();
  if (Window* old = Window::fromId(before)) old->windowProc(WM_CAPTURECHANGED, 0, 0);
  detail::captureChanged();
  return true;
}

WindowId Window::capture() {
  if (g_capture && !isWindow(g_capture)) g_capture = 0;
  return g_capture;
}

void Window::bringToTop() {
  QWidget* w = d_->widget;
  if (w && !(w->isWindow() && onOffscreenPlatform())) w->raise();
}

void Window::setBackgroundColor(Color c) { d_->background = c; }

// ---------------------------------------------------------------------------------------------
// painting

void WindowPrivate::ensureBuffer(bool asked) {
  if (!widget || activeDcs > 0) return;
  // A window hidden after it showed shows no pixels and keeps none; showing paints it whole.
  if (hiddenAfterShown && !widget->isVisible()) {
    buffer = QImage();
    return;
  }
  // Out of sight under another frame: no pixels until Qt asks for its paint as it comes up.
  if (outOfSight) {
    if (!asked) return;
    outOfSight = false;
  }
  Rect c = q->clientRect();
  int w = std::max(1, c.width()), h = std::max(1, c.height());
  if (buffer.width() == w && buffer.height() == h) return;
  QImage next(w, h, QImage::Format_RGB32);
  next.fill(Qt::white);
  if (!buffer.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, buffer);
  }
  buffer = std::move(next);
  // A new size paints everything again (the system's windows lay out in onSize and paint all).
  invalid = QRegion(0, 0, w, h);
  eraseNeeded = true;
}

void WindowPrivate::fitBuffer() {
  if (buffer.isNull() || activeDcs > 0) return;
  const Rect c = q->clientRect();
  if (buffer.width() == std::max(1, c.width()) && buffer.height() == std::max(1, c.height())) return;
  // A new size paints it whole, so nothing of the old pixels is kept; the buffer is made again
  // when Qt asks for a paint or something draws on it.
  buffer = QImage();
  invalid = QRegion();
}

bool WindowPrivate::clientCovered() const {
  if (!widget || !widget->isVisible()) return false;
  const Rect c = q->clientRect();
  QRegion open(QRect(clientOrigin(), QSize(c.width(), c.height())));
  if (open.isEmpty()) return false;
  // Qt paints no part of a widget that its shown opaque children cover; the same test here.
  for (QObject* o : widget->children()) {
    auto* child = qobject_cast<QWidget*>(o);
    if (!child || child->isWindow() || !child->isVisible() || !child->testAttribute(Qt::WA_OpaquePaintEvent))
      continue;
    if (!child->mask().isEmpty()) continue;  // a shaped child: not worth the region work
    open -= child->geometry();
    if (open.isEmpty()) return true;
  }
  return false;
}

void Window::releasePixels() {
  auto release = [](WindowPrivate& d) {
    if (d.activeDcs > 0 || d.buffer.isNull()) return;
    d.buffer = QImage();
    d.invalid = QRegion();
    d.outOfSight = true;
    d.q->onHidden();
  };
  if (!d_->widget) return;
  release(*d_);
  for (QWidget* w : d_->widget->findChildren<QWidget*>())
    if (Window* child = detail::windowOfWidget(w); child && !w->isWindow()) release(*child->d_);
}

bool WindowPrivate::releaseIfCovered() {
  if (activeDcs > 0 || !clientCovered()) return false;
  // Nothing of it shows, so it keeps no pixels (a screenful for each frame under the views);
  // whatever uncovers it has Qt ask for a paint, and a new buffer paints whole.
  buffer = QImage();
  invalid = QRegion();
  return true;
}

void WindowPrivate::runPaint() {
  if (!id || activeDcs > 0) return;
  ensureBuffer();
  if (invalid.isEmpty()) return;
  QRegion region = invalid.intersected(QRect(0, 0, buffer.width(), buffer.height()));
  invalid = QRegion();
  bool erase = eraseNeeded;
  eraseNeeded = false;
  if (region.isEmpty()) return;
  Region clip(region);
  auto keep = alive;
  ++activeDcs;
  if (erase) {
    Dc dc(buffer);
    dc.setSystemClip(&clip);
    q->onEraseBkgnd(dc);
  }
  if (*keep && id) {
    Dc dc(buffer);
    dc.setSystemClip(&clip);
    ++g_shownChanges;
    ++shownChanges;
    q->onPaint(dc);
  }
  if (*keep) --activeDcs;
}

std::uint64_t shownChanges() { return g_shownChanges; }

std::uint64_t shownChanges(const Window& window) { return WindowPrivate::of(window)->shownChanges; }

void WindowPrivate::paint(const QRegion& exposed) {
  if (!widget || !id) return;
  // Only the border may be asked for (the children cover the client area): it needs no pixels.
  const Rect c = q->clientRect();
  const bool clientShows = exposed.intersects(QRect(clientOrigin(), QSize(c.width(), c.height())));
  if (clientShows) {
    ensureBuffer(true);
    runPaint();
    if (!widget || !id) return;
  }
  QPainter p(widget);
  if (clientShows) p.drawImage(clientOrigin(), buffer);
  if (nc > 0) {
    QRect r(0, 0, widget->width(), widget->height());
    int inset = 0;
    if (style & WS_BORDER) {
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(0, 0, -1, -1));
      inset = 1;
    }
    // One sunken line round e: dark on the top and left, light on the bottom and right.
    auto sunken = [&p](const QRect& e, const QColor& dark, const QColor& light) {
      p.setPen(dark);
      p.drawLine(e.topLeft(), e.topRight());
      p.drawLine(e.topLeft(), e.bottomLeft());
      p.setPen(light);
      p.drawLine(e.bottomLeft(), e.bottomRight());
      p.drawLine(e.topRight(), e.bottomRight());
    };
    if (exStyle & WS_EX_CLIENTEDGE) {
      QRect e = r.adjusted(inset, inset, -inset - 1, -inset - 1);
      sunken(e, QColor(0xA0, 0xA0, 0xA0), Qt::white);
      sunken(e.adjusted(1, 1, -1, -1), QColor(0x69, 0x69, 0x69), QColor(0xE3, 0xE3, 0xE3));
      inset += 2;
    }
    if (exStyle & WS_EX_STATICEDGE) {
      sunken(r.adjusted(inset, inset, -inset - 1, -inset - 1), QColor(0xA0, 0xA0, 0xA0), Qt::white);
    }
  }
}

bool Window::onEraseBkgnd(Dc& dc) {
  if (d_->background == kNoColor) return false;
  dc.fillSolidRect(clientRect(), d_->background);
  return true;
}

void Window::invalidate(bool erase) { invalidateRect(clientRect(), erase); }

void Window::invalidateRect(const Rect& r, bool erase) {
  QWidget* w = d_->widget;
  if (!w) return;
  QRect q = toQRect(r).intersected(QRect(0, 0, clientRect().width(), clientRect().height()));
  if (q.isEmpty()) return;
  d_->invalid += q;
  d_->eraseNeeded = d_->eraseNeeded || erase;
  w->update(q.translated(d_->clientOrigin()));
}

void Window::validate() {
  d_->invalid = QRegion();
  d_->eraseNeeded = false;
}

void Window::updateWindow() {
  if (!d_->widget) return;
  // A wrapped Qt widget (a frame's main window, a control) paints itself: pixels painted here
  // would never show, and a maximised frame's cost a screenful at start.
  if (d_->nativeWidget) {
    d_->invalid = QRegion();
    d_->eraseNeeded = false;
    d_->widget->update();
    return;
  }
  // Covered by its children it shows nothing: it paints when Qt asks, once it shows.
  if (d_->releaseIfCovered()) return;
  // A window shown since its buffer went has everything to paint.
  d_->ensureBuffer();
  if (d_->invalid.isEmpty()) return;
  d_->runPaint();
  if (d_->widget) d_->widget->update();
}

bool Window::isComposedThroughGpuApi() const {
  const QWidget* w = widget();
  const QWindow* shown = w ? w->window()->windowHandle() : nullptr;
  return shown && shown->surfaceType() != QSurface::RasterSurface;
}

std::unique_ptr<ClientDc> Window::getDc() {
  if (!exists()) return nullptr;
  return std::make_unique<ClientDc>(*this);
}

ClientDc::ClientDc(Window& w) : window_(w.id()) {
  WindowPrivate& d = *w.d_;
  d.ensureBuffer();
  if (d.buffer.isNull()) d.buffer = QImage(1, 1, QImage::Format_RGB32);
  ++d.activeDcs;
  dc_ = std::make_unique<Dc>(d.buffer);
}

ClientDc::~ClientDc() {
  dc_.reset();
  Window* w = Window::fromId(window_);
  if (!w) return;
  WindowPrivate& d = *w->d_;
  --d.activeDcs;
  if (d.widget) d.widget->update();
}

// ---------------------------------------------------------------------------------------------
// timers

bool Window::setTimer(std::uint32_t timerId, std::uint32_t elapseMs, bool oneShot) {
  if (!exists()) return false;
  killTimer(timerId);
  if (detail::simulatedTimersOn()) return detail::setSimulatedTimer(id(), timerId, elapseMs, oneShot);
  auto* t = new QTimer(d_->widget.data());
  t->setSingleShot(oneShot);
  t->setInterval(int(std::min<std::uint32_t>(elapseMs, 0x7FFFFFFF)));
  d_->timers[timerId] = t;
  auto alive = d_->alive;
  QObject::connect(t, &QTimer::timeout, t, [this, alive, timerId, t, oneShot] {
    if (!*alive || !exists()) return;
    auto it = d_->timers.find(timerId);
    if (it == d_->timers.end() || it->second != t) return;
    if (oneShot) {
      d_->timers.erase(it);
      t->deleteLater();
    }
    DepthGuard guard(d_->eventDepth, alive);
    windowProc(WM_TIMER, timerId, 0);
  });
  t->start();
  return true;
}

bool Window::setTimer(std::uint32_t timerId, std::uint32_t elapseMs, TimerProc proc, bool oneShot) {
  if (!proc || !setTimer(timerId, elapseMs, oneShot)) return false;
  d_->timerProcs[timerId] = proc;
  return true;
}

bool Window::killTimer(std::uint32_t timerId) {
  d_->timerProcs.erase(timerId);
  if (detail::killSimulatedTimer(d_->id, timerId)) return true;
  auto it = d_->timers.find(timerId);
  if (it == d_->timers.end()) return false;
  QTimer* t = it->second;
  d_->timers.erase(it);
  t->stop();
  t->deleteLater();  // it may be the timer whose handler runs now
  return true;
}

bool killTimer(WindowId window, std::uint32_t timerId) {
  Window* w = Window::fromId(window);
  return w && w->killTimer(timerId);
}

// ---------------------------------------------------------------------------------------------
// lookups over all windows

WindowId windowFromPoint(Point screenPt) {
  QWidget* top = QApplication::topLevelAt(QPoint(screenPt.x, screenPt.y));
  if (!top) {
    // The offscreen platform does not always know its windows' places: look ourselves.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->frameGeometry().contains(QPoint(screenPt.x, screenPt.y)) && detail::windowAt(w)) {
        top = w;
      }
    }
  }
  if (!top) return 0;
  QWidget* hit = top->childAt(top->mapFromGlobal(QPoint(screenPt.x, screenPt.y)));
  Window* w = detail::windowAt(hit ? hit : top);
  return w ? w->id() : 0;
}

WindowId findWindow(const std::string& className, const std::string& title) {
  std::vector<WindowId> ids;
  {
    auto& reg = detail::registry();
    std::lock_guard lock(reg.mutex);
    for (auto& [id, wp] : reg.windows) {
      if (wp->style & WS_CHILD) continue;
      if (!className.empty() && wp->className != className) continue;
      if (!title.empty() && wp->text != title) continue;
      ids.push_back(id);
    }
  }
  if (ids.empty()) return 0;
  return *std::min_element(ids.begin(), ids.end());
}

namespace detail {

void ipcPublished(WindowId id, bool on) {
  auto& reg = registry();
  std::lock_guard lock(reg.mutex);
  auto it = reg.windows.find(id);
  if (it != reg.windows.end()) it->second->published = on;
}

void broadcastActivateApp(bool active) {
  std::vector<WindowId> tops;
  {
    auto& reg = registry();
    std::lock_guard lock(reg.mutex);
    for (auto& [id, wp] : reg.windows)
      if (!wp->parent && !wp->destroying) tops.push_back(id);
  }
  std::sort(tops.begin(), tops.end());
  for (WindowId id : tops)
    if (Window* w = Window::fromId(id)) w->windowProc(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void destroyAllWindows() {
  for (;;) {
    WindowId first = 0;
    {
      auto& reg = registry();
      std::lock_guard lock(reg.mutex);
      for (auto& [id, wp] : reg.windows) {
        if (wp->parent || wp->destroying) continue;
        if (!first || id < first) first = id;
      }
    }
    if (!first) return;
    Window* w = Window::fromId(first);
    if (!w) return;
    w->destroy();
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// the event route: Qt events to messages

Payload* Window::currentPayload() { return d_->payloads.empty() ? nullptr : d_->payloads.back(); }

LParam Window::defaultProc() {
  WindowPrivate& d = *d_;
  if (d.events.empty() || !d.widget) return 0;
  QEvent* e = d.events.back();
  if (!e) return 0;
  if (d.nativeWidget) {
    QObject* o = d.widget.data();
    return o->event(e) ? 1 : 0;  // straight to the widget, around our filter
  }
  // A plain window's default for the keyboard's menu keys is the context menu, as the
  // original platform's; nothing else (Qt sees close/focus bookkeeping only).
  if (e->type() == QEvent::KeyRelease) {
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool menuKey = ke->key() == Qt::Key_Menu;
    const bool shiftF10 = ke->key() == Qt::Key_F10 && (ke->modifiers() & Qt::ShiftModifier);
    if ((menuKey || shiftF10) && !ke->isAutoRepeat()) {
      const Point at = getCursorPos();
      send(WM_CONTEXTMENU, WParam(id()), makeLParam(at.x, at.y));
    }
  }
  return 0;
}

void Window::onContextMenu(WindowId window, Point screenPt) {
  if (!isChild()) return;
  if (Window* p = parent()) p->send(WM_CONTEXTMENU, WParam(window), makeLParam(screenPt.x, screenPt.y));
}

bool Window::preTranslateMessage(Msg&) { return false; }

bool Window::preTranslateChain(Msg& msg) {
  std::vector<std::pair<Window*, std::shared_ptr<std::atomic<bool>>>> chain;
  for (Window* c = this; c; c = c->parent()) chain.push_back({c, c->d_->alive});
  for (auto& [c, a] : chain) {
    if (!*a || !c->exists()) return true;  // a handler destroyed the window: the input is spent
    if (c->preTranslateMessage(msg)) return true;
  }
  return false;
}

void Window::dispatchPreTranslated(const Msg& msg) {
  WindowPrivate& d = *d_;
  QEvent* e = d.pretranslating;
  if (!e || msg.window != id()) {
    if (Window* target = fromId(msg.window)) target->windowProc(msg.message, msg.wParam, msg.lParam);
    return;
  }
  d.pretranslating = nullptr;
  d.deliver(e, msg);
}

LParam WindowPrivate::deliver(QEvent* e, const Msg& m) {
  auto keep = alive;
  Window* self = q;
  auto finished = [&] { return !*keep || !id; };
  events.push_back(e);
  LParam r = 0;
  try {
    if (e->type() == QEvent::KeyPress && m.message == WM_KEYDOWN && !static_cast<QKeyEvent*>(e)->text().isEmpty()) {
      r = self->windowProc(m.message, m.wParam, m.lParam);
      // The characters the key typed follow its key-down, as the original platform did.
      const QString text = static_cast<QKeyEvent*>(e)->text();
      int key = static_cast<QKeyEvent*>(e)->key();
      if (!finished() && key != Qt::Key_Delete) {
        events.back() = nullptr;  // a wrapped control already saw the key itself
        for (char32_t ch : text.toUcs4()) {
          if (finished()) break;
          if (ch == 0x7F) continue;
          self->windowProc(WM_CHAR, ch, m.lParam);
        }
      }
    } else {
      r = self->windowProc(m.message, m.wParam, m.lParam);
    }
  } catch (...) {
    qWarning("plat::Window: exception in an input handler");
  }
  if (finished()) return r;
  events.pop_back();
  return r;
}

void Window::onNcLButtonDown(int hitTest, Point screenPt) {
  if (isChild()) return;
  if (hitTest == HTCAPTION) dragMove(screenPt);
  else if (hitTest >= HTLEFT && hitTest <= HTBOTTOMRIGHT) dragResize(hitTest, screenPt);
}

void Window::dragMove(Point screenPt) {
  const Rect start = rectInParent();
  trackPointerFrom(screenPt, [&](int dx, int dy) {
    moveWindow(Rect{start.left + dx, start.top + dy, start.right + dx, start.bottom + dy});
  });
}

Rect Window::resizedRect(const Rect& start, int hitTest, int dx, int dy, Size minTrack, Size maxTrack) {
  const bool left = hitTest == HTLEFT || hitTest == HTTOPLEFT || hitTest == HTBOTTOMLEFT;
  const bool right = hitTest == HTRIGHT || hitTest == HTTOPRIGHT || hitTest == HTBOTTOMRIGHT;
  const bool top = hitTest == HTTOP || hitTest == HTTOPLEFT || hitTest == HTTOPRIGHT;
  const bool bottom = hitTest == HTBOTTOM || hitTest == HTBOTTOMLEFT || hitTest == HTBOTTOMRIGHT;
  auto clamp = [](int v, int lo, int hi) { return std::max(lo, hi > 0 ? std::min(v, hi) : v); };
  Rect r = start;
  if (left || right) {
    const int w = clamp(start.width() + (left ? -dx : dx), minTrack.cx, maxTrack.cx);
    if (left) r.left = start.right - w;
    else r.right = start.left + w;
  }
  if (top || bottom) {
    const int h = clamp(start.height() + (top ? -dy : dy), minTrack.cy, maxTrack.cy);
    if (top) r.top = start.bottom - h;
    else r.bottom = start.top + h;
  }
  return r;
}

void Window::dragResize(int hitTest, Point screenPt) {
  if (hitTest < HTLEFT || hitTest > HTBOTTOMRIGHT) return;
  const Rect start = rectInParent();
  trackPointerFrom(screenPt, [&](int dx, int dy) {
    moveWindow(resizedRect(start, hitTest, dx, dy, d_->minTrack, d_->maxTrack));
  });
}

// Follows the pointer from a press at a screen point while the left button is held, handing
// each move's offset to step; Esc, the release or a move without the button ends it. A
// maximized window stays.
void Window::trackPointerFrom(Point screenPt, const std::function<void(int dx, int dy)>& step) {
  if (!exists() || (widget() && widget()->isMaximized())) return;
  setCapture();
  trackInput(*this, [&](Msg& m) {
    if (m.message == WM_MOUSEMOVE) {
      // A press handled after its button came up (it was posted) follows nothing.
      if (!(m.wParam & MK_LBUTTON)) return TrackAction::Stop;
      // The message's own screen point: its client point is relative to where the window was
      // when the move happened, which the last step may have changed.
      step(m.pt.x - screenPt.x, m.pt.y - screenPt.y);
      return TrackAction::Consume;
    }
    if (m.message == WM_LBUTTONUP || (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE)) return TrackAction::Stop;
    return isMouseMessage(m.message) || isKeyMessage(m.message) ? TrackAction::Consume : TrackAction::Dispatch;
  });
  if (capture() == id()) releaseCapture();
}

bool Window::onMouseWheel(std::uint32_t, int, Point) {
  if (d_->nativeWidget) return defaultProc() != 0;
  return false;
}

LParam Window::windowProc(MsgId msg, WParam w, LParam l) {
  Point pt{xFromLParam(l), yFromLParam(l)};
  std::uint32_t flags = std::uint32_t(w);
  switch (msg) {
    case WM_MOUSEMOVE: onMouseMove(flags, pt); return 0;
    case WM_LBUTTONDOWN: onLButtonDown(flags, pt); return 0;
    case WM_LBUTTONUP: onLButtonUp(flags, pt); return 0;
    case WM_LBUTTONDBLCLK: onLButtonDblClk(flags, pt); return 0;
    case WM_RBUTTONDOWN: onRButtonDown(flags, pt); return 0;
    case WM_RBUTTONUP: onRButtonUp(flags, pt); return 0;
    case WM_RBUTTONDBLCLK: onRButtonDblClk(flags, pt); return 0;
    case WM_MBUTTONDOWN: onMButtonDown(flags, pt); return 0;
    case WM_MBUTTONUP: onMButtonUp(flags, pt); return 0;
    case WM_MBUTTONDBLCLK: onMButtonDblClk(flags, pt); return 0;
    case WM_MOUSEWHEEL: return onMouseWheel(loWord(w), std::int16_t(hiWord(w)), pt) ? 1 : 0;
    case WM_KEYDOWN: onKeyDown(flags, loWord(std::uintptr_t(l)), hiWord(std::uintptr_t(l))); return 0;
    case WM_KEYUP: onKeyUp(flags, loWord(std::uintptr_t(l)), hiWord(std::uintptr_t(l))); return 0;
    case WM_SYSKEYDOWN: onSysKeyDown(flags, loWord(std::uintptr_t(l)), hiWord(std::uintptr_t(l))); return 0;
    case WM_SYSKEYUP: onSysKeyUp(flags, loWord(std::uintptr_t(l)), hiWord(std::uintptr_t(l))); return 0;
    case WM_CHAR: onChar(flags, loWord(std::uintptr_t(l)), hiWord(std::uintptr_t(l))); return 0;
    case WM_CONTEXTMENU: onContextMenu(WindowId(w), pt); return 0;
    case WM_SETFOCUS: onSetFocus(WindowId(w)); return 0;
    case WM_KILLFOCUS: onKillFocus(WindowId(w)); return 0;
    case WM_GETDLGCODE: return LParam(onGetDlgCode());
    case WM_TIMER: {
      const auto proc = d_->timerProcs.find(std::uint32_t(w));
      if (proc == d_->timerProcs.end()) {
        onTimer(std::uint32_t(w));
        return 0;
      }
      const TimerProc call = proc->second;
      // A one-shot timer has fired for good: its procedure goes with it.
      const std::uint32_t timerId = std::uint32_t(w);
      if (!d_->timers.count(timerId) && !detail::simulatedTimerArmed(d_->id, timerId)) d_->timerProcs.erase(proc);
      call(id(), WM_TIMER, timerId, tickCount32());
      return 0;
    }
    case WM_COMMAND: return onCommand(loWord(w), hiWord(w), WindowId(l)) ? 1 : 0;
    case WM_NOTIFY: {
      LParam result = 0;
      onNotify(w, reinterpret_cast<NotifyHeader*>(l), &result);
      return result;
    }
    case WM_CLOSE: onClose(); return 0;
    case WM_SIZE: onSize(flags, int(loWord(std::uintptr_t(l))), int(hiWord(std::uintptr_t(l)))); return 0;
    case WM_MOVE: onMove(pt.x, pt.y); return 0;
    case WM_SHOWWINDOW: onShowWindow(w != 0); return 0;
    case WM_ENABLE: onEnable(w != 0); return 0;
    case WM_SETCURSOR:
      return onSetCursor(WindowId(w), std::int16_t(loWord(std::uintptr_t(l))), hiWord(std::uintptr_t(l))) ? 1 : 0;
    case WM_CAPTURECHANGED: onCaptureChanged(WindowId(l)); return 0;
    case WM_MOUSELEAVE: onMouseLeave(); return 0;
    case WM_NCLBUTTONDOWN: onNcLButtonDown(int(w), Point{xFromLParam(l), yFromLParam(l)}); return 0;
    case WM_COPYDATA: {
      const auto* cd = reinterpret_cast<const CopyData*>(l);
      return cd && onCopyData(std::uint64_t(w), *cd) ? 1 : 0;
    }
    case WM_SETTEXT: {
      std::string t = l ? std::string(reinterpret_cast<const char*>(l)) : std::string();
      if (!onSetText(t)) return 0;
      setText(t);
      return 1;
    }
    case WM_GETTEXT: {
      if (!l || !w) return 0;
      const std::string t = text();
      std::size_t n = std::min<std::size_t>(t.size(), w - 1);
      std::memcpy(reinterpret_cast<char*>(l), t.data(), n);
      reinterpret_cast<char*>(l)[n] = 0;
      return LParam(n);
    }
    case WM_PAINT: updateWindow(); return 0;
    case WM_ACTIVATE: onActivate(loWord(w), WindowId(l)); return 0;
    default: return onMessage(msg, w, l);
  }
}

bool WindowPrivate::forwardToPendingFocus(QEvent* e) {
  // A key the window system still gives the old focus, typed after the focus went to another
  // top level (the activation on its way): the window that has the focus now takes it.
  const WindowId now = g_pendingFocus ? Window::focus() : 0;
  Window* target = now && now == g_pendingFocus ? Window::fromId(now) : nullptr;
  QWidget* tw = target ? target->widget() : nullptr;
  if (!tw || !widget || tw->window() == widget->window()) return false;
  // A top level shown is focused at its own focus child, as its activation will.
  QWidget* to = tw->focusWidget() && tw->isAncestorOf(tw->focusWidget()) ? tw->focusWidget() : tw;
  std::unique_ptr<QKeyEvent> copy(static_cast<QKeyEvent*>(e)->clone());
  QCoreApplication::sendEvent(to, copy.get());
  return true;
}

bool WindowPrivate::route(QEvent* e) {
  if (!id) return false;
  QWidget* w = widget;
  if (!w) return false;
  auto keep = alive;
  DepthGuard guard(eventDepth, alive);
  Window* self = q;
  auto finished = [&] { return !*keep || !id; };

  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel: {
      if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && forwardToPendingFocus(e))
        return true;
      if (!w->isEnabled()) return true;
      Msg m;
      if (!detail::inputMessage(e, w, nullptr, &m)) return false;
      if (detail::isRepeatedMove(m, true)) return true;
      if (e->type() == QEvent::MouseMove && m.wParam == 0 && Window::capture() == 0) {
        // The cursor for the point: the window, then its parents, else the class cursor.
        bool set = false;
        for (Window* c = self; c && !set; c = c->parent())
          set = c->windowProc(WM_SETCURSOR, id, makeLParam(HTCLIENT, WM_MOUSEMOVE)) != 0;
        if (finished()) return true;
        if (!set) detail::applyClassCursor(*this);
      }
      std::vector<std::pair<Window*, std::shared_ptr<std::atomic<bool>>>> chain;
      for (Window* c = self; c; c = c->parent()) chain.push_back({c, c->d_->alive});
      pretranslating = e;
      for (auto& [c, a] : chain) {
        if (!*a || !c->exists()) break;
        if (c->preTranslateMessage(m)) {
          if (*keep) pretranslating = nullptr;
          // Spent here: a wrapped control that ignored it (an edit's Enter) passes it to no parent.
          e->accept();
          return true;
        }
      }
      if (finished()) return true;
      pretranslating = nullptr;
      if (App* app = App::instance(); app && app->preTranslate(m)) return true;
      if (finished()) return true;
      const LParam r = deliver(e, m);
      if (finished()) return true;
      if (e->type() == QEvent::Wheel && r == 0) {
        e->ignore();  // goes on to the parent widget, as an unhandled wheel does
        return true;
      }
      e->accept();
      return true;
    }
    case QEvent::InputMethod: {
      auto* im = static_cast<QInputMethodEvent*>(e);
      const QString text = im->commitString();
      for (char32_t ch : text.toUcs4()) {
        if (finished()) break;
        self->windowProc(WM_CHAR, ch, 1);
      }
      e->accept();
      return true;
    }
    case QEvent::FocusIn: {
      g_pendingFocus = 0;
      WindowId prev = g_lastKilledFocus;
      g_lastKilledFocus = 0;
      events.push_back(e);
      self->windowProc(WM_SETFOCUS, prev, 0);
      if (finished()) return true;
      events.pop_back();
      return nativeWidget ? true : false;
    }
    case QEvent::FocusOut: {
      Window* next = detail::windowAt(QApplication::focusWidget());
      g_lastKilledFocus = id;
      events.push_back(e);
      self->windowProc(WM_KILLFOCUS, next && next != self ? next->id() : 0, 0);
      if (finished()) return true;
      events.pop_back();
      return nativeWidget ? true : false;
    }
    case QEvent::Leave:
      self->windowProc(WM_MOUSELEAVE, 0, 0);
      return false;
    case QEvent::WinIdChange:
      // The toolkit made a shown top level's native window anew (the information browser's, once
      // its page was in it). The keyboard went with the old one, and with no window manager
      // nothing gives it to the new one: the keys went nowhere. A window that had the activation,
      // or was being given it, takes it again.
      if (w->isWindow() && w->internalWinId() && !w->isHidden() && !onOffscreenPlatform() &&
          !detail::windowManagerRuns() && (g_activeTop == id || g_pendingFocus == id) &&
          !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus))
        w->activateWindow();
      return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
      if (!w->isWindow()) return false;
      const bool on = e->type() == QEvent::WindowActivate;
      if (on) w->setProperty(kActivationAsked, QVariant());
      if (on) g_activeTop = id;
      else if (g_activeTop == id && QApplication::activeWindow() && QApplication::activeWindow() != w) g_activeTop = 0;
      QWidget* other = on ? nullptr : QApplication::activeWindow();
      Window* ow = other && other != w ? detail::windowAt(other) : nullptr;
      self->windowProc(WM_ACTIVATE, on ? WA_ACTIVE : WA_INACTIVE, ow ? LParam(ow->id()) : 0);
      return false;
    }
    case QEvent::Resize:
    case QEvent::Move:
      syncGeometry();
      return false;
    case QEvent::Show:
      hiddenAfterShown = false;
      if (parent) of(*parent)->releaseIfCovered();
      return false;
    case QEvent::Hide:
      // Hidden, the window shows no pixels; it paints itself whole when it shows again.
      hiddenAfterShown = true;
      if (activeDcs == 0) {
        buffer = QImage();
        invalid = QRegion();
        self->onHidden();
      }
      return false;
    case QEvent::Close:
      self->windowProc(WM_CLOSE, 0, 0);
      e->ignore();  // the window goes through destroy(), not by Qt closing the widget
      return true;
    default:
      return false;
  }
}

}  // namespace plat

// --- a widget another module made and owns, shown in a child window ---
namespace plat {

namespace {

// Lives with the foreign widget: follows the host's size and gives the widget back before the
// host would delete it with its children.
class ForeignWidgetLink : public QObject {
 public:
  ForeignWidgetLink(QWidget* host, QWidget* widget) : QObject(widget), host_(host), widget_(widget) {
    host->installEventFilter(this);
    connect(host, &QObject::destroyed, this, [this] { detach(); });
  }
  ~ForeignWidgetLink() override {
    if (host_) host_->removeEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == host_ && e->type() == QEvent::Resize && widget_) widget_->setGeometry(host_->rect());
    return false;
  }
  QWidget* host() const { return host_; }
  QWidget* widget() const { return widget_; }
  // Unparents the widget; the link goes with it (deleted later, it is the widget's child).
  void detach() {
    if (host_) host_->removeEventFilter(this);
    host_ = nullptr;
    if (widget_) {
      widget_->hide();
      widget_->setParent(nullptr);
    }
    deleteLater();
  }

 private:
  QPointer<QWidget> host_;
  QPointer<QWidget> widget_;
};

ForeignWidgetLink* foreignLinkOf(const QWidget* host) {
  if (!host) return nullptr;
  for (QObject* c : host->children()) {
    auto* w = qobject_cast<QWidget*>(c);
    if (!w) continue;
    for (QObject* gc : w->children())
      if (auto* link = dynamic_cast<ForeignWidgetLink*>(gc); link && link->host() == host) return link;
  }
  return nullptr;
}

}  // namespace

bool hostForeignWidget(Window& host, QWidget* widget) {
  QWidget* hw = host.widget();
  if (!widget || !hw || widget == hw || foreignLinkOf(hw)) return false;
  widget->setParent(hw);
  widget->setGeometry(hw->rect());
  new ForeignWidgetLink(hw, widget);
  widget->show();
  return true;
}

void releaseForeignWidget(Window& host) {
  if (ForeignWidgetLink* link = foreignLinkOf(host.widget())) link->detach();
}

QWidget* hostedForeignWidget(const Window& host) {
  ForeignWidgetLink* link = foreignLinkOf(host.widget());
  return link ? link->widget() : nullptr;
}

}  // namespace plat
