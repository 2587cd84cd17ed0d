// A static splitter: panes in rows and columns with ids from their place, ideal and minimum
// sizes, bars the user drags with an inverted tracker, and splitters nested in panes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/FrameWindow.h"
#include "platform/ui/Window.h"

namespace plat {

class Document;
class View;

class SplitterWindow : public Window {
 public:
  static constexpr int kMaxPanes = 16;
  // The width of a bar between two panes.
  static constexpr int kBarSize = 7;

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
  // The tracker drawn while a bar is dragged (inverted, so drawing it twice removes it).
  virtual void onInvertTracker(const Rect& r);
  // Children's commands and notifications go to the splitter's parent, as panes expect.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 private:
  struct Line {
    int ideal = 0;
    int minimum = 0;
    int current = 0;
  };
  void track(bool rowBar, int bar, Point start);
  std::vector<int> positions(const std::vector<Line>& lines) const;  // start of every line
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Line> rowInfo_;
  std::vector<Line> colInfo_;
  std::vector<std::unique_ptr<Window>> owned_;
};

}  // namespace plat
