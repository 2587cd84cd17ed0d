#include "platform/frame/ScrollView.h"

#include <algorithm>

#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"

namespace plat {

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

void ScrollView::setScrollSizes(int mapMode, Size total, Size page, Size line) {
  mapMode_ = mapMode;
  total_ = Size{std::max(0, total.cx), std::max(0, total.cy)};
  page_ = page.cx > 0 && page.cy > 0 ? page : Size{std::max(1, total_.cx / 10), std::max(1, total_.cy / 10)};
  line_ = line.cx > 0 && line.cy > 0 ? line : Size{std::max(1, total_.cx / 100), std::max(1, total_.cy / 100)};
  scrollToPosition(pos_);
}

Point ScrollView::maxScrollPosition() const {
  const Rect cr = exists() ? clientRect() : Rect{};
  return Point{std::max(0, total_.cx - cr.width()), std::max(0, total_.cy - cr.height())};
}

void ScrollView::scrollToPosition(Point p) {
  const Point m = maxScrollPosition();
  const Point clamped{std::clamp(p.x, 0, m.x), std::clamp(p.y, 0, m.y)};
  if (clamped.x == pos_.x && clamped.y == pos_.y) return;
  pos_ = clamped;
  if (exists()) invalidate();
}

void ScrollView::scrollBy(int dx, int dy) { scrollToPosition(Point{pos_.x + dx, pos_.y + dy}); }

void ScrollView::onPrepareDc(Dc& dc, PrintInfo* info) {
  if (mapMode_ > 0) dc.setMapMode(mapMode_);
  if (!info) dc.setViewportOrg(-pos_.x, -pos_.y);
}

bool ScrollView::onMouseWheel(std::uint32_t flags, int delta, Point screenPt) {
  if (total_.cy <= 0) return false;
  // Three lines a notch, as the desktop scrolls.
  scrollBy(0, -delta * 3 * line_.cy / WHEEL_DELTA);
  return true;
}

void ScrollView::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) {
  switch (vk) {
    case VK_UP: scrollBy(0, -line_.cy); return;
    case VK_DOWN: scrollBy(0, line_.cy); return;
    case VK_LEFT: scrollBy(-line_.cx, 0); return;
    case VK_RIGHT: scrollBy(line_.cx, 0); return;
    case VK_PRIOR: scrollBy(0, -page_.cy); return;
    case VK_NEXT: scrollBy(0, page_.cy); return;
    case VK_HOME: scrollToPosition(Point{0, 0}); return;
    case VK_END: scrollToPosition(maxScrollPosition()); return;
    default: View::onKeyDown(vk, repeat, flags);
  }
}

void ScrollView::onSize(std::uint32_t type, int cx, int cy) { scrollToPosition(pos_); }

}  // namespace plat
