#include "platform/frame/FrameWindow.h"

#include <QDockWidget>
#include <QMouseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QFile>
#include <QLayout>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <typeinfo>

#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Path.h"
#include "platform/frame/Document.h"
#include "platform/frame/MenuBarHooks.h"
#include "platform/frame/StatusBar.h"
#include "platform/frame/ToolBarCtrl.h"
#include "platform/frame/View.h"
#include "platform/system/Zlib.h"
#include "platform/ui/App.h"

namespace plat {

namespace {

constexpr int kBarStateVersion = 1;

// In a child frame the separators between docked bars and the client would be transparent:
// whatever lies below the frame (another frame's page) would show through them. The frame fills
// them itself, in the workspace grey that shows there when nothing lies below.
constexpr QRgb kFrameSeparatorColour = 0x808080;

class ChildFrameMainWindow : public QMainWindow {
 public:
  // It fills all it is asked to paint, so Qt takes it for opaque and paints no frame below it:
  // a page under the maximised one stays unpainted when the client area is exposed.
  ChildFrameMainWindow() { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      QPainter p(this);
      p.fillRect(static_cast<QPaintEvent*>(e)->rect(), QColor(kFrameSeparatorColour));
    }
    return QMainWindow::event(e);
  }
};

CmdTarget* g_appTarget = nullptr;

// The central place of a frame with a client-area hook: lays the client out when it resizes.
class ClientAreaHolder : public QWidget {
 public:
  ClientAreaHolder(QWidget* parent, std::function<void()> layout) : QWidget(parent), layout_(std::move(layout)) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (layout_) layout_();
  }

 private:
  std::function<void()> layout_;
};

// The title bar of a dock whose bar draws its own face: it takes no room. A plain widget asks
// for no size at all (-1), which the dock adds to its content as a negative height.
class EmptyDockTitle : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override { return QSize(0, 0); }
  QSize minimumSizeHint() const override { return QSize(0, 0); }
};

std::vector<FrameWindow*>& allFrameObjects();

// Tells the frame of the docks' sizes while the user drags a separator of its main window
// (the left button pressed on the main window itself, where only the separators take it): those
// sizes are the user's. The frame's own layout (resizeDocks) happens outside a drag.
class SeparatorDragWatcher : public QObject {
 public:
  SeparatorDragWatcher(QMainWindow* main, FrameWindow* frame, std::function<void(const QDockWidget*, Size)> told)
      : QObject(main), main_(main), frame_(frame), told_(std::move(told)) {
    main->installEventFilter(this);
  }
  void watch(QDockWidget* dock) { dock->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == main_) {
      if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        dragging_ = true;
      else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        dragging_ = false;
      return false;
    }
    auto* dock = qobject_cast<QDockWidget*>(watched);
    if (!dragging_ || !dock || e->type() != QEvent::Resize || dock->isFloating()) return false;
    // The frame may be gone before its main window's children are.
    const auto& frames = allFrameObjects();
    if (std::find(frames.begin(), frames.end(), frame_) == frames.end()) return false;
    const QSize size = static_cast<QResizeEvent*>(e)->size();
    told_(dock, Size{size.width(), size.height()});
    return false;
  }

 private:
  QMainWindow* main_;
  FrameWindow* frame_;
  std::function<void(const QDockWidget*, Size)> told_;
  bool dragging_ = false;
};

Qt::DockWidgetArea areaOf(DockSide side) {
  switch (side) {
    case DockSide::Top: return Qt::TopDockWidgetArea;
    case DockSide::Bottom: return Qt::BottomDockWidgetArea;
    case DockSide::Left: return Qt::LeftDockWidgetArea;
    case DockSide::Right: return Qt::RightDockWidgetArea;
    case DockSide::Floating: break;
  }
  return Qt::TopDockWidgetArea;
}

std::uint32_t alignOf(DockSide side) {
  switch (side) {
    case DockSide::Top: return CBRS_ALIGN_TOP;
    case DockSide::Bottom: return CBRS_ALIGN_BOTTOM;
    case DockSide::Left: return CBRS_ALIGN_LEFT;
    case DockSide::Right: return CBRS_ALIGN_RIGHT;
    case DockSide::Floating: break;
  }
  return 0;
}

}  // namespace

struct FrameWindow::Impl {
  QMainWindow* main = nullptr;
  Window* client = nullptr;
  View* activeView = nullptr;
  StatusBar* status = nullptr;
  std::vector<ControlBar*> bars;
  std::map<ControlBar*, QPointer<QDockWidget>> docks;
  std::vector<std::unique_ptr<Window>> owned;
  std::unique_ptr<Menu> menu;
  // The menu bar shown, the top-level items it was built from and the pop-ups its titles open
  // (read when a pop-up opens, so a menu of the same titles only replaces them).
  QPointer<QMenuBar> builtBar;
  std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t, bool>> builtItems;
  std::vector<std::shared_ptr<Menu>> builtPopups;
  // With a client-area hook the client window sits in this holder, which takes the main
  // window's central place, and the hook decides the client's part of it.
  QPointer<QWidget> holder;
  ClientAreaHook areaHook;
  // Owned by the main window.
  QPointer<SeparatorDragWatcher> dragWatcher;
};

namespace {
// Every frame object of the UI thread (windows are UI-thread objects).
std::vector<FrameWindow*>& allFrameObjects() {
  static std::vector<FrameWindow*> frames;
  return frames;
}
}  // namespace

FrameWindow::FrameWindow() : f_(std::make_unique<Impl>()) { allFrameObjects().push_back(this); }

std::vector<FrameWindow*> FrameWindow::frameWindows() {
  std::vector<FrameWindow*> out;
  for (FrameWindow* f : allFrameObjects())
    if (f->exists()) out.push_back(f);
  return out;
}

FrameWindow::~FrameWindow() {
  auto& frames = allFrameObjects();
  frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
  destroy();
  for (ControlBar* b : f_->bars) b->frame_ = nullptr;
}

bool FrameWindow::createFrame(const CreateParams& params) {
  auto* mw = (params.style & WS_CHILD) ? new ChildFrameMainWindow : new QMainWindow;
  mw->setDockNestingEnabled(true);
  // Title-bar dialog bars span the whole width, side bars sit between them.
  mw->setCorner(Qt::TopLeftCorner, Qt::TopDockWidgetArea);
  mw->setCorner(Qt::TopRightCorner, Qt::TopDockWidgetArea);
  mw->setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  mw->setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
  f_->main = mw;
  if (!createWithWidget(params, mw)) {
    f_->main = nullptr;
    return false;
  }
  // After the window's own filter, so that it sees the presses first.
  f_->dragWatcher =
      new SeparatorDragWatcher(mw, this, [this](const QDockWidget* dock, Size size) { dockResizedByUser(dock, size); });
  return true;
}

void FrameWindow::setClientWindow(Window* w) {
  if (!f_->main || w == f_->client) return;
  QMainWindow* mw = f_->main;
  if (f_->holder) {
    if (f_->client && f_->client->widget()) f_->client->widget()->hide();
    f_->client = w;
    if (w && w->widget()) {
      w->widget()->setParent(f_->holder);
      w->widget()->show();
    }
    layoutClientArea();
    return;
  }
  if (mw->centralWidget()) mw->takeCentralWidget()->hide();
  f_->client = w;
  if (w && w->widget()) {
    mw->setCentralWidget(w->widget());
    w->widget()->show();
  }
}

Window* FrameWindow::clientWindow() const { return f_->client; }

void FrameWindow::setClientAreaHook(ClientAreaHook hook) {
  f_->areaHook = std::move(hook);
  QMainWindow* mw = f_->main;
  // Nothing to lay out for a window that goes (or is gone); without a hook the client keeps
  // its place, a holder made earlier stays.
  if (!mw || !exists()) return;
  if (!f_->holder && !f_->areaHook) return;
  if (!f_->holder) {
    auto* holder = new ClientAreaHolder(mw, [this] { layoutClientArea(); });
    QWidget* client = f_->client ? f_->client->widget() : nullptr;
    if (client && mw->centralWidget() == client) {
      mw->takeCentralWidget();
      client->setParent(holder);
      client->show();
    }
    mw->setCentralWidget(holder);
    holder->show();
    f_->holder = holder;
  }
  layoutClientArea();
}

void FrameWindow::layoutClientArea() {
  QWidget* holder = f_->holder;
  if (!holder || !f_->main) return;
  // Below the hook's windows, which are its siblings.
  holder->lower();
  const QRect space = holder->geometry();
  Rect area{space.left(), space.top(), space.left() + space.width(), space.top() + space.height()};
  if (f_->areaHook) f_->areaHook(area);
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  if (QWidget* client = f_->client ? f_->client->widget() : nullptr)
    client->setGeometry(area.left - space.left(), area.top - space.top(), area.width(), area.height());
}

Rect FrameWindow::clientWindowRect() const {
  QWidget* client = f_->client ? f_->client->widget() : nullptr;
  if (!client || !f_->main) return {};
  const QPoint at = client->mapTo(f_->main, QPoint(0, 0));
  return Rect{at.x(), at.y(), at.x() + client->width(), at.y() + client->height()};
}

View* FrameWindow::createView(const std::string& viewClass, Document* doc, Window* parent, std::uint32_t id,
                              const Rect& rect) {
  if (!exists()) return nullptr;
  std::unique_ptr<View> v = ClassRegistry::create<View>(viewClass);
  if (!v) return nullptr;
  Window& host = parent ? *parent : *this;
  if (!v->createView(host, rect, id, doc)) return nullptr;
  View* raw = v.get();
  f_->owned.push_back(std::move(v));
  if (&host == this && id == AFX_IDW_PANE_FIRST) setClientWindow(raw);
  return raw;
}

void FrameWindow::adoptWindow(std::unique_ptr<Window> w) {
  if (w) f_->owned.push_back(std::move(w));
}

std::unique_ptr<Window> FrameWindow::releaseWindow(const Window& w) {
  auto& owned = f_->owned;
  const auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == &w; });
  if (it == owned.end()) return nullptr;
  std::unique_ptr<Window> out = std::move(*it);
  owned.erase(it);
  return out;
}

View* FrameWindow::activeView() const { return f_->activeView; }


void FrameWindow::setActiveView(View* view, bool notify) {
  View* old = f_->activeView;
  if (old == view) return;
  f_->activeView = view;
  if (!notify) return;
  if (old && old->exists()) old->onActivateView(false, view, old);
  if (view && view->exists() && f_->activeView == view) view->onActivateView(true, view, old);
}

Document* FrameWindow::activeDocument() const {
  View* v = activeView();
  return v ? v->document() : nullptr;
}

void FrameWindow::viewGone(View* view) {
  if (f_->activeView == view) f_->activeView = nullptr;
  if (f_->client == view) f_->client = nullptr;
}

// --- bars ---

// The name the saved bar state knows a bar by: bars of one id (the dialog bars share theirs)
// are told apart by their class, and bars of one class by the order they came in.
static QString barStateName(const ControlBar& bar, const std::map<ControlBar*, QPointer<QDockWidget>>& docks) {
  const QString base = QStringLiteral("bar-%1-%2").arg(bar.controlId()).arg(QString::fromLatin1(typeid(bar).name()));
  auto taken = [&](const QString& name) {
    for (const auto& [other, dock] : docks)
      if (other != &bar && dock && dock->objectName() == name) return true;
    return false;
  };
  QString name = base;
  for (int n = 2; taken(name); ++n) name = base + QStringLiteral("-%1").arg(n);
  return name;
}

bool FrameWindow::dockControlBar(ControlBar& bar, DockSide side) {
  if (!f_->main || !bar.exists() || !bar.widget()) return false;
  if (bar.frame_ && bar.frame_ != this) return false;
  if (side == DockSide::Floating) return floatControlBar(bar, bar.windowRect().topLeft());
  if (bar.dockSides_ && !(bar.dockSides_ & alignOf(side))) return false;
  QMainWindow* mw = f_->main;
  QWidget* w = bar.widget();
  const bool first = bar.frame_ == nullptr;
  bar.frame_ = this;
  bar.side_ = side;
  bar.dockedSide_ = side;
  if (first) f_->bars.push_back(&bar);
  const QString name = barStateName(bar, f_->docks);
  if (auto* sb = qobject_cast<QStatusBar*>(w)) {
    mw->setStatusBar(sb);
    return true;
  }
  if (auto* tb = qobject_cast<QToolBar*>(w)) {
    tb->setObjectName(name);
    tb->setFloatable(false);
    mw->addToolBar(Qt::ToolBarArea(int(areaOf(side))), tb);
    tb->setOrientation(side == DockSide::Left || side == DockSide::Right ? Qt::Vertical : Qt::Horizontal);
    tb->show();
    return true;
  }
  QPointer<QDockWidget>& dock = f_->docks[&bar];
  if (!dock) {
    dock = new QDockWidget(mw);
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setTitleBarWidget(new EmptyDockTitle(dock));  // dialog bars draw their own faces
    if (f_->dragWatcher) f_->dragWatcher->watch(dock);
    dock->setWidget(w);
    w->show();
  }
  dock->setFloating(false);
  // Bars docked on one side take a row (or column) each, as docked bars do: side by side a tall
  // bar would squeeze the others to nothing and stretch them to its height.
  mw->addDockWidget(areaOf(side), dock,
                    side == DockSide::Left || side == DockSide::Right ? Qt::Horizontal : Qt::Vertical);
  dock->show();
  recalcLayout();
  return true;
}

bool FrameWindow::floatControlBar(ControlBar& bar, Point screenPt) {
  if (!f_->main || !bar.exists()) return false;
  if (bar.frame_ && bar.frame_ != this) return false;
  if (!bar.frame_) {
    if (!dockControlBar(bar, dockSideOfStyle(bar.barStyle()) == DockSide::Floating ? DockSide::Top
                                                                                     : dockSideOfStyle(bar.barStyle())))
      return false;
  }
  auto it = f_->docks.find(&bar);
  if (it == f_->docks.end()) return false;  // tool bars and the status bar stay docked
  QDockWidget* dock = it->second;
  if (!dock) return false;
  dock->setFloating(true);
  // A floating tool bar holds only buttons: a click on it leaves the keyboard with the window
  // that had it (it took the activation and kept every key from the page until a click there).
  if (dynamic_cast<ToolBarCtrl*>(&bar)) dock->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  bar.side_ = DockSide::Floating;
  // A floating window is as large as the bar asks, never the few pixels of an empty dock.
  if (const Size asked = bar.calcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH); asked.cx > 0 && asked.cy > 0) {
    bar.size_ = asked;
    if (QWidget* w = bar.widget()) w->setMinimumSize(asked.cx, asked.cy);
    // The size the frame's layout gives a floating bar (the dock's own hint is a title row higher).
    dock->resize(asked.cx, asked.cy);
  }
  dock->move(screenPt.x, screenPt.y);
  dock->show();
  return true;
}

void FrameWindow::showControlBar(ControlBar& bar, bool show) {
  if (bar.frame_ != this) return;
  auto it = f_->docks.find(&bar);
  QWidget* w = it != f_->docks.end() && it->second ? static_cast<QWidget*>(it->second.data()) : bar.widget();
  if (w) w->setVisible(show);
  if (it != f_->docks.end() && bar.widget()) bar.widget()->setVisible(show);
  // A dock hidden while the frame laid its bars out kept no width: it takes the bar's again.
  if (show && it != f_->docks.end()) recalcLayout();
}

bool FrameWindow::isControlBarVisible(const ControlBar& bar) const {
  if (bar.frame_ != this) return false;
  auto it = f_->docks.find(const_cast<ControlBar*>(&bar));
  if (it != f_->docks.end() && it->second) return !it->second->isHidden();
  return bar.widget() && !bar.widget()->isHidden();
}

ControlBar* FrameWindow::controlBar(std::uint32_t barId) const {
  for (ControlBar* b : f_->bars)
    if (b->controlId() == barId) return b;
  return nullptr;
}

std::vector<ControlBar*> FrameWindow::controlBars() const { return f_->bars; }
StatusBar* FrameWindow::statusBar() const { return f_->status; }

void FrameWindow::setStatusBar(StatusBar* bar) {
  f_->status = bar;
  if (bar) dockControlBar(*bar, DockSide::Bottom);
}

void FrameWindow::forgetBar(ControlBar* bar) {
  f_->bars.erase(std::remove(f_->bars.begin(), f_->bars.end(), bar), f_->bars.end());
  auto it = f_->docks.find(bar);
  if (it != f_->docks.end()) {
    if (it->second) it->second->deleteLater();
    f_->docks.erase(it);
  }
  if (f_->status == bar) f_->status = nullptr;
}

void FrameWindow::dockResizedByUser(const QDockWidget* dock, Size size) {
  for (auto& [bar, d] : f_->docks) {
    if (d != dock || bar->side_ == DockSide::Floating) continue;
    // Only the extent across the side it docks at: the frame gives it the rest.
    if (bar->side_ == DockSide::Left || bar->side_ == DockSide::Right) {
      if (size.cx > 0) bar->size_.cx = size.cx;
    } else if (size.cy > 0) {
      bar->size_.cy = size.cy;
    }
    return;
  }
}

namespace {

// The layout goes behind a head naming its length and CRC-32: Qt's own state has no end mark,
// so one cut short after a record or with a byte changed would pass for whole. A state without
// the head (written before it) is taken as it stands.
constexpr char kBarStateHead[8] = {'O', 'R', 'V', 'X', 'B', 'A', 'R', 'S'};
constexpr std::size_t kBarStateHeadSize = sizeof(kBarStateHead) + 8;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::uint32_t getU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

std::vector<std::uint8_t> FrameWindow::barState() const {
  if (!f_->main) return {};
  const QByteArray b = f_->main->saveState(kBarStateVersion);
  std::vector<std::uint8_t> out(std::begin(kBarStateHead), std::end(kBarStateHead));
  putU32(out, std::uint32_t(b.size()));
  putU32(out, plat::crc32(b.constData(), std::size_t(b.size())));
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

bool FrameWindow::restoreBarState(const std::vector<std::uint8_t>& state) {
  if (!f_->main || state.empty()) return false;
  QByteArray b(reinterpret_cast<const char*>(state.data()), qsizetype(state.size()));
  if (state.size() >= sizeof(kBarStateHead) &&
      std::equal(std::begin(kBarStateHead), std::end(kBarStateHead), state.begin())) {
    if (state.size() < kBarStateHeadSize) return false;
    const std::size_t size = getU32(state.data() + sizeof(kBarStateHead));
    b.remove(0, qsizetype(kBarStateHeadSize));
    if (std::size_t(b.size()) != size ||
        getU32(state.data() + sizeof(kBarStateHead) + 4) != plat::crc32(b.constData(), size))
      return false;
  }
  // Qt may have applied part of a cut state before it fails (a hidden bar shown as an empty
  // strip, then saved as the layout at the close): the layout of before is put back.
  const QByteArray before = f_->main->saveState(kBarStateVersion);
  if (!f_->main->restoreState(b, kBarStateVersion)) {
    f_->main->restoreState(before, kBarStateVersion);
    return false;
  }
  for (auto& entry : f_->docks) {
    ControlBar* const bar = entry.first;
    QDockWidget* const dock = entry.second;
    if (!dock) continue;
    const Qt::DockWidgetArea area = f_->main->dockWidgetArea(dock);
    bar->side_ = dock->isFloating() ? DockSide::Floating : [area] {
      switch (area) {
        case Qt::BottomDockWidgetArea: return DockSide::Bottom;
        case Qt::LeftDockWidgetArea: return DockSide::Left;
        case Qt::RightDockWidgetArea: return DockSide::Right;
        default: return DockSide::Top;
      }
    }();
    if (bar->widget()) bar->widget()->setVisible(!dock->isHidden());
  }
  return true;
}

bool FrameWindow::saveBarState(const std::string& path) const {
  const std::vector<std::uint8_t> state = barState();
  if (state.empty()) return false;
  // Temporary file, renamed over the old one only when every byte reached it (a short write,
  // as a full disk or a size limit gives, must not replace the old state with a cut one).
  return writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(state.data()), state.size()));
}

bool FrameWindow::loadBarState(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray b = file.readAll();
  return restoreBarState(std::vector<std::uint8_t>(b.begin(), b.end()));
}

void FrameWindow::recalcLayout() {
  if (!f_->main) return;
  QMainWindow* mw = f_->main;
  for (auto& [bar, dock] : f_->docks) {
    if (!dock) continue;
    Size s = bar->barSize();
    const bool horz = bar->side_ == DockSide::Top || bar->side_ == DockSide::Bottom;
    const std::uint32_t mode = dock->isFloating() ? (LM_HORZ | LM_MRUWIDTH) : horz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    if (const Size asked = bar->calcDynamicLayout(-1, mode); asked.cx > 0 || asked.cy > 0) {
      s = asked;
      bar->size_ = asked;
    }
    if (dock->isFloating()) {
      if (s.cx > 0 && s.cy > 0) dock->resize(s.cx, s.cy);
      continue;
    }
    const bool vertical = bar->side_ == DockSide::Left || bar->side_ == DockSide::Right;
    const int extent = vertical ? s.cx : s.cy;
    if (extent > 0) mw->resizeDocks({dock}, {extent}, vertical ? Qt::Horizontal : Qt::Vertical);
  }
  if (mw->layout()) mw->layout()->activate();
  layoutClientArea();
}

// --- commands ---

std::vector<CmdTarget*> FrameWindow::viewRoute() {
  std::vector<CmdTarget*> route;
  View* v = activeView();
  if (!v || !v->exists()) return route;
  route.push_back(v);
  if (Document* d = v->document()) route.push_back(d);
  return route;
}

std::vector<CmdTarget*> FrameWindow::commandRoute() {
  std::vector<CmdTarget*> route = viewRoute();
  route.push_back(this);
  appendAppRoute(route);
  return route;
}

void FrameWindow::appendAppRoute(std::vector<CmdTarget*>& route) {
  if (!g_appTarget) return;
  for (CmdTarget* t : g_appTarget->commandRoute())
    if (t) route.push_back(t);
}

void FrameWindow::setAppTarget(CmdTarget* app) { g_appTarget = app; }
CmdTarget* FrameWindow::appTarget() { return g_appTarget; }

void FrameWindow::setMenu(const Menu& menu) {
  f_->menu = std::make_unique<Menu>(menu);
  drawMenuBar();
}

const Menu* FrameWindow::menu() const { return f_->menu.get(); }

void FrameWindow::drawMenuBar() {
  if (!f_->main) return;
  if (!f_->menu || f_->menu->getMenuItemCount() == 0) {
    if (QMenuBar* old = f_->main->menuWidget() ? qobject_cast<QMenuBar*>(f_->main->menuWidget()) : nullptr) {
      f_->main->setMenuWidget(nullptr);
      old->deleteLater();
    }
    return;
  }
  Menu shown = *f_->menu;
  extendMenu(shown);
  std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t, bool>> items;
  std::vector<std::shared_ptr<Menu>> popups;
  for (const Menu::Item& item : shown.items()) {
    items.emplace_back(item.text, item.id, item.flags, item.popup != nullptr);
    popups.push_back(item.popup);
  }
  // A page of another frame usually brings a menu of the same titles: the bar shown stays and
  // only its pop-ups change. A new bar would take the old one's place in the frame's layout, and
  // every page would be laid out and painted again twice (bar gone, bar back) at each switch.
  if (f_->builtBar && f_->main->menuWidget() == f_->builtBar.data() && items == f_->builtItems) {
    f_->builtPopups = std::move(popups);
    f_->builtBar->setVisible(menuBarShown());
    onMenuBarBuilt(f_->builtBar);  // what the bar holds beside its menus follows the new state
    return;
  }
  QMenuBar* bar = detail::newHookedMenuBar(*this);
  const WindowId me = id();
  auto chosen = [me](std::uint32_t cmd) { postMessage(me, WM_COMMAND, makeWParam(cmd, 0), 0); };
  for (const Menu::Item& item : shown.items()) {
    if (item.popup) {
      QMenu* m = bar->addMenu(QString::fromStdString(item.text));
      item.popup->fillQMenu(m, this, this, chosen);
      // Each opening updates the pop-up's items first (lists built as it opens).
      const std::size_t position = std::size_t(&item - shown.items().data());
      QObject::connect(m, &QMenu::aboutToShow, m, [this, m, chosen, position] {
        if (position >= f_->builtPopups.size() || !f_->builtPopups[position]) return;
        std::shared_ptr<Menu> popup = f_->builtPopups[position];
        if (exists()) send(WM_INITMENUPOPUP, reinterpret_cast<WParam>(popup.get()), WParam(position));
        popup->updateCommandUi(*this);
        m->clear();
        popup->fillQMenu(m, this, this, chosen);
      });
    } else if (item.flags & MF_SEPARATOR) {
      bar->addSeparator();
    } else {
      QAction* a = bar->addAction(QString::fromStdString(item.text));
      const std::uint32_t cmd = item.id;
      QObject::connect(a, &QAction::triggered, bar, [chosen, cmd] { chosen(cmd); });
    }
  }
  f_->main->setMenuBar(bar);  // deletes the bar shown before
  f_->builtBar = bar;
  f_->builtItems = std::move(items);
  f_->builtPopups = std::move(popups);
  if (!menuBarShown()) bar->hide();
  onMenuBarBuilt(bar);
}

FrameWindow* FrameWindow::frameOf(Window* w) {
  for (; w; w = w->parent())
    if (auto* f = dynamic_cast<FrameWindow*>(w)) return f;
  return nullptr;
}

LParam FrameWindow::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case WM_COMMAND: {
      const std::uint32_t cmd = loWord(w);
      const std::uint32_t code = hiWord(w);
      return routeCommand(cmd, code, WindowId(l)) ? 1 : 0;
    }
    case WM_SETFOCUS: {
      // Focus given to a frame goes on to the view current in it (through the active child
      // frame of an MDI frame), as on the desktop, so the keys typed next reach that view.
      FrameWindow* frame = activeFrame();
      View* view = frame ? frame->activeView() : nullptr;
      if (view && view->exists() && view->isVisible() && view->id() != id()) {
        view->setFocus();
        return 0;
      }
      break;
    }
    case WM_NCLBUTTONDOWN:
      if (int(w) == HTCAPTION) {
        dragMove(Point{xFromLParam(l), yFromLParam(l)});
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // The window commands of the caption buttons and the system menu, as the default
      // handling does them: closing asks the frame (its close handler may refuse).
      switch (std::uint32_t(w) & 0xFFF0) {
        case SC_CLOSE: send(WM_CLOSE); return 0;
        case SC_MINIMIZE: show(SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: show(SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: show(SW_RESTORE); return 0;
        default: break;
      }
      break;
    default:
      break;
  }
  return Window::windowProc(msg, w, l);
}

void FrameWindow::onDestroy() {
  f_->activeView = nullptr;
  f_->client = nullptr;
}

// --- the program-drawn menu bar ---

namespace {

QMenuBar* frameMenuBar(QMainWindow* main) {
  return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
}

}  // namespace

void FrameWindow::setMenuBarHooks(MenuBarHooks* hooks) {
  menuBarHooks_ = hooks;
  invalidateMenuBar();
}

void FrameWindow::showMenuBar(bool show) {
  menuBarHidden_ = !show;
  if (QMenuBar* bar = frameMenuBar(f_->main)) bar->setVisible(menuBarShown());
}

bool FrameWindow::isMenuBarVisible() const {
  QMenuBar* bar = frameMenuBar(f_->main);
  return bar && menuBarShown() && !bar->isHidden();
}

// The bar is the frame's caption as well: a full-screen frame has none.
bool FrameWindow::menuBarShown() const { return !menuBarHidden_ && !fullScreen_; }

Rect FrameWindow::menuBarRect() const {
  QMenuBar* bar = frameMenuBar(f_->main);
  if (!bar) return {};
  return Rect{0, 0, bar->width(), bar->height()};
}

void FrameWindow::invalidateMenuBar() {
  if (QMenuBar* bar = frameMenuBar(f_->main)) bar->update();
}

// Full screen: the frame style swaps whole (visibility and enabling kept) and the top-level
// widget follows the state.
void FrameWindow::setFullScreen(bool on) {
  if (!exists()) return;
  const std::uint32_t kept = style() & (WS_VISIBLE | WS_DISABLED);
  const std::uint32_t wanted = (on ? kFullScreenStyle : kNormalFrameStyle) | kept;
  modifyStyle(~wanted, wanted);
  fullScreen_ = on;
  if (QMenuBar* bar = frameMenuBar(f_->main)) bar->setVisible(menuBarShown());
  QWidget* w = widget();
  if (!w || isChild()) return;
  QWidget* top = w->window();
  if (on) {
    top->showFullScreen();
  } else if (top->isFullScreen()) {
    top->showNormal();
  }
}

}  // namespace plat
