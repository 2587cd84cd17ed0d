// The frame's menu bar with the program's hooks: its face painted by the program, the items
// drawn over it, and presses, double clicks and moves off the items handed to the program.
#include "platform/frame/MenuBarHooks.h"

#include <QEnterEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

#include "platform/controls/OwnerDraw.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {

std::uint32_t menuBarKeyFlags(const QMouseEvent* e) {
  std::uint32_t flags = 0;
  if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
  if (e->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

class HookedMenuBar : public QMenuBar {
 public:
  explicit HookedMenuBar(FrameWindow& frame) : frame_(frame) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    MenuBarHooks* hooks = frame_.menuBarHooks();
    if (!hooks) {
      QMenuBar::paintEvent(e);
      return;
    }
    QPainter p(this);
    const Rect bar{0, 0, width(), height()};
    int itemsRight = 0;
    for (QAction* action : actions())
      if (action->isVisible()) itemsRight = std::max(itemsRight, actionGeometry(action).right() + 1);
    bool painted = false;
    detail::paintThroughDc(p, bar, [&](Dc& dc, const Rect& rc) { painted = hooks->paintFace(dc, rc, itemsRight); });
    if (!painted) {
      p.end();
      QMenuBar::paintEvent(e);
      return;
    }
    // The items over the program's face: the style's item without its background.
    for (QAction* action : actions()) {
      const QRect r = actionGeometry(action);
      if (r.isEmpty() || !action->isVisible()) continue;
      QStyleOptionMenuItem opt;
      initStyleOption(&opt, action);
      opt.rect = r;
      opt.palette.setBrush(QPalette::Window, Qt::transparent);
      opt.palette.setBrush(QPalette::Button, Qt::transparent);
      style()->drawControl(QStyle::CE_MenuBarItem, &opt, &p, this);
    }
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && offItems(e, WM_LBUTTONDOWN)) return;
    QMenuBar::mousePressEvent(e);
  }

  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && offItems(e, WM_LBUTTONDBLCLK)) return;
    QMenuBar::mouseDoubleClickEvent(e);
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (MenuBarHooks* hooks = frame_.menuBarHooks()) {
      const QPoint pos = e->position().toPoint();
      hooks->hover(Point{pos.x(), pos.y()});
      if (offItems(e, WM_MOUSEMOVE)) return;
    }
    QMenuBar::mouseMoveEvent(e);
  }

  void leaveEvent(QEvent* e) override {
    if (MenuBarHooks* hooks = frame_.menuBarHooks()) hooks->leave();
    QMenuBar::leaveEvent(e);
  }

 private:
  // True when the hooks took the event at a point where no item is.
  bool offItems(QMouseEvent* e, MsgId msg) {
    MenuBarHooks* hooks = frame_.menuBarHooks();
    const QPoint pos = e->position().toPoint();
    if (!hooks || actionAt(pos)) return false;
    const Rect bar{0, 0, width(), height()};
    if (!hooks->mouse(menuBarKeyFlags(e), Point{pos.x(), pos.y()}, bar, msg)) return false;
    e->accept();
    return true;
  }

  FrameWindow& frame_;
};

}  // namespace

QMenuBar* detail::newHookedMenuBar(FrameWindow& frame) { return new HookedMenuBar(frame); }

}  // namespace plat
