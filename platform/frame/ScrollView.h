// A scroll view: a view larger than its window; the window shows a part of it from the scroll
// position, moved by the wheel, the keys and scrollTo.
#pragma once

#include "platform/frame/View.h"
#include "platform/paint/Geometry.h"

namespace plat {

class ScrollView : public View {
 public:
  ScrollView();
  ~ScrollView() override;

  // The whole size, a page and a line, in device units for MM_TEXT (the map mode is kept for
  // onPrepareDc). Empty page and line: a tenth and a hundredth of the total.
  void setScrollSizes(int mapMode, Size total, Size page = {}, Size line = {});
  int mapMode() const { return mapMode_; }
  Size totalSize() const { return total_; }
  Size pageSize() const { return page_; }
  Size lineSize() const { return line_; }

  // The point of the document shown at the window's top left corner.
  Point scrollPosition() const { return pos_; }
  // Scrolls, kept within the document (0 when it fits the window).
  void scrollToPosition(Point p);
  void scrollBy(int dx, int dy);
  Point maxScrollPosition() const;

  // Screen: the map mode and the origin moved by the scroll position; printer: the map mode.
  void onPrepareDc(Dc& dc, PrintInfo* info) override;

 protected:
  bool onMouseWheel(std::uint32_t flags, int delta, Point screenPt) override;
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  void onSize(std::uint32_t type, int cx, int cy) override;

 private:
  int mapMode_ = 0;
  Size total_{0, 0};
  Size page_{0, 0};
  Size line_{0, 0};
  Point pos_{0, 0};
};

}  // namespace plat
