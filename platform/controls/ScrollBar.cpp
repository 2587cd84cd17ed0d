// Scroll bars on QScrollBar; the bar's own movement is undone until the owner sets the position.
#include "platform/controls/ScrollBar.h"

#include "platform/controls/ControlMessages.h"

#include <QScrollBar>

#include <algorithm>

namespace plat {

bool ScrollBar::create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle) {
  vertical_ = (style & SBS_VERT) != 0;
  auto* b = new QScrollBar(vertical_ ? Qt::Vertical : Qt::Horizontal);
  bar_ = b;
  QObject::connect(b, &QAbstractSlider::actionTriggered, b, [this](int action) {
    const int code = detail::scrollCodeOfSliderAction(action);
    if (code < 0) return;  // thumb moves come through sliderMoved
    bar_->setSliderPosition(pos_);  // the owner decides where the thumb goes
    userScroll(code);
  });
  QObject::connect(b, &QAbstractSlider::sliderMoved, b, [this](int v) { userScroll(SB_THUMBTRACK, v); });
  QObject::connect(b, &QAbstractSlider::sliderReleased, b, [this] { userScroll(SB_THUMBPOSITION, bar_->sliderPosition()); });
  if (!createControl(parent, rect, id, style, exStyle, b, "ScrollBar")) return false;
  apply();
  return true;
}

void ScrollBar::apply() {
  if (!bar_) return;
  QSignalBlocker blk(bar_);
  bar_->setRange(min_, std::max(min_, getScrollLimit()));
  bar_->setPageStep(std::max(1u, page_));
  if (!tracking_) bar_->setValue(pos_);
}

int ScrollBar::getScrollLimit() const {
  int limit = max_ - std::max(0, int(page_) - 1);
  return std::max(min_, limit);
}

bool ScrollBar::setScrollInfo(const ScrollInfo& info, bool) {
  if (info.mask & SIF_RANGE) {
    min_ = info.nMin;
    max_ = std::max(info.nMin, info.nMax);
  }
  if (info.mask & SIF_PAGE) page_ = std::min<unsigned>(info.nPage, unsigned(max_ - min_ + 1));
  if (info.mask & SIF_POS) pos_ = info.nPos;
  pos_ = std::clamp(pos_, min_, getScrollLimit());
  apply();
  return true;
}

bool ScrollBar::getScrollInfo(ScrollInfo* info, std::uint32_t mask) const {
  if (!info) return false;
  info->mask = mask;
  if (mask & SIF_RANGE) {
    info->nMin = min_;
    info->nMax = max_;
  }
  if (mask & SIF_PAGE) info->nPage = page_;
  if (mask & SIF_POS) info->nPos = pos_;
  if (mask & SIF_TRACKPOS) info->nTrackPos = tracking_ ? trackPos_ : pos_;
  return true;
}

int ScrollBar::setScrollPos(int pos, bool) {
  int old = pos_;
  pos_ = std::clamp(pos, min_, getScrollLimit());
  apply();
  return old;
}

void ScrollBar::setScrollRange(int minPos, int maxPos, bool) {
  min_ = minPos;
  max_ = std::max(minPos, maxPos);
  pos_ = std::clamp(pos_, min_, getScrollLimit());
  apply();
}

void ScrollBar::getScrollRange(int* minPos, int* maxPos) const {
  if (minPos) *minPos = min_;
  if (maxPos) *maxPos = max_;
}

void ScrollBar::userScroll(int code, int thumbPos) {
  Window* p = parent();
  if (!p) return;
  if (code == SB_THUMBTRACK) {
    tracking_ = true;
    trackPos_ = thumbPos;
  } else if (code == SB_THUMBPOSITION) {
    trackPos_ = thumbPos;
  }
  const MsgId m = vertical_ ? WM_VSCROLL : WM_HSCROLL;
  const int pos = (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) ? thumbPos : pos_;
  sendToParent(m, makeWParam(std::uint32_t(code), std::uint32_t(pos)), LParam(id()));
  if (!exists()) return;
  if (code != SB_THUMBTRACK) {
    tracking_ = false;
    sendToParent(m, makeWParam(SB_ENDSCROLL, 0), LParam(id()));
    if (exists()) apply();
  }
}

LParam ScrollBar::windowProc(MsgId msg, WParam w, LParam l) {
  switch (msg) {
    case SBM_SETPOS: return setScrollPos(int(w), l != 0);
    case SBM_GETPOS: return pos_;
    case SBM_SETRANGE: setScrollRange(int(w), int(l)); return pos_;
    case SBM_GETRANGE:
      getScrollRange(reinterpret_cast<int*>(w), reinterpret_cast<int*>(l));
      return 0;
    case SBM_SETSCROLLINFO:
      if (l) setScrollInfo(*reinterpret_cast<const ScrollInfo*>(l), w != 0);
      return pos_;
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<ScrollInfo*>(l);
      return si && getScrollInfo(si, si->mask) ? 1 : 0;
    }
    default: return Control::windowProc(msg, w, l);
  }
}

}  // namespace plat
