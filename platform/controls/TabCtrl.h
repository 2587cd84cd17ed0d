// Tab controls: a row of tabs that tells the parent when the selection changes.
#pragma once

#include "platform/controls/Control.h"

class QTabBar;

namespace plat {

class ImageList;

inline constexpr std::uint32_t TCHT_NOWHERE = 0x1;
inline constexpr std::uint32_t TCHT_ONITEM = 0x6;
// Item states: the selected tab counts as pressed, as an owner-drawn strip reads it.
inline constexpr std::uint32_t TCIS_BUTTONPRESSED = 0x1;
inline constexpr std::uint32_t TCIS_HIGHLIGHTED = 0x2;
// The fields of a tab item a caller names.
inline constexpr std::uint32_t TCIF_TEXT = 0x1;
inline constexpr std::uint32_t TCIF_IMAGE = 0x2;
inline constexpr std::uint32_t TCIF_PARAM = 0x8;

class TabCtrl : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~TabCtrl() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  int insertItem(int index, const std::string& text, std::uintptr_t data = 0);
  bool deleteItem(int index);
  bool deleteAllItems();
  // Gives every tab the same size (as a fixed-width strip's item size); 0 goes back to tabs
  // sized by their text. The size set before (0 by 0 for none).
  Size setItemSize(int cx, int cy);
  int getItemCount() const;
  int getCurSel() const;  // -1 when none
  int setCurSel(int index);  // the previous selection; no notification, as the original's
  bool setItemText(int index, const std::string& text);
  std::string getItemText(int index) const;
  bool setItemData(int index, std::uintptr_t data);
  std::uintptr_t getItemData(int index) const;
  bool getItemRect(int index, Rect* r) const;
  int hitTest(Point p, std::uint32_t* flags = nullptr) const;
  // The area below the tabs where pages go, in this control's client coordinates.
  Rect displayRect() const;
  // A user click on a tab: TCN_SELCHANGING (nonzero refuses), the change, TCN_SELCHANGE.
  bool chooseTab(int index);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

  // Images, item states and the scroll arrows (owner-drawn strips).
  int insertItemWithImage(int index, const std::string& text, int image, std::uintptr_t data);
  int getItemImage(int index) const;  // -1 when none or out of range
  bool setItemImage(int index, int image);
  std::uint32_t getItemState(int index) const;  // TCIS_* bits
  // The images the tabs show beside their texts (not owned; null: none). A tab's image index
  // picks its picture; -1 or an index past the list shows none.
  void setImageList(const ImageList* list);
  const ImageList* imageList() const { return images_; }
  bool highlightItem(int index, bool on);
  // The strip's scroll arrows (both arrows as one window), in client coordinates; false
  // while the strip shows none.
  bool scrollArrowsRect(Rect* r) const;
  // Places the arrows in r, the left arrow in its left half; they stay until the strip lays
  // out its tabs again (a size change, tabs added). False while there are none.
  bool moveScrollArrows(const Rect& r);

 protected:
  // The strip laid its tabs and arrows out again (size change, tabs added or removed).
  virtual void onTabsLaidOut() {}

 private:
  void showImage(int index);
  QTabBar* bar_ = nullptr;
  const ImageList* images_ = nullptr;
};

}  // namespace plat
