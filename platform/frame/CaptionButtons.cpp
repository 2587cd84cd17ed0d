// The caption-button group of an MDI frame's menu bar: layout, painting, clicks and hooks.
#include "platform/frame/CaptionButtons.h"
#include "platform/frame/CaptionButtonPlaces.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include "platform/controls/ControlConstants.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/CaptionButtonsInternal.h"
#include "platform/paint/Dc.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

namespace plat {

namespace {

// The group follows the active child's state between the frame's own notices.
constexpr int kRefreshMs = 250;
constexpr int kButtonInset = 2;

std::uint32_t commandOf(CaptionButtonKind kind) {
  switch (kind) {
    case CaptionButtonKind::Help: return SC_CONTEXTHELP;
    case CaptionButtonKind::MaxRestore: return SC_RESTORE;
    case CaptionButtonKind::Minimize: return SC_MINIMIZE;
    case CaptionButtonKind::Maximize: return SC_MAXIMIZE;
    case CaptionButtonKind::Close: return SC_CLOSE;
  }
  return 0;
}

// The buttons of the child in the group's coordinates, left to right, without hover state.
std::vector<CaptionButtonInfo> layoutButtons(const MdiChild* child, Size size) {
  std::vector<CaptionButtonInfo> out;
  if (!child || !child->isMaximized()) return out;
  const std::uint32_t style = child->style();
  std::vector<CaptionButtonKind> kinds;
  if ((style & WS_MAXIMIZEBOX) && (child->exStyle() & WS_EX_CONTEXTHELP)) kinds.push_back(CaptionButtonKind::Help);
  if (style & WS_MINIMIZEBOX) {
    kinds.push_back(CaptionButtonKind::Minimize);
    kinds.push_back(CaptionButtonKind::MaxRestore);
  } else if (style & WS_MAXIMIZEBOX) {
    kinds.push_back(CaptionButtonKind::Maximize);
  }
  if (style & WS_SYSMENU) kinds.push_back(CaptionButtonKind::Close);
  int x = 0;
  for (CaptionButtonKind k : kinds) {
    CaptionButtonInfo b;
    b.kind = k;
    b.command = commandOf(k);
    b.rect = Rect{x, 0, x + size.cx, size.cy};
    b.enabled = child->isEnabled();
    out.push_back(b);
    x += size.cx;
  }
  return out;
}

// The order the buttons are painted in: help, the pair (maximise/restore, minimise), the
// single maximise, close.
int paintRank(CaptionButtonKind k) {
  switch (k) {
    case CaptionButtonKind::Help: return 0;
    case CaptionButtonKind::MaxRestore: return 1;
    case CaptionButtonKind::Minimize: return 2;
    case CaptionButtonKind::Maximize: return 3;
    case CaptionButtonKind::Close: return 4;
  }
  return 5;
}

}  // namespace

// The group's widget in the menu bar's corner.
class CaptionButtonGroup : public QWidget {
 public:
  // Made in its bar: shown before, it would be a window of its own at the screen's corner.
  CaptionButtonGroup(MdiFrame* frame, QWidget* bar) : QWidget(bar), frame_(frame), alive_(frame->id()) {
    setMouseTracking(true);
    // It paints all of its place: the bar's face under it need not be painted for it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* timer = new QTimer(this);
    // The poll repaints only what changed: at rest it would repaint the group (and, before
    // the group was opaque, the whole bar) four times a second.
    QObject::connect(timer, &QTimer::timeout, this, [this] { refresh(false); });
    timer->start(kRefreshMs);
    refresh();
  }

  MdiFrame* frame() const { return plat::isWindow(alive_) ? frame_ : nullptr; }

  // The buttons where they stand, without their hover and press state: asking where the
  // pointer is goes to the X server and waits for its answer.
  std::vector<CaptionButtonInfo> places() const {
    MdiFrame* f = frame();
    return f ? layoutButtons(f->activeChild(), f->captionButtonSize()) : std::vector<CaptionButtonInfo>{};
  }

  std::vector<CaptionButtonInfo> buttons() const {
    std::vector<CaptionButtonInfo> list = places();
    // A button is hovered, or pressed, only with the pointer over the group.
    if (list.empty() || !underMouse()) return list;
    const QPoint local = mapFromGlobal(QCursor::pos());
    for (std::size_t i = 0; i < list.size(); ++i) {
      list[i].hover = list[i].rect.contains(Point{local.x(), local.y()});
      list[i].pressed = int(i) == pressed_ && list[i].hover;
    }
    return list;
  }

  // Lays the group out again and repaints it; unless asked always, only when its buttons changed
  // since they were last painted.
  void refresh(bool always = true) {
    const auto list = buttons();
    const QSize want = list.empty() ? QSize(0, 0) : QSize(list.back().rect.right, list.back().rect.bottom);
    const bool changed = want != size() || isHidden() != list.empty();
    if (want != size()) setFixedSize(want);
    setVisible(!list.empty());
    // The bar places its corner widget only when it lays its items out: a new size or a
    // group shown under a bar laid out before would stay where it was (at the bar's left).
    if (changed)
      if (auto* bar = qobject_cast<QMenuBar*>(parentWidget())) {
        bar->updateGeometry();
        QResizeEvent relayout(bar->size(), bar->size());
        QCoreApplication::sendEvent(bar, &relayout);
      }
    if (always || changed || list != painted_) update();
  }

  QSize sizeHint() const override { return size(); }

  // Paints the group into a Dc at its origin.
  void paintInto(Dc& dc) const {
    auto list = buttons();
    std::stable_sort(list.begin(), list.end(), [](const CaptionButtonInfo& a, const CaptionButtonInfo& b) {
      return paintRank(a.kind) < paintRank(b.kind);
    });
    MdiFrame* f = frame();
    CaptionButtonHooks* hooks = f ? f->captionButtonHooks() : nullptr;
    for (const CaptionButtonInfo& b : list)
      if (!hooks || !hooks->paint(dc, b)) drawCaptionButton(dc, b);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    painted_ = buttons();
    QPainter p(this);
    detail::paintThroughDc(p, Rect{0, 0, width(), height()}, [this](Dc& dc, const Rect& r) {
      dc.fillSolidRect(r, getSysColor(COLOR_MENU));
      paintInto(dc);
    });
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = indexAt(e->position().toPoint());
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const int at = indexAt(e->position().toPoint());
    const int was = pressed_;
    pressed_ = -1;
    update();
    if (at < 0 || at != was) return;
    const auto list = buttons();
    MdiFrame* f = frame();
    const QPoint g = e->globalPosition().toPoint();
    if (f && at < int(list.size())) f->actOnCaptionButton(list[std::size_t(at)], Point{g.x(), g.y()});
  }
  void mouseMoveEvent(QMouseEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }

 private:
  int indexAt(QPoint p) const {
    const auto list = buttons();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i].rect.contains(Point{p.x(), p.y()})) return int(i);
    return -1;
  }

  MdiFrame* frame_;
  WindowId alive_;
  int pressed_ = -1;
  std::vector<CaptionButtonInfo> painted_;
};

void drawCaptionButton(Dc& dc, const CaptionButtonInfo& b) {
  Rect r = b.rect;
  dc.drawEdge(r, b.pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
  const Color fg = getSysColor(b.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  PenSelect pen(dc, Pen(PS_SOLID, 1, fg));
  BrushSelect brush(dc, Brush::null());
  const int off = b.pressed ? 1 : 0;
  const int k = std::max(2, std::min(r.width(), r.height()) / 4);
  const int cx = (r.left + r.right) / 2 + off, cy = (r.top + r.bottom) / 2 + off;
  switch (b.kind) {
    case CaptionButtonKind::Close:
      dc.moveTo(cx - k, cy - k);
      dc.lineTo(cx + k + 1, cy + k + 1);
      dc.moveTo(cx + k, cy - k);
      dc.lineTo(cx - k - 1, cy + k + 1);
      break;
    case CaptionButtonKind::Minimize:
      dc.moveTo(cx - k, cy + k);
      dc.lineTo(cx + k + 1, cy + k);
      break;
    case CaptionButtonKind::Maximize:
      dc.rectangle(cx - k, cy - k, cx + k + 1, cy + k + 1);
      break;
    case CaptionButtonKind::MaxRestore:
      dc.rectangle(cx - k, cy - k + 2, cx + k - 1, cy + k + 1);
      dc.rectangle(cx - k + 2, cy - k, cx + k + 1, cy + k - 1);
      break;
    case CaptionButtonKind::Help:
      dc.drawText("?", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
  }
}

void MdiFrame::setCaptionButtonHooks(CaptionButtonHooks* hooks) {
  caption_->hooks = hooks;
  if (auto* g = static_cast<CaptionButtonGroup*>(caption_->group.data())) g->refresh();
}

CaptionButtonHooks* MdiFrame::captionButtonHooks() const { return caption_->hooks; }

Size MdiFrame::captionButtonSize() const {
  // The system's caption-button size less its 2-pixel frame.
  Size s{getSystemMetrics(SM_CXSIZE) - kButtonInset, getSystemMetrics(SM_CYSIZE) - kButtonInset};
  if (caption_->hooks) caption_->hooks->measure(s);
  s.cx = std::max(1, s.cx);
  s.cy = std::max(1, s.cy);
  return s;
}

std::vector<CaptionButtonInfo> MdiFrame::captionButtons() const {
  if (auto* g = static_cast<CaptionButtonGroup*>(caption_->group.data())) return g->buttons();
  return layoutButtons(activeChild(), captionButtonSize());
}

bool MdiFrame::clickCaptionButton(CaptionButtonKind kind) {
  for (const CaptionButtonInfo& b : captionButtons()) {
    if (b.kind != kind) continue;
    Point at{(b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2};
    if (QWidget* g = caption_->group.data()) {
      const QPoint s = g->mapToGlobal(QPoint(at.x, at.y));
      at = Point{s.x(), s.y()};
    }
    actOnCaptionButton(b, at);
    return true;
  }
  return false;
}

Bitmap MdiFrame::renderCaptionButtons() const {
  const auto list = captionButtons();
  if (list.empty()) return {};
  QImage img(list.back().rect.right, list.back().rect.bottom, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    Dc dc(img);
    dc.fillSolidRect(Rect{0, 0, img.width(), img.height()}, getSysColor(COLOR_MENU));
    if (auto* g = static_cast<CaptionButtonGroup*>(caption_->group.data())) {
      g->paintInto(dc);
    } else {
      for (const CaptionButtonInfo& b : list)
        if (!caption_->hooks || !caption_->hooks->paint(dc, b)) drawCaptionButton(dc, b);
    }
  }
  return Bitmap(img);
}

void MdiFrame::actOnCaptionButton(const CaptionButtonInfo& button, Point screenPt) {
  if (caption_->hooks && caption_->hooks->click(button, screenPt)) return;
  MdiChild* child = activeChild();
  if (!child) return;
  switch (button.command) {
    case SC_CLOSE: child->close(); break;
    case SC_RESTORE:
    case SC_MINIMIZE: mdiRestore(child); break;
    case SC_MAXIMIZE: mdiMaximize(child); break;
    default:
      child->send(WM_SYSCOMMAND, button.command, makeLParam(screenPt.x, screenPt.y));
      break;
  }
}

void MdiFrame::onMenuBarBuilt(QMenuBar* bar) {
  // The main window hands the corner widget of the bar it replaces to the new one: a second
  // group would leave the first one lying over the bar's first menus.
  auto* group = dynamic_cast<CaptionButtonGroup*>(bar->cornerWidget(Qt::TopRightCorner));
  if (!group) {
    group = new CaptionButtonGroup(this, bar);
    bar->setCornerWidget(group, Qt::TopRightCorner);
  }
  caption_->group = group;
  group->refresh();
}

std::vector<CaptionButtonInfo> captionButtonsOnScreen(const MdiFrame& frame) {
  auto* main = qobject_cast<QMainWindow*>(frame.widget());
  auto* bar = main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
  auto* group = bar ? dynamic_cast<CaptionButtonGroup*>(bar->cornerWidget(Qt::TopRightCorner)) : nullptr;
  if (!group || !group->isVisible()) return {};
  std::vector<CaptionButtonInfo> buttons = group->places();
  // The group moves to the screen as a whole: its origin is looked up once.
  const QPoint origin = group->mapToGlobal(QPoint(0, 0));
  for (CaptionButtonInfo& b : buttons) {
    const QPoint at = origin + QPoint(b.rect.left, b.rect.top);
    b.rect = Rect{at.x(), at.y(), at.x() + b.rect.width(), at.y() + b.rect.height()};
  }
  return buttons;
}

Rect captionButtonOnScreen(const MdiFrame& frame, CaptionButtonKind kind) {
  for (const CaptionButtonInfo& b : captionButtonsOnScreen(frame))
    if (b.kind == kind) return b.rect;
  return {};
}

}  // namespace plat
