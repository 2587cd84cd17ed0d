#include "platform/frame/SplitterWindow.h"

#include <algorithm>

#include "platform/base/ClassRegistry.h"
#include "platform/frame/View.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"

namespace plat {

namespace {

constexpr Color kBarFace = 0xC0C0C0;

}  // namespace

SplitterWindow::SplitterWindow() = default;

SplitterWindow::~SplitterWindow() { destroy(); }

bool SplitterWindow::createStatic(Window& parent, int rows, int cols, std::uint32_t style, std::uint32_t id) {
  if (rows < 1 || cols < 1 || rows > kMaxPanes || cols > kMaxPanes || exists()) return false;
  rows_ = rows;
  cols_ = cols;
  rowInfo_.assign(rows, Line{});
  colInfo_.assign(cols, Line{});
  CreateParams p;
  p.parent = &parent;
  p.id = id;
  p.style = style | WS_CHILD;
  p.className = "Splitter";
  // A nested splitter takes its pane's place; otherwise the parent's whole client area.
  p.rect = parent.clientRect();
  if (auto* outer = dynamic_cast<SplitterWindow*>(&parent)) {
    for (int r = 0; r < outer->rows_; ++r)
      for (int c = 0; c < outer->cols_; ++c)
        if (outer->idFromRowCol(r, c) == id) {
          const auto ys = outer->rowStarts();
          const auto xs = outer->columnStarts();
          p.rect = Rect{xs[c], ys[r], xs[c] + outer->colInfo_[c].current, ys[r] + outer->rowInfo_[r].current};
        }
  }
  if (!create(p)) return false;
  setBackgroundColor(kBarFace);
  if (auto* frame = dynamic_cast<FrameWindow*>(&parent); frame && id == AFX_IDW_PANE_FIRST)
    frame->setClientWindow(this);
  return true;
}

std::uint32_t SplitterWindow::idFromRowCol(int row, int col) const {
  return AFX_IDW_PANE_FIRST + std::uint32_t(row) * 16 + std::uint32_t(col);
}

Window* SplitterWindow::pane(int row, int col) const {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
  const std::uint32_t want = idFromRowCol(row, col);
  // A replaced pane keeps its id beside the new window's; the newer one holds the place.
  for (const auto& [paneId, window] : replaced_)
    if (paneId == want)
      if (Window* w = Window::fromId(window); w && w->parent() == this && w->controlId() == want) return w;
  return childById(want);
}

bool SplitterWindow::isChildPane(const Window* w, int* row, int* col) const {
  if (!w || w->parent() != this) return false;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (pane(r, c) == w) {
        if (row) *row = r;
        if (col) *col = c;
        return true;
      }
  return false;
}

bool SplitterWindow::replacePane(Window& old, Window& replacement) {
  int row = -1, col = -1;
  if (&old == &replacement || !isChildPane(&old, &row, &col)) return false;
  if (replacement.parent() != this && !replacement.setParent(*this)) return false;
  const std::uint32_t paneId = idFromRowCol(row, col);
  replacement.setControlId(paneId);
  std::erase_if(replaced_, [&](const auto& e) { return e.first == paneId; });
  replaced_.push_back({paneId, replacement.id()});
  return true;
}

void SplitterWindow::setSplitterSizes(int barWidth, int barHeight, int gapX, int gapY) {
  barW_ = std::max(1, barWidth);
  barH_ = std::max(1, barHeight);
  gapX_ = std::max(0, gapX);
  gapY_ = std::max(0, gapY);
}

void SplitterWindow::setActivePane(int row, int col, Window* w) {
  Window* target = w ? w : pane(row, col);
  if (!target) return;
  activeRow_ = row;
  activeCol_ = col;
  target->setFocus();
}

Window* SplitterWindow::getActivePane(int* row, int* col) const {
  // The pane that holds the focus, or the one made active last.
  for (Window* f = Window::fromId(Window::focus()); f; f = f->parent()) {
    if (f->parent() != this) continue;
    int r = -1, c = -1;
    if (isChildPane(f, &r, &c)) {
      if (row) *row = r;
      if (col) *col = c;
      return f;
    }
    break;
  }
  Window* p = pane(activeRow_, activeCol_);
  if (p) {
    if (row) *row = activeRow_;
    if (col) *col = activeCol_;
  }
  return p;
}

View* SplitterWindow::createView(int row, int col, const std::string& viewClass, Size initial, Document* doc) {
  if (!exists() || row < 0 || col < 0 || row >= rows_ || col >= cols_ || pane(row, col)) return nullptr;
  std::unique_ptr<View> v = ClassRegistry::create<View>(viewClass);
  if (!v) return nullptr;
  rowInfo_[row].ideal = initial.cy;
  colInfo_[col].ideal = initial.cx;
  if (!v->createView(*this, Rect{0, 0, initial.cx, initial.cy}, idFromRowCol(row, col), doc, paneStyle_)) return nullptr;
  View* raw = v.get();
  owned_.push_back(std::move(v));
  recalcLayout();
  return raw;
}

void SplitterWindow::adoptPane(std::unique_ptr<Window> w) {
  if (w) owned_.push_back(std::move(w));
}

std::unique_ptr<Window> SplitterWindow::releasePane(const Window& w) {
  const auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& o) { return o.get() == &w; });
  if (it == owned_.end()) return nullptr;
  std::unique_ptr<Window> out = std::move(*it);
  owned_.erase(it);
  return out;
}

bool SplitterWindow::setPane(int row, int col, Window& w) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_ || w.parent() != this) return false;
  if (Window* old = pane(row, col); old && old != &w) return false;
  w.setControlId(idFromRowCol(row, col));
  recalcLayout();
  return true;
}

void SplitterWindow::setRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= rows_) return;
  rowInfo_[row].ideal = std::max(0, ideal);
  rowInfo_[row].minimum = std::max(0, minimum);
}

void SplitterWindow::setColumnInfo(int col, int ideal, int minimum) {
  if (col < 0 || col >= cols_) return;
  colInfo_[col].ideal = std::max(0, ideal);
  colInfo_[col].minimum = std::max(0, minimum);
}

bool SplitterWindow::getRowInfo(int row, int* current, int* minimum) const {
  if (row < 0 || row >= rows_) return false;
  if (current) *current = rowInfo_[row].current;
  if (minimum) *minimum = rowInfo_[row].minimum;
  return true;
}

bool SplitterWindow::getColumnInfo(int col, int* current, int* minimum) const {
  if (col < 0 || col >= cols_) return false;
  if (current) *current = colInfo_[col].current;
  if (minimum) *minimum = colInfo_[col].minimum;
  return true;
}

namespace {

void layoutLines(std::vector<int>& current, const std::vector<int>& ideal, const std::vector<int>& minimum, int total,
                 int gap) {
  const int n = int(ideal.size());
  int left = total;
  for (int i = 0; i < n; ++i) {
    int size;
    if (i == n - 1) {
      size = std::max(0, left);
    } else {
      size = std::clamp(ideal[i], 0, std::max(0, left - gap));
      if (size < minimum[i]) size = 0;  // a pane below its minimum is not shown
    }
    current[i] = size;
    left -= size + gap;
  }
}

}  // namespace

std::vector<int> SplitterWindow::positions(const std::vector<Line>& lines, int gap, int origin) const {
  std::vector<int> out;
  int at = origin;
  for (const Line& l : lines) {
    out.push_back(at);
    at += l.current + gap;
  }
  return out;
}

Rect SplitterWindow::insideRect() const {
  Rect r = clientRect();
  r.deflate(border_, border_);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void SplitterWindow::layoutRowsAndColumns() {
  const Rect in = insideRect();
  auto apply = [](std::vector<Line>& lines, int total, int gap) {
    std::vector<int> cur(lines.size()), ideal, minimum;
    for (const Line& l : lines) {
      ideal.push_back(l.ideal);
      minimum.push_back(l.minimum);
    }
    layoutLines(cur, ideal, minimum, total, gap);
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].current = cur[i];
  };
  apply(rowInfo_, in.height(), gapY_);
  apply(colInfo_, in.width(), gapX_);
}

void SplitterWindow::placePanes() {
  const auto ys = rowStarts();
  const auto xs = columnStarts();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (Window* w = pane(r, c)) {
        const int cx = colInfo_[c].current;
        const int cy = rowInfo_[r].current;
        w->moveWindow(Rect{xs[c], ys[r], xs[c] + cx, ys[r] + cy});
        w->show(cx > 0 && cy > 0 ? SW_SHOWNA : SW_HIDE);
      }
}

void SplitterWindow::recalcLayout() {
  if (!exists()) return;
  layoutRowsAndColumns();
  placePanes();
  invalidate();
}

Rect SplitterWindow::rowBarRect(int bar) const {
  if (bar < 0 || bar >= rows_ - 1) return {};
  const auto ys = rowStarts();
  const Rect in = insideRect();
  const int top = ys[bar] + rowInfo_[bar].current;
  return Rect{in.left, top, in.right, top + std::max(1, gapY_)};
}

Rect SplitterWindow::columnBarRect(int bar) const {
  if (bar < 0 || bar >= cols_ - 1) return {};
  const auto xs = columnStarts();
  const Rect in = insideRect();
  const int left = xs[bar] + colInfo_[bar].current;
  return Rect{left, in.top, left + std::max(1, gapX_), in.bottom};
}

int SplitterWindow::rowBarAt(Point p) const {
  for (int i = 0; i < rows_ - 1; ++i)
    if (rowBarRect(i).contains(p)) return i;
  return -1;
}

int SplitterWindow::columnBarAt(Point p) const {
  for (int i = 0; i < cols_ - 1; ++i)
    if (columnBarRect(i).contains(p)) return i;
  return -1;
}

void SplitterWindow::onSize(std::uint32_t, int, int) { recalcLayout(); }

void SplitterWindow::drawAllSplitBars(Dc* dc) {
  for (int i = 0; i < rows_ - 1; ++i) onDrawSplitter(dc, kSplitBar, rowBarRect(i));
  for (int i = 0; i < cols_ - 1; ++i) onDrawSplitter(dc, kSplitBar, columnBarRect(i));
  for (int i = 0; i < rows_ - 1; ++i)
    for (int j = 0; j < cols_ - 1; ++j) {
      const Rect a = rowBarRect(i);
      const Rect b = columnBarRect(j);
      const Rect x{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
      if (!x.isEmpty()) onDrawSplitter(dc, kSplitIntersection, x);
    }
}

void SplitterWindow::onPaint(Dc& dc) {
  if (border_ > 0) onDrawSplitter(&dc, kSplitBorder, clientRect());
  drawAllSplitBars(&dc);
}

void SplitterWindow::onDrawSplitter(Dc* dc, SplitType type, const Rect& r) {
  if (!dc) {
    invalidateRect(r, true);
    return;
  }
  if (type == kSplitBorder) {
    Rect in = r;
    for (int i = 0; i < border_; ++i) {
      dc->frameRect(in, Brush(kBarFace));
      in.deflate(1, 1);
    }
    return;
  }
  dc->fillSolidRect(r, kBarFace);
}

bool SplitterWindow::onSetCursor(WindowId window, int hitTest, MsgId mouseMsg) {
  if (window != id()) return false;
  const Point p = screenToClient(getCursorPos());
  if (rowBarAt(p) >= 0) {
    setCursor(Cursor::standard(IDC_SIZENS));
    return true;
  }
  if (columnBarAt(p) >= 0) {
    setCursor(Cursor::standard(IDC_SIZEWE));
    return true;
  }
  return false;
}

void SplitterWindow::onLButtonDown(std::uint32_t flags, Point p) {
  if (int bar = rowBarAt(p); bar >= 0) return track(true, bar, p);
  if (int bar = columnBarAt(p); bar >= 0) return track(false, bar, p);
}

void SplitterWindow::onInvertTracker(const Rect& r) {
  auto dc = getDc();
  dc->dc().invertRect(r);
}

void SplitterWindow::trackLimits(bool rowBar, int bar, int* lo, int* hi) const {
  // The bar may move between the start of its pane and the end of the next one.
  const auto starts = rowBar ? rowStarts() : columnStarts();
  const auto& lines = rowBar ? rowInfo_ : colInfo_;
  const int thick = rowBar ? barH_ : barW_;
  *lo = starts[bar];
  *hi = std::max(*lo, starts[bar + 1] + lines[bar + 1].current - thick);
}

Rect SplitterWindow::trackerAt(bool rowBar, int bar, int at) const {
  Rect r = rowBar ? rowBarRect(bar) : columnBarRect(bar);
  if (rowBar) {
    r.top = at;
    r.bottom = at + barH_;
  } else {
    r.left = at;
    r.right = at + barW_;
  }
  return r;
}

void SplitterWindow::trackRowSize(int y, int row) {
  if (row < 0 || row + 1 >= rows_) return;
  const auto starts = rowStarts();
  const int both = rowInfo_[row].current + rowInfo_[row + 1].current;
  rowInfo_[row].ideal = std::max(0, y - starts[row]);
  if (rowInfo_[row].ideal < rowInfo_[row].minimum) rowInfo_[row].ideal = 0;  // too small: it goes
  if (row + 1 < rows_ - 1) rowInfo_[row + 1].ideal = std::max(0, both - rowInfo_[row].ideal);
}

void SplitterWindow::trackColumnSize(int x, int col) {
  if (col < 0 || col + 1 >= cols_) return;
  const auto starts = columnStarts();
  const int both = colInfo_[col].current + colInfo_[col + 1].current;
  colInfo_[col].ideal = std::max(0, x - starts[col]);
  if (colInfo_[col].ideal < colInfo_[col].minimum) colInfo_[col].ideal = 0;
  if (col + 1 < cols_ - 1) colInfo_[col + 1].ideal = std::max(0, both - colInfo_[col].ideal);
}

void SplitterWindow::applyTrack(bool rowBar, int bar, int at) { onTrackEnd(rowBar, bar, at); }

void SplitterWindow::onTrackEnd(bool rowBar, int bar, int at) {
  if (rowBar) trackRowSize(at, bar);
  else trackColumnSize(at, bar);
  recalcLayout();
}

void SplitterWindow::setGridSize(int rows, int cols) {
  rows_ = std::clamp(rows, 0, kMaxPanes);
  cols_ = std::clamp(cols, 0, kMaxPanes);
  rowInfo_.resize(rows_);
  colInfo_.resize(cols_);
}

void SplitterWindow::track(bool rowBar, int bar, Point start) {
  const Rect first = rowBar ? rowBarRect(bar) : columnBarRect(bar);
  const int origin = rowBar ? first.top : first.left;
  const int pos0 = rowBar ? start.y : start.x;
  int lo = 0, hi = 0;
  trackLimits(rowBar, bar, &lo, &hi);
  Rect tracker = trackerAt(rowBar, bar, origin);
  auto moveTo = [&](int at) {
    const Rect r = trackerAt(rowBar, bar, std::clamp(at, lo, hi));
    if (r == tracker) return;
    onInvertTracker(tracker);
    tracker = r;
    onInvertTracker(tracker);
  };
  setCapture();
  onInvertTracker(tracker);
  bool accepted = false;
  trackInput(*this, [&](Msg& m) {
    if (m.message == WM_MOUSEMOVE) {
      const int now = rowBar ? yFromLParam(m.lParam) : xFromLParam(m.lParam);
      moveTo(origin + now - pos0);
      return TrackAction::Consume;
    }
    if (m.message == WM_LBUTTONUP) {
      accepted = true;
      return TrackAction::Stop;
    }
    if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) return TrackAction::Stop;
    return isMouseMessage(m.message) || isKeyMessage(m.message) ? TrackAction::Consume : TrackAction::Dispatch;
  });
  if (capture() == id()) releaseCapture();
  onInvertTracker(tracker);
  if (!accepted || !exists()) return;
  applyTrack(rowBar, bar, rowBar ? tracker.top : tracker.left);
}

bool SplitterWindow::startKeyboardTracking(bool rowBar, int bar) {
  if (kbd_.active || bar < 0 || bar >= (rowBar ? rows_ : cols_) - 1) return false;
  const Rect b = rowBar ? rowBarRect(bar) : columnBarRect(bar);
  kbd_ = KeyboardTrack{true, rowBar, bar, trackerAt(rowBar, bar, rowBar ? b.top : b.left)};
  setFocus();
  setCapture();
  onInvertTracker(kbd_.tracker);
  return true;
}

void SplitterWindow::onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) {
  if (!kbd_.active) {
    defaultProc();
    return;
  }
  const bool rowBar = kbd_.rowBar;
  int at = rowBar ? kbd_.tracker.top : kbd_.tracker.left;
  int step = 0;
  if (vk == (rowBar ? VK_UP : VK_LEFT)) step = -kKeyboardStep;
  if (vk == (rowBar ? VK_DOWN : VK_RIGHT)) step = kKeyboardStep;
  if (step) {
    int lo = 0, hi = 0;
    trackLimits(rowBar, kbd_.bar, &lo, &hi);
    const Rect r = trackerAt(rowBar, kbd_.bar, std::clamp(at + step, lo, hi));
    if (r != kbd_.tracker) {
      onInvertTracker(kbd_.tracker);
      kbd_.tracker = r;
      onInvertTracker(kbd_.tracker);
    }
    return;
  }
  if (vk != VK_RETURN && vk != VK_ESCAPE) return;  // other keys are used up while tracking
  const KeyboardTrack done = kbd_;
  kbd_ = KeyboardTrack{};
  onInvertTracker(done.tracker);
  if (capture() == id()) releaseCapture();
  at = rowBar ? done.tracker.top : done.tracker.left;
  if (vk == VK_RETURN) applyTrack(rowBar, done.bar, at);
}

LParam SplitterWindow::windowProc(MsgId msg, WParam w, LParam l) {
  if ((msg == WM_COMMAND || msg == WM_NOTIFY) && parent()) return parent()->send(msg, w, l);
  return Window::windowProc(msg, w, l);
}

}  // namespace plat
