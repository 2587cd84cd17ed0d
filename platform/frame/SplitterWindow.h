// A static splitter: panes in rows and columns with ids from their place, ideal and minimum
// sizes, bars the user drags (or moves with the keyboard) with an inverted tracker, bars a
// derived class paints, an active pane, and splitters nested in panes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/frame/FrameWindow.h"
#include "platform/ui/Window.h"

namespace plat {

class Document;
class View;

class SplitterWindow : public Window {
 public:
  static constexpr int kMaxPanes = 16;
  // The default width of a bar between two panes (the gap and the tracker alike).
  static constexpr int kBarSize = 7;
  // What onDrawSplitter is asked to draw.
  enum SplitType { kSplitBox = 0, kSplitBar = 1, kSplitIntersection = 2, kSplitBorder = 3 };
  // How far an arrow key moves the tracker of a keyboard split.
  static constexpr int kKeyboardStep = 8;

  SplitterWindow();
  ~SplitterWindow() override;

  // rows x cols panes (1..16 each) as the child `id` of parent; a splitter in a pane of another
  // takes that pane's id (parent.idFromRowCol(row, col)).
  bool createStatic(Window& parent, int rows, int cols, std::uint32_t style = WS_CHILD | WS_VISIBLE,
                    std::uint32_t id = AFX_IDW_PANE_FIRST);
  // A view of a registered class in a pane, kept by the splitter; the row and column get the
  // initial size as their ideal.
  View* createView(int row, int col, const std::string& viewClass, Size initial, Document* doc = nullptr);
  // A window made elsewhere goes into a pane (it gets the pane's id and parent position).
  bool setPane(int row, int col, Window& pane);
  // The window in the pane that holds `old` becomes a child of the splitter with that pane's
  // id and takes the pane's place; false when `old` is no pane. The old window is left as it
  // is (the caller hides or destroys it).
  bool replacePane(Window& old, Window& replacement);
  // The splitter keeps a window made elsewhere (freed with the splitter), or hands one it keeps
  // back (null when it keeps no such window); the window's place is not changed.
  void adoptPane(std::unique_ptr<Window> w);
  std::unique_ptr<Window> releasePane(const Window& w);
  // Styles of the views createView makes (WS_CHILD | WS_VISIBLE; WS_BORDER for bordered panes).
  void setPaneStyle(std::uint32_t style) { paneStyle_ = style; }

  // Sizes: the bar (the tracker's thickness) and the gap between panes, across and down, and
  // a frame of `border` pixels around all panes. The default is kBarSize for both and no frame.
  void setSplitterSizes(int barWidth, int barHeight, int gapX, int gapY);
  void setClientBorder(int border) { border_ = std::max(0, border); }
  int barWidth() const { return barW_; }
  int barHeight() const { return barH_; }
  int gapX() const { return gapX_; }
  int gapY() const { return gapY_; }
  int clientBorder() const { return border_; }

  // The pane that has (or last had) the focus; setActivePane gives it the focus (or to `w`
  // when given, as the pane's stand-in).
  void setActivePane(int row, int col, Window* w = nullptr);
  Window* getActivePane(int* row = nullptr, int* col = nullptr) const;

  // Moves a bar with the keyboard: arrow keys move the tracker, Return places the bar, Esc
  // leaves it. False when there is no such bar.
  bool startKeyboardTracking(bool rowBar, int bar);
  bool isTracking() const { return kbd_.active; }

  int rowCount() const { return rows_; }
  int columnCount() const { return cols_; }
  std::uint32_t idFromRowCol(int row, int col) const;
  Window* pane(int row, int col) const;
  bool isChildPane(const Window* w, int* row, int* col) const;

  void setRowInfo(int row, int ideal, int minimum);
  void setColumnInfo(int col, int ideal, int minimum);
  // Current (as laid out) and minimum sizes.
  bool getRowInfo(int row, int* current, int* minimum) const;
  bool getColumnInfo(int col, int* current, int* minimum) const;

  // Places the panes from the ideal sizes: every row but the last gets its ideal (nothing
  // when that is below its minimum), the last the rest; columns alike.
  virtual void recalcLayout();
  // Ideal sizes of a row or column.
  int idealRowSize(int row) const { return row >= 0 && row < rows_ ? rowInfo_[row].ideal : 0; }
  int idealColumnSize(int col) const { return col >= 0 && col < cols_ ? colInfo_[col].ideal : 0; }
  // Every bar and intersection through onDrawSplitter; with no Dc they are invalidated.
  void drawAllSplitBars(Dc* dc);

  // Where the bars are: the bar under a client point (row bar index, or column bar index), -1.
  int rowBarAt(Point p) const;
  int columnBarAt(Point p) const;
  Rect rowBarRect(int bar) const;
  Rect columnBarRect(int bar) const;

 protected:
  void onSize(std::uint32_t type, int cx, int cy) override;
  void onPaint(Dc& dc) override;
  void onLButtonDown(std::uint32_t flags, Point p) override;
  bool onSetCursor(WindowId window, int hitTest, MsgId mouseMsg) override;
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  // The tracker drawn while a bar is dragged (inverted, so drawing it twice removes it).
  virtual void onInvertTracker(const Rect& r);
  // Paints a bar, an intersection, a split box or the frame; with no Dc it invalidates r.
  virtual void onDrawSplitter(Dc* dc, SplitType type, const Rect& r);
  // A bar was dragged to client position y (x): its row (column) takes the new size; below
  // its minimum the pane hides.
  virtual void trackRowSize(int y, int row);
  virtual void trackColumnSize(int x, int col);
  // An accepted drag (or keyboard move) of a bar ended at client position `at`; the default
  // sizes the row or column through trackRowSize / trackColumnSize and lays out again.
  virtual void onTrackEnd(bool rowBar, int bar, int at);
  // The caller sets the numbers of rows and columns (0..16), as hiding one does; the line
  // records of the rows and columns that remain are kept.
  void setGridSize(int rows, int cols);

  // The library's row-and-column layout (current sizes from ideal ones over the inside), and
  // the placing of every pane from the current sizes; recalcLayout is the two.
  void layoutRowsAndColumns();
  void placePanes();
  // The client area less the frame.
  Rect insideRect() const;
  struct Line {
    int ideal = 0;
    int minimum = 0;
    int current = 0;
  };
  std::vector<Line>& rowLines() { return rowInfo_; }
  std::vector<Line>& columnLines() { return colInfo_; }
  // Children's commands and notifications go to the splitter's parent, as panes expect.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  void track(bool rowBar, int bar, Point start);
  // Start of every line, each followed by the gap.
  std::vector<int> positions(const std::vector<Line>& lines, int gap, int origin) const;
  std::vector<int> rowStarts() const { return positions(rowInfo_, gapY_, insideRect().top); }
  std::vector<int> columnStarts() const { return positions(colInfo_, gapX_, insideRect().left); }
  // Where the tracker of a bar may go, and the tracker at a position.
  void trackLimits(bool rowBar, int bar, int* lo, int* hi) const;
  Rect trackerAt(bool rowBar, int bar, int at) const;
  void applyTrack(bool rowBar, int bar, int at);
  struct KeyboardTrack {
    bool active = false;
    bool rowBar = false;
    int bar = -1;
    Rect tracker;
  };
  KeyboardTrack kbd_;
  int barW_ = kBarSize;
  int barH_ = kBarSize;
  int gapX_ = kBarSize;
  int gapY_ = kBarSize;
  int border_ = 0;
  std::uint32_t paneStyle_ = WS_CHILD | WS_VISIBLE;
  int activeRow_ = -1;
  int activeCol_ = -1;
  std::vector<std::pair<std::uint32_t, WindowId>> replaced_;  // pane id -> the window in it
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Line> rowInfo_;
  std::vector<Line> colInfo_;
  std::vector<std::unique_ptr<Window>> owned_;
};

}  // namespace plat
