#include "platform/frame/PrintPreview.h"

#include <QImage>

#include <algorithm>

#include "platform/frame/FrameWindow.h"
#include "platform/frame/View.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {

// A preview never runs away with a view that never says its last page.
constexpr int kMaxPreviewPages = 200;
constexpr Color kDesk = 0x808080;

}  // namespace

PrintPreview::PrintPreview() = default;
PrintPreview::~PrintPreview() { destroy(); }

bool PrintPreview::renderPages(View& view) {
  PrintInfo info;
  info.settings = settings_;
  info.preview = true;
  if (!view.onPreparePrinting(info)) return false;
  const Size size = pageSizeInDeviceUnits(info.settings);
  info.drawRect = Rect{0, 0, size.cx, size.cy};
  pages_.clear();
  QImage page(size.cx, size.cy, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    Dc dc(page);
    dc.setPrinting(true);  // the preview draws what the printer would
    view.onBeginPrinting(dc, info);
    const int first = std::max(info.settings.fromPage, info.minPage);
    const int last = std::min({info.settings.toPage, info.maxPage, first + kMaxPreviewPages - 1});
    for (int n = first; n <= last; ++n) {
      info.curPage = n;
      info.continuePrinting = info.maxPage != kUnknownLastPage || n == first;
      view.onPrepareDc(dc, &info);
      if (!info.continuePrinting) break;
      page.fill(Qt::white);
      view.onPrint(dc, info);
      pages_.push_back(Image(Bitmap(page)));
    }
    view.onEndPrinting(dc, info);
  }
  return true;
}

bool PrintPreview::open(View& view, const PrintSettings& settings, const Rect& screenRect) {
  if (!view.exists()) return false;
  current_ = 0;
  zoom_ = 1;
  view_ = view.id();
  settings_ = settings;
  if (!renderPages(view)) return false;
  if (exists()) {
    invalidate();
    return true;
  }
  const Rect r = screenRect.isEmpty() ? view.topLevel()->windowRect() : screenRect;
  if (!createPopup(view.topLevel()->id(), r, WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, "打印预览")) return false;
  setBackgroundColor(kDesk);
  return true;
}

bool PrintPreview::openInFrame(FrameWindow& frame, View& view, const PrintSettings& settings) {
  if (!view.exists() || !frame.exists()) return false;
  current_ = 0;
  zoom_ = 1;
  view_ = view.id();
  settings_ = settings;
  if (!renderPages(view)) return false;
  if (!exists()) {
    if (!createChild(frame, frame.clientRect(), AFX_IDW_PANE_FIRST, WS_VISIBLE)) return false;
    setBackgroundColor(kDesk);
  }
  frame.setClientWindow(this);
  frame.recalcLayout();
  invalidate();
  return true;
}

bool PrintPreview::refresh() {
  auto* view = dynamic_cast<View*>(Window::fromId(view_));
  if (!view || !renderPages(*view)) return false;
  current_ = std::clamp(current_, 0, std::max(0, pageCount() - 1));
  invalidate();
  return true;
}

bool PrintPreview::nextPage() {
  if (current_ + 1 >= pageCount()) return false;
  ++current_;
  invalidate();
  return true;
}

bool PrintPreview::previousPage() {
  if (current_ <= 0) return false;
  --current_;
  invalidate();
  return true;
}

const Image& PrintPreview::pageImage(int index) const {
  static const Image none;
  return index >= 0 && index < pageCount() ? pages_[index] : none;
}

void PrintPreview::onPaint(Dc& dc) {
  const Rect cr = clientRect();
  if (pages_.empty()) return;
  const Image& img = pages_[current_];
  // The page fits the window with a margin, keeping its shape.
  const int margin = 8;
  const double sx = double(std::max(1, cr.width() - 2 * margin)) / std::max(1, img.width());
  const double sy = double(std::max(1, cr.height() - 2 * margin)) / std::max(1, img.height());
  const double s = std::min(sx, sy) * zoom_;
  const int w = int(img.width() * s);
  const int h = int(img.height() * s);
  const int x = std::max(margin, (cr.width() - w) / 2);
  const int y = std::max(margin, (cr.height() - h) / 2);
  img.draw(dc, Rect{x, y, x + w, y + h});
}

bool PrintPreview::zoomIn() {
  if (zoom_ >= 3) return false;
  ++zoom_;
  invalidate();
  return true;
}

bool PrintPreview::zoomOut() {
  if (zoom_ <= 1) return false;
  --zoom_;
  invalidate();
  return true;
}

int PrintPreview::printNow() {
  auto* view = dynamic_cast<View*>(Window::fromId(view_));
  if (!view) return -1;
  PrintInfo info;
  info.settings = settings_;
  const int pages = view->print(info);
  if (pages >= 0) close();
  return pages;
}

bool PrintPreview::onCommand(std::uint32_t id, std::uint32_t code, WindowId from) {
  switch (id) {
    case AFX_ID_PREVIEW_CLOSE: close(); return true;
    case AFX_ID_PREVIEW_NEXT: nextPage(); return true;
    case AFX_ID_PREVIEW_PREV: previousPage(); return true;
    case AFX_ID_PREVIEW_PRINT: printNow(); return true;
    case AFX_ID_PREVIEW_ZOOMIN: zoomIn(); return true;
    case AFX_ID_PREVIEW_ZOOMOUT: zoomOut(); return true;
    default: return false;
  }
}

void PrintPreview::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) {
  switch (vk) {
    case VK_NEXT: nextPage(); return;
    case VK_PRIOR: previousPage(); return;
    case VK_ESCAPE: close(); return;
    default: Window::onKeyDown(vk, repeat, flags);
  }
}

}  // namespace plat
