// List boxes: single and multiple selection, owner draw, item from point.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls/Control.h"

class QListWidget;

namespace plat {

class ListBox : public Control {
 public:
  // The widget goes while this object is still whole (its signals reach our handlers).
  ~ListBox() override { destroy(); }
  // LBS_MULTIPLESEL / LBS_EXTENDEDSEL select several; LBS_SORT sorts; LBS_OWNERDRAWFIXED
  // sends WM_MEASUREITEM/WM_DRAWITEM to the parent; LBS_NOTIFY sends LBN_* notifications.
  bool create(std::uint32_t style, const Rect& rect, Window& parent, std::uint32_t id,
              std::uint32_t exStyle = WS_EX_CLIENTEDGE);

  int addString(const std::string& text);
  int insertString(int index, const std::string& text);
  int deleteString(int index);
  void resetContent();
  int getCount() const;
  std::string getText(int index) const;
  int getCurSel() const;      // single selection; LB_ERR when none
  int setCurSel(int index);   // -1 clears
  bool setSel(int index, bool select);  // multiple selection; -1: all items
  bool getSel(int index) const;
  int getSelCount() const;
  std::vector<int> getSelItems() const;
  int findString(int startAfter, const std::string& prefix) const;
  bool setItemData(int index, std::uintptr_t data);
  std::uintptr_t getItemData(int index) const;
  int getTopIndex() const;
  void setTopIndex(int index);
  bool getItemRect(int index, Rect* r) const;
  void setItemHeight(int height);
  // One item's own height (owner-drawn variable lists, as LB_SETITEMHEIGHT with an index);
  // 0 gives it the common height again. False for an index outside the items.
  bool setItemHeight(int index, int height);
  // The item's height as laid out; LB_ERR for an index outside the items.
  int getItemHeight(int index) const;
  // The item nearest a client point; *outside is set when the point lies below the items.
  int itemFromPoint(Point p, bool* outside) const;
  LParam windowProc(MsgId msg, WParam w, LParam l) override;
  // The parent hears LBN_SETFOCUS and LBN_KILLFOCUS whatever the style, as of a system list.
  void onSetFocus(WindowId previous) override;
  void onKillFocus(WindowId next) override;

 private:
  QListWidget* list_ = nullptr;
  std::uint32_t style_ = 0;

  // Owner-drawn rows drawn again on their own.
 public:
  void redrawItem(int index);  // paints the row again (WM_DRAWITEM follows)
  // Lists that paint their own background: onEraseBkgnd runs under the items of every paint.
 public:
  void setSelfErase(bool on);
  // A double-click on the items' area also reaches onLButtonDblClk (before the list's own
  // handling), on an item or not.
  void routeDoubleClicks(bool on);
  // The mouse on the items' area (moves, left and right presses and releases) also reaches the
  // handlers, each move after a WM_SETCURSOR round, so a list can show its own cursor over a row
  // and act on a click; the list's own handling follows.
  void routeMouse(bool on);

 private:
  QObject* eraseHook_ = nullptr;     // lives with the viewport
  QObject* dblClickHook_ = nullptr;  // lives with the viewport
  QObject* mouseHook_ = nullptr;     // lives with the viewport
};

}  // namespace plat
