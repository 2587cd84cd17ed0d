// Tree views: items by handle, images, owner draw, label editing, drag, hit test, info tips.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/controls/Control.h"
#include "platform/ui/ScrollInfo.h"

class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;

namespace plat {

class Dc;
class ImageList;

using TreeItem = std::uintptr_t;  // 0 is "no item"
inline constexpr TreeItem TVI_ROOT = TreeItem(-0x10000);
inline constexpr TreeItem TVI_FIRST = TreeItem(-0x0FFFF);
inline constexpr TreeItem TVI_LAST = TreeItem(-0x0FFFE);
inline constexpr TreeItem TVI_SORT = TreeItem(-0x0FFFD);
inline constexpr std::uint32_t TVGN_ROOT = 0x0;
inline constexpr std::uint32_t TVGN_NEXT = 0x1;
inline constexpr std::uint32_t TVGN_PREVIOUS = 0x2;
inline constexpr std::uint32_t TVGN_PARENT = 0x3;
inline constexpr std::uint32_t TVGN_CHILD = 0x4;
inline constexpr std::uint32_t TVGN_CARET = 0x9;
inline constexpr std::uint32_t TVC_UNKNOWN = 0x0;
inline constexpr std::uint32_t TVC_BYMOUSE = 0x1;
inline constexpr std::uint32_t TVC_BYKEYBOARD = 0x2;
// What a TvItem of a notification carries.
inline constexpr std::uint32_t TVIF_TEXT = 0x1;
inline constexpr std::uint32_t TVIF_PARAM = 0x4;
inline constexpr std::uint32_t TVIF_STATE = 0x8;
inline constexpr std::uint32_t TVIF_HANDLE = 0x10;

struct TvItem {
  TreeItem hItem = 0;
  std::string text;
  int iImage = -1;
  int iSelectedImage = -1;
  std::uintptr_t lParam = 0;
  std::uint32_t state = 0;
  std::uint32_t mask = 0;  // TVIF_*: set where a notification fills only some fields
};

// TVN_SELCHANGING/SELCHANGED, TVN_ITEMEXPANDING/EXPANDED, TVN_BEGINDRAG, TVN_DELETEITEM.
struct NmTreeView {
  NotifyHeader hdr;
  std::uint32_t action = 0;  // TVC_* or TVE_*
  TvItem itemOld;
  TvItem itemNew;
  Point ptDrag;
};

// TVN_BEGINLABELEDIT / TVN_ENDLABELEDIT: item.text is the new text, hasText false when the
// edit was cancelled. Begin: nonzero refuses; the parent may change item.text, which the edit box
// then starts with. End: nonzero keeps the text.
struct NmTvDispInfo {
  NotifyHeader hdr;
  TvItem item;
  bool hasText = true;
};

// TVN_GETINFOTIP: the parent fills text.
struct NmTvGetInfoTip {
  NotifyHeader hdr;
  TreeItem hItem = 0;
  std::uintptr_t lParam = 0;
  std::string text;
};

// NM_CUSTOMDRAW of a tree: CDDS_PREPAINT once per paint (answer CDRF_NOTIFYITEMDRAW), then
// CDDS_ITEMPREPAINT per item, where the colours may be set, or the parent draws the item into
// dc itself and answers CDRF_SKIPDEFAULT.
struct NmTvCustomDraw {
  NotifyHeader hdr;
  std::uint32_t drawStage = 0;
  Dc* dc = nullptr;
  Rect rc;
  std::uintptr_t itemSpec = 0;  // the item's handle
  std::uint32_t itemState = 0;  // ODS_SELECTED, ODS_FOCUS
  std::uintptr_t itemlParam = 0;
  Color clrText = kNoColor;
  Color clrTextBk = kNoColor;
  int iLevel = 0;
};

class TreeView : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~TreeView() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);

  TreeItem insertItem(const std::string& text, int image = -1, int selectedImage = -1,
                      TreeItem parent = TVI_ROOT, TreeItem after = TVI_LAST);
  TreeItem insertItem(const std::string& text, TreeItem parent, TreeItem after = TVI_LAST) {
    return insertItem(text, -1, -1, parent, after);
  }
  bool deleteItem(TreeItem item);  // TVI_ROOT: all
  bool deleteAllItems() { return deleteItem(TVI_ROOT); }
  int getCount() const { return int(items_.size()); }
  bool setItemText(TreeItem item, const std::string& text);
  std::string getItemText(TreeItem item) const;
  bool setItemData(TreeItem item, std::uintptr_t data);
  std::uintptr_t getItemData(TreeItem item) const;
  bool setItemImage(TreeItem item, int image, int selectedImage);
  bool getItemImage(TreeItem item, int* image, int* selectedImage) const;
  bool setItemBold(TreeItem item, bool bold);
  bool setItemColor(TreeItem item, Color c);

  TreeItem getRootItem() const;
  TreeItem getNextItem(TreeItem item, std::uint32_t code) const;  // TVGN_*
  TreeItem getChildItem(TreeItem item) const { return getNextItem(item, TVGN_CHILD); }
  TreeItem getNextSiblingItem(TreeItem item) const { return getNextItem(item, TVGN_NEXT); }
  TreeItem getPrevSiblingItem(TreeItem item) const { return getNextItem(item, TVGN_PREVIOUS); }
  TreeItem getParentItem(TreeItem item) const { return getNextItem(item, TVGN_PARENT); }
  bool itemHasChildren(TreeItem item) const { return getChildItem(item) != 0; }
  TreeItem getSelectedItem() const;
  bool selectItem(TreeItem item);  // 0 clears; TVN_SELCHANGING/SELCHANGED with TVC_UNKNOWN
  bool expand(TreeItem item, std::uint32_t code);  // TVE_*
  bool isExpanded(TreeItem item) const;
  bool ensureVisible(TreeItem item);
  bool getItemRect(TreeItem item, Rect* r, bool textOnly) const;
  // The item under a client point, with TVHT_* flags.
  TreeItem hitTest(Point p, std::uint32_t* flags = nullptr) const;
  // TVS_CHECKBOXES: each item has a check box left of its image (state image 1 clear, 2
  // checked); a point on it tests as TVHT_ONITEMSTATEICON, and a click toggles it unless
  // NM_CLICK is answered non-zero.
  bool getCheck(TreeItem item) const;
  bool setCheck(TreeItem item, bool check = true);
  // The TVHT_* flags of the last mouse press on the items.
  std::uint32_t lastPressFlags() const { return lastPressFlags_; }
  // The viewport takes the mouse: its button presses and releases reach the tree's handlers
  // (onLButtonDown ...) only once asked for, before the tree's own handling.
  void forwardItemMouse(bool on) { forwardItemMouse_ = on; }
  TreeItem findItemByData(std::uintptr_t data, TreeItem from = TVI_ROOT) const;
  bool sortChildren(TreeItem item);

  void setImageList(const ImageList* list);
  void setBkColor(Color c);
  void setTextColor(Color c);
  void setIndent(int indent);
  void setItemHeight(int height);

  // --- label editing (TVS_EDITLABELS) ---
  bool editLabel(TreeItem item);
  bool isEditingLabel() const { return editItem_ != 0; }
  void setLabelEditText(const std::string& text);
  std::string labelEditText() const;
  bool endLabelEdit(bool cancel = false);

  // The info tip for an item (TVN_GETINFOTIP asked of the parent).
  std::string infoTip(TreeItem item);

  QTreeWidget* treeWidget() const { return tree_; }
  const ImageList* images() const { return images_; }
  QTreeWidgetItem* qitem(TreeItem item) const;
  // For the item delegate: the custom-draw round of one item; true when the parent drew it.
  bool customDrawItem(TreeItem item, Dc* dc, const Rect& rc, bool selected, Color* text, Color* back);
  void beginCustomDrawPaint();
  bool wantsItemDraw() const { return (customDrawMode_ & CDRF_NOTIFYITEMDRAW) != 0; }
  TreeItem handleOf(const QTreeWidgetItem* it) const;

  // Children read on demand: the item shows its expand button before any child exists.
  bool setItemHasChildren(TreeItem item, bool has);
  // A user's click on the item's expand button: TVN_ITEMEXPANDING, then TVN_ITEMEXPANDED.
  bool expandByUser(TreeItem item, std::uint32_t code = TVE_TOGGLE);

 protected:
  void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
  // A double click on an item, after the parent heard NM_DBLCLK: the tree's own handling of it
  // (what a reflected notification gives a derived tree).
  virtual void onItemDoubleClicked(TreeItem item) {}

 private:
  TvItem describe(TreeItem item) const;
  void forget(QTreeWidgetItem* it);
  QTreeWidget* tree_ = nullptr;
  std::uint32_t tvStyle_ = 0;
  const ImageList* images_ = nullptr;
  std::unordered_map<TreeItem, QTreeWidgetItem*> items_;
  TreeItem next_ = 1;
  TreeItem lastSelected_ = 0;
  TreeItem editItem_ = 0;
  QLineEdit* editor_ = nullptr;
  bool changingSelection_ = false;
  LParam customDrawMode_ = 0;

  // Self-drawn trees: the control paints its whole client area and takes the mouse itself.
 public:
  // On: every paint runs onPaint over the client area, mouse input on the items reaches the
  // mouse handlers, and the vertical scroll unit is one item height.
  void setSelfDrawn(bool on);
  bool isSelfDrawn() const { return selfDrawHook_ != nullptr; }
  // Repaints the items: invalidate() of the control itself never reaches the area they are
  // drawn in, which covers it.
  void invalidateItems();
  // The item's height in item heights (1 unless set).
  bool setItemIntegral(TreeItem item, int lines);
  int getItemIntegral(TreeItem item) const;
  // One line: the height set, else the font's row height.
  int getItemHeight() const;
  // TVIS_SELECTED may be held by many items at once; moving the caret moves it from the old
  // caret to the new one. TVIS_EXPANDED expands or collapses (no notification).
  bool setItemState(TreeItem item, std::uint32_t state, std::uint32_t mask);
  std::uint32_t getItemState(TreeItem item, std::uint32_t mask) const;
  // The top item of the client area, and the item below one in display order (expanded
  // children included, whether on screen or not); 0 when there is none.
  TreeItem getFirstVisibleItem() const;
  TreeItem getNextVisibleItem(TreeItem item) const;
  // The tree's own scroll bars (vertical units: item heights); false when the bar has nothing
  // to scroll.
  bool getTreeScrollInfo(int bar, ScrollInfo* info) const;
  // Returns the position now.
  int setTreeScrollPos(int bar, int pos);

 private:
  void setSelectedBit(TreeItem item, bool on);
  int checkBoxWidth() const;
  std::uint32_t lastPressFlags_ = 0;
  bool forwardItemMouse_ = false;
  QObject* selfDrawHook_ = nullptr;  // lives with the viewport
};

}  // namespace plat
