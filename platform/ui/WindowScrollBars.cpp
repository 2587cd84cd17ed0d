// The windows' own scroll bars: Qt bars along the right and bottom edges of the client area
// that keep the window's scroll information and report the user's scrolling as messages; and
// moving client-area pixels.
#include "platform/ui/ScrollInfo.h"

#include <QAbstractSlider>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

#include "platform/paint/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowInternal.h"

namespace plat {

namespace detail {

int scrollCodeOfSliderAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
  }
}

}  // namespace detail

// One bar: the window's information and the widget that shows it (made when first shown).
struct WindowScrollBar {
  ScrollInfo info{SIF_ALL, 0, 100, 0, 0, 0};  // a new bar's range is 0 ... 100
  QPointer<QScrollBar> widget;
  bool tracking = false;
  int trackPos = 0;
  bool disabled = false;  // SIF_DISABLENOSCROLL with nothing to scroll
};

struct WindowScrollBars {
  WindowScrollBar bars[2];  // SB_HORZ, SB_VERT
  QPointer<QWidget> corner;  // the square where two shown bars meet
};

namespace {

constexpr std::uint32_t styleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

int scrollLimit(const ScrollInfo& si) {
  return std::max(si.nMin, si.nMax - std::max(0, int(si.nPage) - 1));
}

bool hasSomethingToScroll(const ScrollInfo& si) {
  return si.nMax > si.nMin && (si.nPage == 0 || si.nPage <= unsigned(si.nMax - si.nMin));
}

WindowScrollBars& barsOf(WindowPrivate& d) {
  if (!d.scrollBars) d.scrollBars = std::make_shared<WindowScrollBars>();
  return *d.scrollBars;
}

// Shows the stored information on the widget without reporting anything.
void applyToWidget(WindowScrollBar& b) {
  QScrollBar* w = b.widget;
  if (!w) return;
  QSignalBlocker block(w);
  w->setRange(b.info.nMin, scrollLimit(b.info));
  w->setPageStep(int(std::max(1u, b.info.nPage)));
  if (!b.tracking) w->setValue(b.info.nPos);
  w->setEnabled(!b.disabled);
}

// The user's step: the window hears it, then the thumb shows what the window stored.
void report(WindowPrivate& d, int bar, int code, int thumbPos) {
  WindowScrollBar& b = barsOf(d).bars[bar];
  const MsgId msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
  // The window reads the thumb's place (SIF_TRACKPOS) while it hears either thumb code.
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
    b.tracking = true;
    b.trackPos = thumbPos;
  }
  const int pos = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? thumbPos : b.info.nPos;
  auto alive = d.alive;
  const WindowId id = d.id;
  sendMessage(id, msg, makeWParam(std::uint32_t(code), std::uint32_t(pos) & 0xFFFF), 0);
  if (!*alive || !d.id) return;
  if (code == SB_THUMBTRACK) return;
  b.tracking = false;
  sendMessage(id, msg, makeWParam(SB_ENDSCROLL, 0), 0);
  if (*alive && d.scrollBars) applyToWidget(d.scrollBars->bars[bar]);
}

QScrollBar* makeBar(WindowPrivate& d, int bar) {
  auto* w = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, d.widget);
  w->setFocusPolicy(Qt::NoFocus);
  // The widget may outlive its window for a moment (deleted later): ask first.
  auto alive = d.alive;
  auto live = [alive, &d] { return *alive && d.id != 0 && d.scrollBars; };
  QObject::connect(w, &QAbstractSlider::actionTriggered, w, [live, &d, bar, w](int action) {
    const int code = detail::scrollCodeOfSliderAction(action);
    if (code < 0 || !live()) return;  // thumb moves come through sliderMoved
    w->setSliderPosition(d.scrollBars->bars[bar].info.nPos);
    report(d, bar, code, 0);
  });
  QObject::connect(w, &QAbstractSlider::sliderMoved, w, [live, &d, bar](int v) {
    if (live()) report(d, bar, SB_THUMBTRACK, v);
  });
  QObject::connect(w, &QAbstractSlider::sliderReleased, w, [live, &d, bar, w] {
    if (live()) report(d, bar, SB_THUMBPOSITION, w->sliderPosition());
  });
  return w;
}

}  // namespace

Size WindowPrivate::scrollBarExtent() const {
  if (nativeWidget) return {0, 0};  // wrapped Qt controls bring their own bars
  return {(style & WS_VSCROLL) ? getSystemMetrics(SM_CXVSCROLL) : 0,
          (style & WS_HSCROLL) ? getSystemMetrics(SM_CYHSCROLL) : 0};
}

void WindowPrivate::layoutScrollBars() {
  if (nativeWidget || !widget) return;
  if (!scrollBars && !(style & (WS_VSCROLL | WS_HSCROLL))) return;
  WindowScrollBars& all = barsOf(*this);
  const Rect c = q->clientRect();
  const Size ext = scrollBarExtent();
  for (int bar : {SB_HORZ, SB_VERT}) {
    WindowScrollBar& b = all.bars[bar];
    const bool shown = (style & styleBit(bar)) != 0;
    if (!shown) {
      if (b.widget) b.widget->hide();
      continue;
    }
    if (!b.widget) b.widget = makeBar(*this, bar);
    if (bar == SB_VERT)
      b.widget->setGeometry(nc + c.width(), nc + clientTop, ext.cx, c.height());
    else
      b.widget->setGeometry(nc, nc + clientTop + c.height(), c.width(), ext.cy);
    applyToWidget(b);
    b.widget->show();
    b.widget->raise();
  }
  const bool corner = ext.cx > 0 && ext.cy > 0;
  if (corner && !all.corner) {
    all.corner = new QWidget(widget);
    all.corner->setAutoFillBackground(true);
  }
  if (all.corner) {
    all.corner->setGeometry(nc + c.width(), nc + clientTop + c.height(), ext.cx, ext.cy);
    all.corner->setVisible(corner);
  }
}

int Window::setScrollInfo(int bar, const ScrollInfo& in, bool redraw) {
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  WindowPrivate& d = *d_;
  WindowScrollBar& b = barsOf(d).bars[bar];
  ScrollInfo& si = b.info;
  if (in.mask & SIF_RANGE) {
    si.nMin = in.nMin;
    si.nMax = std::max(in.nMin, in.nMax);
  }
  if (in.mask & SIF_PAGE) si.nPage = std::min<unsigned>(in.nPage, unsigned(si.nMax - si.nMin) + 1u);
  if (in.mask & SIF_POS) si.nPos = in.nPos;
  si.nPos = std::clamp(si.nPos, si.nMin, scrollLimit(si));
  if (in.mask & (SIF_RANGE | SIF_PAGE)) {
    const bool scrolls = hasSomethingToScroll(si);
    b.disabled = !scrolls && (in.mask & SIF_DISABLENOSCROLL);
    if (exists() && !d.nativeWidget) {
      if (scrolls || b.disabled)
        modifyStyle(0, styleBit(bar));
      else
        modifyStyle(styleBit(bar), 0);
    }
  }
  if (d.scrollBars) applyToWidget(d.scrollBars->bars[bar]);
  return si.nPos;
}

bool Window::getScrollInfo(int bar, ScrollInfo* info) const {
  if (!info || (bar != SB_HORZ && bar != SB_VERT)) return false;
  const WindowScrollBar none;
  const WindowScrollBar& b = d_->scrollBars ? d_->scrollBars->bars[bar] : none;
  if (info->mask & SIF_RANGE) {
    info->nMin = b.info.nMin;
    info->nMax = b.info.nMax;
  }
  if (info->mask & SIF_PAGE) info->nPage = b.info.nPage;
  if (info->mask & SIF_POS) info->nPos = b.info.nPos;
  if (info->mask & SIF_TRACKPOS) info->nTrackPos = b.tracking ? b.trackPos : b.info.nPos;
  return true;
}

int Window::setScrollPos(int bar, int pos, bool redraw) {
  const int before = getScrollPos(bar);
  ScrollInfo si;
  si.mask = SIF_POS;
  si.nPos = pos;
  setScrollInfo(bar, si, redraw);
  return before;
}

int Window::getScrollPos(int bar) const {
  ScrollInfo si;
  si.mask = SIF_POS;
  return getScrollInfo(bar, &si) ? si.nPos : 0;
}

void Window::showScrollBar(int bar, bool show) {
  std::uint32_t bits = 0;
  if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
  if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
  if (!exists() || d_->nativeWidget || !bits) return;
  if (show)
    modifyStyle(0, bits);
  else
    modifyStyle(bits, 0);
}

void Window::scrollWindow(int dx, int dy, const Rect* scrollRect, const Rect* clip) {
  WindowPrivate& d = *d_;
  if (!exists() || (dx == 0 && dy == 0)) return;
  d.fitBuffer();
  const Rect client = clientRect();
  const QRect all(0, 0, client.width(), client.height());
  const auto toQ = [](const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); };
  const QRect source = scrollRect ? toQ(*scrollRect).intersected(all) : all;
  const QRect bounds = clip ? toQ(*clip).intersected(all) : all;
  // What lands inside both the moved rectangle and the clip.
  const QRect target = source.translated(dx, dy).intersected(source).intersected(bounds);
  if (!target.isEmpty() && !d.buffer.isNull()) {
    const QImage moved = d.buffer.copy(target.translated(-dx, -dy));
    QPainter p(&d.buffer);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target.topLeft(), moved);
  }
  const QRegion area = QRegion(source).intersected(bounds);
  // Pending repaints inside the area travel with their pixels.
  QRegion pending = d.invalid.intersected(area).translated(dx, dy).intersected(area);
  QRegion uncovered = area.subtracted(QRegion(target));
  d.invalid = d.invalid.subtracted(area) + pending + uncovered;
  if (!uncovered.isEmpty()) d.eraseNeeded = true;
  if (QWidget* w = d.widget) w->update(area.boundingRect().translated(d.clientOrigin()));
}

}  // namespace plat
