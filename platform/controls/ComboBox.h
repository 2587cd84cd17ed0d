// Combo boxes: drop-down (with an edit part) and drop-list, owner-drawn items.
#pragma once

#include <cstdint>

#include "platform/controls/Control.h"

class QComboBox;

namespace plat {

class ComboBox : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~ComboBox() override { destroy(); }
  // CBS_DROPDOWN has an edit part, CBS_DROPDOWNLIST does not; CBS_SORT keeps the items
  // sorted; CBS_OWNERDRAWFIXED sends WM_MEASUREITEM/WM_DRAWITEM to the parent.
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);

  int addString(const std::string& text);  // the index, CB_ERR on failure
  int insertString(int index, const std::string& text);  // -1 appends
  int deleteString(int index);  // the count left, CB_ERR when out of range
  void resetContent();
  int getCount() const;
  int getCurSel() const;  // CB_ERR when none
  int setCurSel(int index);  // -1 clears; no CBN_SELCHANGE, as the original's
  std::string getLBText(int index) const;
  int findString(int startAfter, const std::string& prefix) const;
  int findStringExact(int startAfter, const std::string& text) const;
  int selectString(int startAfter, const std::string& prefix);
  bool setItemData(int index, std::uintptr_t data);
  std::uintptr_t getItemData(int index) const;  // 0 when out of range
  void showDropDown(bool show = true);
  bool getDroppedState() const;
  // The width of the opened list in pixels (at least the control's own); 0 when there is none.
  void setDroppedWidth(int width);
  int getDroppedWidth() const;
  void setItemHeight(int height);
  // The edit part's text (the selected item's for a drop-list).
  void setText(const std::string& text) override;
  std::string text() const override;
  void setEditSel(int start, int end);
  void limitText(int maxChars);
  // A user choosing an item: selects it and notifies CBN_SELCHANGE (and CBN_SELENDOK).
  void chooseItem(int index);
  LParam windowProc(MsgId msg, WParam w, LParam l) override;

  QComboBox* comboWidget() const { return combo_; }

 private:
  QComboBox* combo_ = nullptr;
  std::uint32_t style_ = 0;
};

}  // namespace plat
