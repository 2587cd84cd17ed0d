// List views in report mode: columns, items and sub-items, images, check boxes, custom draw,
// sorting through a compare callback, label editing, and a header that can be dragged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/controls/Control.h"

class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QRect;
class QEvent;

namespace plat {

class Dc;
class ImageList;

inline constexpr std::uint32_t LVIF_TEXT = 0x1;
inline constexpr std::uint32_t LVIF_IMAGE = 0x2;
inline constexpr std::uint32_t LVIF_PARAM = 0x4;
inline constexpr std::uint32_t LVIF_STATE = 0x8;
inline constexpr std::uint32_t LVIF_INDENT = 0x10;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;

struct LvItem {
  std::uint32_t mask = 0;  // LVIF_*
  int iItem = 0;
  int iSubItem = 0;
  std::uint32_t state = 0;
  std::uint32_t stateMask = 0;
  std::string text;
  int iImage = -1;
  std::uintptr_t lParam = 0;
  int iIndent = 0;
};

// LVN_ITEMCHANGED, LVN_COLUMNCLICK, LVN_DELETEITEM, LVN_INSERTITEM, NM_CLICK, NM_DBLCLK,
// NM_RCLICK (the item-activate record of the original has this layout too).
struct NmListView {
  NotifyHeader hdr;
  int iItem = -1;
  int iSubItem = 0;
  std::uint32_t uNewState = 0;
  std::uint32_t uOldState = 0;
  std::uint32_t uChanged = 0;
  Point ptAction;
  std::uintptr_t lParam = 0;
};
using NmItemActivate = NmListView;

// LVN_BEGINLABELEDIT / LVN_ENDLABELEDIT: item.text holds the new text; hasText is false when
// the edit was cancelled. End: a nonzero answer keeps the new text.
struct NmLvDispInfo {
  NotifyHeader hdr;
  LvItem item;
  bool hasText = true;
};

struct NmLvKeyDown {
  NotifyHeader hdr;
  std::uint32_t wVKey = 0;
  std::uint32_t flags = 0;
};

// NM_CUSTOMDRAW: CDDS_PREPAINT for the whole control (answer CDRF_NOTIFYITEMDRAW to be asked
// per item), then CDDS_ITEMPREPAINT | CDDS_SUBITEM per cell, where clrText/clrTextBk may be set;
// a cell whose answer holds CDRF_NOTIFYPOSTPAINT is offered CDDS_ITEMPOSTPAINT | CDDS_SUBITEM
// once it is painted, with dc over the list in client coordinates and rc the cell there.
struct NmLvCustomDraw {
  NotifyHeader hdr;
  std::uint32_t drawStage = 0;
  Dc* dc = nullptr;
  Rect rc;
  std::uintptr_t itemSpec = 0;  // the item index
  std::uint32_t itemState = 0;  // CDIS_*-like: ODS_SELECTED, ODS_FOCUS
  std::uintptr_t itemlParam = 0;
  Color clrText = kNoColor;
  Color clrTextBk = kNoColor;
  int iSubItem = 0;
};

// HDN_* from the header: the column, and the mouse button for clicks. HDN_BEGINTRACK (once per
// divider drag) and HDN_ITEMCHANGING (width: the new one) answered non-zero refuse the change.
struct NmHeader {
  NotifyHeader hdr;
  int iItem = -1;
  int iButton = 0;
  int width = 0;
  int order = -1;  // HDN_ENDDRAG: the new display position
};

// WM_WINDOWPOSCHANGED: where the window now is; an owner-drawn list measures its rows again.
struct WindowPos {
  WindowId hwnd = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::uint32_t flags = 0;  // SWP_*
};

class ListView : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~ListView() override { destroy(); }
  using CompareFn = std::function<int(std::uintptr_t data1, std::uintptr_t data2, std::uintptr_t param)>;

  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);
  std::uint32_t setExtendedStyle(std::uint32_t exStyle);  // LVS_EX_*; returns the old ones
  std::uint32_t getExtendedStyle() const { return lvEx_; }
  // The LVS_* styles after creation: single or multiple selection, label editing with F2
  // (editLabel works either way), the rest kept for the owner to read.
  void setListStyle(std::uint32_t remove, std::uint32_t add);
  std::uint32_t listStyle() const { return lvStyle_; }

  // --- columns ---
  int insertColumn(int col, const std::string& heading, int format = LVCFMT_LEFT, int width = -1);
  bool deleteColumn(int col);
  int columnCount() const;
  bool setColumnWidth(int col, int width);
  int getColumnWidth(int col) const;
  // The width a cell of the column needs to show the text whole in the list's font: the text,
  // the cell's margins and, in the first column, the item image.
  int textCellWidth(int col, const std::string& text) const;
  // Widens the column, never narrows it, so that the text shows whole in its cells.
  void fitColumnToText(int col, const std::string& text);
  bool setColumnText(int col, const std::string& text);
  std::string getColumnText(int col) const;
  // The sub-item number a column carries (its position until one is set), and its LVCFMT_*
  // justification; both move with the column when others are inserted or deleted before it.
  bool setColumnSubItem(int col, int subItem);
  int getColumnSubItem(int col) const;
  int getColumnFormat(int col) const;
  // Height of the header band above the rows (0 when hidden).
  int headerHeight() const;
  // Display order: order[i] is the column shown at position i.
  bool setColumnOrderArray(const std::vector<int>& order);
  std::vector<int> getColumnOrderArray() const;

  // --- items ---
  int insertItem(int index, const std::string& text, int image = -1);  // -1 or past the end appends
  int insertItem(const LvItem& item);
  bool deleteItem(int index);
  bool deleteAllItems();
  int getItemCount() const;
  bool setItemText(int index, int subItem, const std::string& text);
  std::string getItemText(int index, int subItem) const;
  bool setItemData(int index, std::uintptr_t data);
  std::uintptr_t getItemData(int index) const;
  bool setItem(const LvItem& item);
  bool getItem(LvItem& item) const;  // fills what item.mask asks
  bool setItemImage(int index, int image);
  bool setItemState(int index, std::uint32_t state, std::uint32_t mask);  // index -1: all
  std::uint32_t getItemState(int index, std::uint32_t mask) const;
  int getNextItem(int start, std::uint32_t flags) const;  // LVNI_SELECTED / LVNI_FOCUSED
  int getSelectedCount() const;
  int getSelectionMark() const;
  // Moves the selection mark (the current item) to a row without changing the selection; the old
  // mark, or -1. A row that is not there leaves it.
  int setSelectionMark(int index);
  bool setCheck(int index, bool check = true);
  bool getCheck(int index) const;
  int findItemByData(std::uintptr_t data) const;
  bool ensureVisible(int index);
  // Scrolls the rows by dx pixels sideways and dy pixels down (whole rows), as LVM_SCROLL.
  // Any sideways move then reaches the list as WM_HSCROLL (SB_THUMBPOSITION, the pixel
  // position; lParam 0) for its onMessage.
  bool scroll(int dx, int dy);
  int getTopIndex() const;
  int getCountPerPage() const;
  bool getItemRect(int index, Rect* r, int code = LVIR_BOUNDS) const;
  bool getSubItemRect(int index, int subItem, Rect* r) const;
  // The item under a client point (-1 for none), with LVHT_* flags and the column.
  int hitTest(Point p, std::uint32_t* flags = nullptr, int* subItem = nullptr) const;

  // --- virtual lists (LVS_OWNERDATA): the parent answers LVN_GETDISPINFO for every cell ---
  bool setItemCountEx(int count);
  bool isOwnerData() const { return (lvStyle_ & LVS_OWNERDATA) != 0; }
  // The text shown in a cell (asked of the parent in a virtual list).
  std::string displayText(int index, int subItem);

  // --- looks ---
  void setImageList(const ImageList* list, int which = LVSIL_SMALL);  // kept by reference
  void setBkColor(Color c);
  void setTextColor(Color c);
  void setTextBkColor(Color c);
  Color bkColor() const { return bk_; }
  // Every row this many pixels high (0: by its font; owner-drawn rows keep their measured
  // height); the header's height (0: by its font).
  void setRowHeight(int height);
  int rowHeight() const { return rowHeight_; }
  void setHeaderHeight(int height);
  Color textColor() const { return text_; }

  // Header sections drawn by the parent through WM_DRAWITEM (ODT_HEADER, itemId the column).
  void setHeaderOwnerDraw(bool on);
  bool headerOwnerDraw() const { return headerOwnerDraw_; }

  // LVS_OWNERDRAWFIXED: each row is drawn whole by the owner (WM_DRAWITEM, ODT_LISTVIEW, the
  // row's rectangle in client coordinates), offered to the list itself first by reflection.
  // The row height is asked once with WM_MEASUREITEM (ODT_LISTVIEW, reflected first) when the
  // window is made and again on each WM_WINDOWPOSCHANGED; the clip box of the row's Dc is the
  // part of the row being repainted.
  bool ownerDrawRows() const { return (lvStyle_ & LVS_OWNERDRAWFIXED) != 0; }
  int ownerRowHeight() const { return ownerRowHeight_; }
  // The paint's update rectangle in list client coordinates (empty outside a paint).
  const Rect& paintRect() const { return paintRect_; }
  void setPaintRect(const Rect& r) { paintRect_ = r; }

  // With this on, an empty list's visible area is painted by onPaintEmpty after the list view
  // has painted its background.
  void setPaintEmpty(bool on);
  bool paintsEmpty() const { return paintEmpty_; }
  // Called with the Dc in list client coordinates and the visible rows' area.
  virtual void onPaintEmpty(Dc& dc, const Rect& area) {}
  // With this on, a list with rows calls onPaintOver after its rows are painted, so the list
  // can draw across them (lines that run past the last column); the Dc is in list client
  // coordinates, clipped to the part being repainted, and area is the visible rows' area.
  void setPaintOver(bool on);
  bool paintsOver() const { return paintOver_; }
  virtual void onPaintOver(Dc& dc, const Rect& area) {}

  // Sorts the items by their data through compare (as the original's callback sort); the
  // data words travel with their items.
  bool sortItems(const CompareFn& compare, std::uintptr_t param);
  // Sorts the rows by comparing them by their indexes before the sort (texts, data, anything
  // the caller reads); every row keeps its texts, data and states.
  bool sortRows(const std::function<int(int rowA, int rowB)>& compare);

  // --- label editing (LVS_EDITLABELS) ---
  // Starts editing the item's label; the parent may refuse in LVN_BEGINLABELEDIT.
  bool editLabel(int index);
  bool isEditingLabel() const;
  void setLabelEditText(const std::string& text);  // what the in-place edit holds
  std::string labelEditText() const;
  // Ends the edit: LVN_ENDLABELEDIT with the text (none when cancelled); true when the new
  // text was kept.
  bool endLabelEdit(bool cancel = false);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

  QTreeWidget* treeWidget() const;

  // For the item delegate: the custom-draw round of one cell.
  struct CellLook {
    Color text = kNoColor;
    Color back = kNoColor;
    bool postPaint = false;  // the parent asked for the cell's post-paint stage
  };
  CellLook customDrawCell(int row, int col, const Rect& rc, bool selected);
  // The post-paint stage of a painted cell: dc and rc in list client coordinates, the Dc's
  // surface the cell alone.
  void customDrawCellPost(Dc& dc, int row, int col, const Rect& rc, bool selected);
  // A rectangle of the rows' viewport (Qt's inclusive form) in list client coordinates.
  Rect viewportToClient(const QRect& r) const;
  void beginCustomDrawPaint();
  const ImageList* smallImages() const { return images_; }
  const ImageList* stateImages() const { return stateImages_; }

 protected:
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  // A mouse handler reached from a press, release or move on the list's rows keeps the tree's
  // own handling (selection, drags) from following.
  void skipDefaultMouse() { skipMouseDefault_ = true; }
  // True while a handler runs for mouse input on the rows (the tree's handling follows it).
  bool inViewportMouse() const { return viewportMouse_; }

 private:
  QTreeWidgetItem* itemAt(int index) const;
  void notifyItem(int code, int index, int subItem = 0, Point pt = {});
  void applyColors();
  QPointer<QTreeWidget> tree_;  // gone with the window: parts of the control may outlive it
  std::uint32_t lvStyle_ = 0;
  std::uint32_t lvEx_ = 0;
  const ImageList* images_ = nullptr;
  const ImageList* stateImages_ = nullptr;
  Color bk_ = 0xFFFFFF;
  Color text_ = 0;
  Color textBk_ = kNoColor;
  LParam customDrawMode_ = CDRF_DODEFAULT;
  int editRow_ = -1;
  QLineEdit* editor_ = nullptr;
  std::vector<std::uint32_t> lastStates_;
  bool headerOwnerDraw_ = false;
  void measureRows();
  bool headerPressed_ = false;  // a mouse button is down on the header
  bool tracking_ = false;       // a divider drag is under way
  bool trackRefused_ = false;   // and the parent refused it
  bool restoringWidth_ = false;
  int ownerRowHeight_ = 0;
  int rowHeight_ = 0;
  Rect paintRect_;
  bool paintEmpty_ = false;
  bool paintOver_ = false;
  bool viewportMouse_ = false;
  bool skipMouseDefault_ = false;

  // The header as a window of its own: its mouse, drawing over it, its items' rectangles.
 public:
  // A press, release, double click or move of the left button (moves also without it) on
  // the header, in header client coordinates (MK_LBUTTON in flags while the button is down);
  // the right button's press and release come as WM_RBUTTONDOWN and WM_RBUTTONUP;
  // true keeps it from the header's own handling (clicks, divider drags, the cursor). While
  // the button is held, moves outside the header come here too (the header has the capture).
  using HeaderMouseFn = std::function<bool(MsgId msg, std::uint32_t flags, Point pt)>;
  void setHeaderMouseHook(HeaderMouseFn fn) { headerMouse_ = std::move(fn); }
  // Drawn over the header after its items, in header client coordinates.
  void setHeaderOverlay(std::function<void(Dc&)> fn);
  Rect headerClientRect() const;
  // An item's rectangle in header client coordinates; false for no such column.
  bool getHeaderItemRect(int col, Rect* r) const;
  void invalidateHeader();
  // Whether a header point is on a divider, where a press starts a resize.
  bool headerDividerAt(Point pt) const;
  // The arrow in place of the header's resize cursor.
  void setHeaderArrowCursor();
  // The column the left button went down on while it is held there (-1 none); an owner-drawn
  // item then has the state ODS_SELECTED.
  int headerPressedItem() const { return headerPressedItem_; }
  bool hasHeaderOverlay() const { return bool(headerOverlay_); }
  // Both scroll bars shown whether needed or not (off: shown as needed), and one bar
  // (SB_HORZ, SB_VERT) enabled or not; a disabled bar stays where it is.
  void setScrollBarsAlwaysShown(bool on);
  void enableScrollBarCtrl(int bar, bool on);
  bool isScrollBarCtrlEnabled(int bar) const;
  void drawHeaderOverlay(Dc& dc) const {
    if (headerOverlay_) headerOverlay_(dc);
  }

 private:
  HeaderMouseFn headerMouse_;
  std::function<void(Dc&)> headerOverlay_;
  int headerPressedItem_ = -1;
  bool headerMouseEvent(QEvent* e);
};

}  // namespace plat
