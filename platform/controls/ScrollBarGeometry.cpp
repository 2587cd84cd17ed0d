// The geometry of a window's scroll bar, read from the Qt bar that shows it and its style.
#include "platform/controls/ScrollBarGeometry.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "platform/ui/WindowInternal.h"

namespace plat {

namespace {

// The bar of the window: a wrapped scroll area's own, else one of the window's edge bars (not
// a scroll-bar control of a child window).
QScrollBar* findWindowBar(QWidget* widget, Qt::Orientation orientation) {
  if (!widget) return nullptr;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
    return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
  for (QScrollBar* bar : widget->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (bar->orientation() == orientation && !detail::windowOfWidget(bar)) return bar;
  return nullptr;
}

// QScrollBar keeps its own option builder to itself: the same fields, filled here.
QStyleOptionSlider sliderOption(const QScrollBar& bar) {
  QStyleOptionSlider opt;
  opt.initFrom(&bar);
  opt.subControls = QStyle::SC_All;
  opt.activeSubControls = QStyle::SC_None;
  opt.orientation = bar.orientation();
  opt.minimum = bar.minimum();
  opt.maximum = bar.maximum();
  opt.sliderPosition = bar.sliderPosition();
  opt.sliderValue = bar.value();
  opt.singleStep = bar.singleStep();
  opt.pageStep = bar.pageStep();
  opt.upsideDown = bar.invertedAppearance();
  if (bar.orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  return opt;
}

}  // namespace

bool getScrollBarInfo(const Window& window, int objectId, ScrollBarInfo* info) {
  if (!info || (objectId != OBJID_VSCROLL && objectId != OBJID_HSCROLL)) return false;
  if (!window.exists()) return false;
  *info = ScrollBarInfo{};
  const bool vertical = objectId == OBJID_VSCROLL;
  QScrollBar* bar = findWindowBar(detail::widgetOf(window.id()), vertical ? Qt::Vertical : Qt::Horizontal);
  if (!bar || !bar->isVisibleTo(bar->window())) return true;
  const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
  info->rcScrollBar = Rect{origin.x(), origin.y(), origin.x() + bar->width(), origin.y() + bar->height()};
  info->visible = true;
  const QStyleOptionSlider opt = sliderOption(*bar);
  QStyle* style = bar->style();
  const QRect arrow = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSubLine, bar);
  const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
  info->dxyLineButton = vertical ? arrow.height() : arrow.width();
  if (thumb.isValid() && !thumb.isEmpty()) {
    info->xyThumbTop = vertical ? thumb.top() : thumb.left();
    info->xyThumbBottom = vertical ? thumb.bottom() + 1 : thumb.right() + 1;
  }
  return true;
}

bool setMouseTransparent(Window& window, bool on) {
  QWidget* w = detail::widgetOf(window.id());
  if (!w) return false;
  w->setAttribute(Qt::WA_TransparentForMouseEvents, on);
  return true;
}

}  // namespace plat
