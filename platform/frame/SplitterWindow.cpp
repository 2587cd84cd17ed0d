#include "platform/frame/SplitterWindow.h"

#include <algorithm>

#include "platform/base/ClassRegistry.h"
#include "platform/frame/View.h"
#include "platform/paint/Cursor.h"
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
          const auto ys = outer->positions(outer->rowInfo_);
          const auto xs = outer->positions(outer->colInfo_);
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
  return childById(idFromRowCol(row, col));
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

View* SplitterWindow::createView(int row, int col, const std::string& viewClass, Size initial, Document* doc) {
  if (!exists() || row < 0 || col < 0 || row >= rows_ || col >= cols_ || pane(row, col)) return nullptr;
  std::unique_ptr<View> v = ClassRegistry::create<View>(viewClass);
  if (!v) return nullptr;
  rowInfo_[row].ideal = initial.cy;
  colInfo_[col].ideal = initial.cx;
  if (!v->createView(*this, Rect{0, 0, initial.cx, initial.cy}, idFromRowCol(row, col), doc)) return nullptr;
  View* raw = v.get();
  owned_.push_back(std::move(v));
  recalcLayout();
  return raw;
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

std::vector<int> SplitterWindow::positions(const std::vector<Line>& lines) const {
  std::vector<int> out;
  int at = 0;
  for (const Line& l : lines) {
    out.push_back(at);
    at += l.current + kBarSize;
  }
  return out;
}

void SplitterWindow::recalcLayout() {
  if (!exists()) return;
  const Rect cr = clientRect();
  auto apply = [](std::vector<Line>& lines, int total) {
    std::vector<int> cur(lines.size()), ideal, minimum;
    for (const Line& l : lines) {
      ideal.push_back(l.ideal);
      minimum.push_back(l.minimum);
    }
    layoutLines(cur, ideal, minimum, total, kBarSize);
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].current = cur[i];
  };
  apply(rowInfo_, cr.height());
  apply(colInfo_, cr.width());
  const auto ys = positions(rowInfo_);
  const auto xs = positions(colInfo_);
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (Window* w = pane(r, c)) {
        const int cx = colInfo_[c].current;
        const int cy = rowInfo_[r].current;
        w->moveWindow(Rect{xs[c], ys[r], xs[c] + cx, ys[r] + cy});
        w->show(cx > 0 && cy > 0 ? SW_SHOWNA : SW_HIDE);
      }
  invalidate();
}

Rect SplitterWindow::rowBarRect(int bar) const {
  if (bar < 0 || bar >= rows_ - 1) return {};
  const auto ys = positions(rowInfo_);
  const int top = ys[bar] + rowInfo_[bar].current;
  return Rect{0, top, clientRect().width(), top + kBarSize};
}

Rect SplitterWindow::columnBarRect(int bar) const {
  if (bar < 0 || bar >= cols_ - 1) return {};
  const auto xs = positions(colInfo_);
  const int left = xs[bar] + colInfo_[bar].current;
  return Rect{left, 0, left + kBarSize, clientRect().height()};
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

void SplitterWindow::onPaint(Dc& dc) {
  for (int i = 0; i < rows_ - 1; ++i) dc.fillSolidRect(rowBarRect(i), kBarFace);
  for (int i = 0; i < cols_ - 1; ++i) dc.fillSolidRect(columnBarRect(i), kBarFace);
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

void SplitterWindow::track(bool rowBar, int bar, Point start) {
  const Rect first = rowBar ? rowBarRect(bar) : columnBarRect(bar);
  const int origin = rowBar ? first.top : first.left;
  const int pos0 = rowBar ? start.y : start.x;
  // The bar may move between the start of its pane and the end of the next one.
  const auto starts = positions(rowBar ? rowInfo_ : colInfo_);
  const auto& lines = rowBar ? rowInfo_ : colInfo_;
  const int lo = starts[bar];
  const int hi = starts[bar + 1] + lines[bar + 1].current - kBarSize;
  Rect tracker = first;
  auto moveTo = [&](int at) {
    at = std::clamp(at, lo, std::max(lo, hi));
    Rect r = first;
    if (rowBar) {
      r.top = at;
      r.bottom = at + kBarSize;
    } else {
      r.left = at;
      r.right = at + kBarSize;
    }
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
  if (!accepted) return;
  const int at = rowBar ? tracker.top : tracker.left;
  auto& info = rowBar ? rowInfo_ : colInfo_;
  // The two panes beside the bar share their space anew.
  const int both = info[bar].current + info[bar + 1].current;
  info[bar].ideal = at - lo;
  if (bar + 1 < int(info.size()) - 1) info[bar + 1].ideal = std::max(0, both - info[bar].ideal);
  recalcLayout();
}

LParam SplitterWindow::windowProc(MsgId msg, WParam w, LParam l) {
  if ((msg == WM_COMMAND || msg == WM_NOTIFY) && parent()) return parent()->send(msg, w, l);
  return Window::windowProc(msg, w, l);
}

}  // namespace plat
