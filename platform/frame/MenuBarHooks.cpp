// The frame's menu bar with the program's hooks: its face painted by the program, the items
// drawn over it, and presses, double clicks and moves off the items handed to the program.
#include "platform/frame/MenuBarHooks.h"

#include <QEnterEvent>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>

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
    if (bar.isEmpty()) return;
    QImage face(bar.width(), bar.height(), QImage::Format_RGB32);
    face.fill(Qt::white);
    bool painted = false;
    {
      Dc dc(face);
      painted = hooks->paintFace(dc, bar, itemsRight);
    }
    if (!painted) {
      p.end();
      QMenuBar::paintEvent(e);
      return;
    }
    p.drawImage(0, 0, face);
    // The items over the program's face: the style's item without its background, its text in
    // a colour that stands out from the face under it (a skin may paint the bar dark).
    for (QAction* action : actions()) {
      const QRect r = actionGeometry(action);
      if (r.isEmpty() || !action->isVisible()) continue;
      QStyleOptionMenuItem opt;
      initStyleOption(&opt, action);
      opt.rect = r;
      opt.palette.setBrush(QPalette::Window, Qt::transparent);
      opt.palette.setBrush(QPalette::Button, Qt::transparent);
      const QColor text = detail::menuBarTextOver(face, r);
      for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        opt.palette.setColor(group, QPalette::ButtonText, text);
        opt.palette.setColor(group, QPalette::WindowText, text);
        opt.palette.setColor(group, QPalette::Text, text);
      }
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

QColor detail::menuBarTextOver(const QImage& face, const QRect& item) {
  // The mean perceived brightness of the face under the item (every other pixel is enough).
  const QRect r = item.intersected(face.rect());
  double sum = 0;
  int count = 0;
  for (int y = r.top(); y <= r.bottom(); y += 2)
    for (int x = r.left(); x <= r.right(); x += 2) {
      const QRgb px = face.pixel(x, y);
      sum += 0.299 * qRed(px) + 0.587 * qGreen(px) + 0.114 * qBlue(px);
      ++count;
    }
  if (count == 0) return QColor(Qt::black);
  return sum / count < 128 ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black);
}

QMenuBar* detail::newHookedMenuBar(FrameWindow& frame) { return new HookedMenuBar(frame); }

}  // namespace plat
