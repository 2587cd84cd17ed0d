// Drag lists on the list box: the viewport's mouse input goes through the handlers.
#include "platform/controls/DragListBox.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/EventHook.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>

namespace plat {

namespace {

constexpr int kDragMarkHeight = 2;

MsgId dragListMouseMessage(const QMouseEvent* m) {
  switch (m->type()) {
    case QEvent::MouseButtonPress: return m->button() == Qt::LeftButton ? WM_LBUTTONDOWN : 0;
    case QEvent::MouseButtonRelease: return m->button() == Qt::LeftButton ? WM_LBUTTONUP : 0;
    case QEvent::MouseButtonDblClick: return m->button() == Qt::LeftButton ? WM_LBUTTONDBLCLK : 0;
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    default: return 0;
  }
}

}  // namespace

bool DragListBox::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
                         std::uint32_t exStyle) {
  style &= ~(LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
  if (!ListBox::create(style, rect, parent, id, exStyle)) return false;
  auto* list = static_cast<QListWidget*>(widget());
  QWidget* vp = list->viewport();
  markWidget_ = new QWidget(vp);
  markWidget_->setAutoFillBackground(true);
  QPalette pal = markWidget_->palette();
  pal.setColor(QPalette::Window, Qt::black);
  markWidget_->setPalette(pal);
  markWidget_->setAttribute(Qt::WA_TransparentForMouseEvents);
  markWidget_->hide();
  // The left button on the rows goes through the handlers, which select and drag themselves.
  new detail::EventHook(vp, [this, list, vp](QEvent* e) {
    const auto t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
      return false;
    auto* m = static_cast<QMouseEvent*>(e);
    const MsgId msg = dragListMouseMessage(m);
    if (!msg || !exists()) return false;
    const QPoint at = vp->mapTo(list, m->position().toPoint());
    std::uint32_t flags = 0;
    if (m->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (m->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (m->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    if (msg == WM_MOUSEMOVE && !(flags & MK_LBUTTON)) return false;
    windowProc(msg, flags, makeLParam(at.x(), at.y()));
    return true;
  });
  return true;
}

int DragListBox::itemFromPt(Point p, bool autoScroll) {
  const Rect c = clientRect();
  if (p.y < c.top || p.y >= c.bottom) {
    if (autoScroll && getCount() > 0) {
      const int top = getTopIndex();
      setTopIndex(p.y < c.top ? std::max(0, top - 1) : std::min(getCount() - 1, top + 1));
    }
    return -1;
  }
  bool outside = true;
  const int i = itemFromPoint(p, &outside);
  return outside ? -1 : i;
}

void DragListBox::drawInsert(int index) {
  mark_ = (index >= 0 && index <= getCount()) ? index : -1;
  if (!markWidget_) return;
  if (mark_ < 0) {
    markWidget_->hide();
    return;
  }
  Rect r;
  int y = 0;
  if (mark_ < getCount() && getItemRect(mark_, &r)) y = r.top;
  else if (getCount() > 0 && getItemRect(getCount() - 1, &r)) y = r.bottom;
  QWidget* vp = markWidget_->parentWidget();
  const QPoint inVp = vp->mapFrom(widget(), QPoint(0, y));
  markWidget_->setGeometry(0, std::max(0, inVp.y() - kDragMarkHeight / 2), vp->width(), kDragMarkHeight);
  markWidget_->show();
  markWidget_->raise();
}

bool DragListBox::beginDrag(Point p) { return itemFromPt(p, false) >= 0; }

void DragListBox::dragging(Point p) { drawInsert(itemFromPt(p, true)); }

void DragListBox::cancelDrag(Point) { drawInsert(-1); }

void DragListBox::dropped(int, Point) { drawInsert(-1); }

void DragListBox::onLButtonDown(std::uint32_t flags, Point p) {
  const int row = itemFromPt(p, false);
  if (row < 0) return;
  setFocus();
  if (getCurSel() != row) {
    setCurSel(row);
    if (style() & LBS_NOTIFY) notifyCommand(LBN_SELCHANGE);
  }
  if (!exists() || !beginDrag(p)) return;
  source_ = row;
  setCapture();
}

void DragListBox::onMouseMove(std::uint32_t flags, Point p) {
  if (source_ < 0) return;
  dragging(p);
}

void DragListBox::onLButtonUp(std::uint32_t flags, Point p) {
  if (source_ < 0) return;
  const int source = source_;
  source_ = -1;
  ending_ = true;
  if (capture() == id()) releaseCapture();
  ending_ = false;
  dropped(source, p);
}

void DragListBox::onLButtonDblClk(std::uint32_t flags, Point p) {
  const int row = itemFromPt(p, false);
  if (row >= 0 && getCurSel() != row) setCurSel(row);
  if (style() & LBS_NOTIFY) notifyCommand(LBN_DBLCLK);
}

void DragListBox::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) {
  if (source_ >= 0 && vk == VK_ESCAPE) {
    source_ = -1;
    ending_ = true;
    if (capture() == id()) releaseCapture();
    ending_ = false;
    cancelDrag(Point{});
    return;
  }
  ListBox::onKeyDown(vk, repeat, flags);
}

void DragListBox::onCaptureChanged(WindowId newCapture) {
  if (source_ < 0 || ending_ || newCapture == id()) return;
  source_ = -1;
  cancelDrag(Point{});
}

}  // namespace plat
