// List boxes whose rows the user moves by dragging: begin, dragging with an insertion mark,
// the drop, and the row under a point with automatic scrolling.
#pragma once

#include "platform/controls/ListBox.h"

class QWidget;

namespace plat {

class DragListBox : public ListBox {
 public:
  ~DragListBox() override { destroy(); }
  // A single-selection list box; a left press on a row selects it and may begin a drag.
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);

  // The row under a client point, -1 when the point lies on no row. With autoScroll a point
  // above or below the client area scrolls the list one row toward it (and gives -1).
  int itemFromPt(Point p, bool autoScroll);
  // Shows the insertion mark before row index (-1 removes it).
  virtual void drawInsert(int index);
  int insertMark() const { return mark_; }
  bool isDragging() const { return source_ >= 0; }
  int dragSource() const { return source_; }

 protected:
  // A press at p on the selected row: true begins a drag of it (the default, on a row).
  virtual bool beginDrag(Point p);
  // The pointer moved to p while dragging; the default marks the row under it.
  virtual void dragging(Point p);
  // Esc or a lost capture ended the drag; the default removes the mark.
  virtual void cancelDrag(Point p);
  // The button came up at p with the row source dragged; the default removes the mark.
  virtual void dropped(int source, Point p);

  void onLButtonDown(std::uint32_t flags, Point p) override;
  void onLButtonUp(std::uint32_t flags, Point p) override;
  void onLButtonDblClk(std::uint32_t flags, Point p) override;
  void onMouseMove(std::uint32_t flags, Point p) override;
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  void onCaptureChanged(WindowId newCapture) override;

 private:
  int source_ = -1;
  int mark_ = -1;
  bool ending_ = false;
  QWidget* markWidget_ = nullptr;  // a thin bar over the rows, owned by the list's viewport
};

}  // namespace plat
