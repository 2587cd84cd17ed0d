// Tab controls: a row of tabs that tells the parent when the selection changes.
#pragma once

#include "platform/controls/Control.h"

class QTabBar;

namespace plat {

inline constexpr std::uint32_t TCHT_NOWHERE = 0x1;
inline constexpr std::uint32_t TCHT_ONITEM = 0x6;

class TabCtrl : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~TabCtrl() override { destroy(); }
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id, std::uint32_t exStyle = 0);
  int insertItem(int index, const std::string& text, std::uintptr_t data = 0);
  bool deleteItem(int index);
  bool deleteAllItems();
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

 private:
  QTabBar* bar_ = nullptr;
};

}  // namespace plat
