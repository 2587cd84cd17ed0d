// The common tool bar control: button records with states and styles, a string pool, item
// rectangles laid out in rows, its own painting, the hot item, tips asked of the owner, the
// customise dialog and the saved arrangement as bytes. Notifications go to the bar itself
// first (onReflectNotify, as reflected notifications do), then to its parent as WM_NOTIFY.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/CmdTarget.h"
#include "platform/frame/ControlBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageList.h"

namespace plat {

class Dialog;
class ListBox;
class ToolTip;

// The bytes of one button record in the saved arrangement: bitmap, command (32-bit each),
// state, style, two reserved bytes, item data and string index (32-bit each).
inline constexpr std::size_t kTbButtonRecordBytes = 20;
// The customise dialog's lists: the buttons that can be added and the bar's buttons.
inline constexpr std::uint32_t kTbCustomizeAvailableList = 201;
inline constexpr std::uint32_t kTbCustomizeCurrentList = 203;
// The width of a separator whose bitmap field is 0.
inline constexpr int kTbDefaultSeparatorWidth = 8;
// The arrow part of a drop-down button with TBSTYLE_EX_DRAWDDARROWS.
inline constexpr int kTbDropDownArrowWidth = 14;

// What the customise dialog offers the bar while it runs (see ToolBarCtrl::customize).
struct TbCustomizeDialog {
  Dialog* dialog = nullptr;
  ListBox* available = nullptr;  // list 201
  ListBox* current = nullptr;    // list 203
  Rect extraRow;                 // the room below the lists for the bar's own controls
  // Offered the dialog's WM_MEASUREITEM, WM_DRAWITEM, WM_CTLCOLOR, WM_COMMAND and
  // WM_SYSCOLORCHANGE first; true answers with *result.
  std::function<bool(MsgId, WParam, LParam, LParam*)>* messageHook = nullptr;
};

class ToolBarCtrl : public ControlBar {
 public:
  ToolBarCtrl();
  ~ToolBarCtrl() override;

  // A plain child control of any window (not docked in a frame).
  bool createCtrl(Window& parent, const Rect& rect, std::uint32_t id, std::uint32_t ctrlStyle = 0);
  // A bar docked in the frame at the bar style's side.
  bool createBar(FrameWindow& frame, std::uint32_t barStyle, std::uint32_t id, std::uint32_t ctrlStyle = 0);

  // --- control styles and sizes ---
  std::uint32_t ctrlStyle() const { return style_; }
  void setCtrlStyle(std::uint32_t style);
  std::uint32_t extendedStyle() const { return exStyle_; }
  std::uint32_t setExtendedStyle(std::uint32_t exStyle);  // returns the old one
  void setBitmapSize(Size s);
  Size bitmapSize() const { return bitmapSize_; }
  void setButtonSize(Size s);
  Size buttonSize() const;  // the size of a plain button as laid out now
  void setMaxTextRows(int rows);
  int maxTextRows() const { return textRows_; }
  // Off: changes are not shown until it is turned on again.
  void setRedraw(bool on);
  // Room kept free around the buttons on each side (the bar draws its borders there).
  void setMargins(const Rect& widths);
  Rect margins() const { return margins_; }
  void setFont(const Font& font);
  const Font& font() const { return font_; }

  // --- images and strings ---
  void setImageList(const ImageList& images);
  const ImageList& imageList() const { return images_; }
  // The images of the hot (hovered) button; empty: the hot button keeps its normal image.
  void setHotImageList(const ImageList& images);
  const ImageList& hotImageList() const { return hotImages_; }
  // Adds a label to the string pool; its index.
  int addString(const std::string& text);
  std::string stringAt(std::intptr_t index) const;
  int stringCount() const { return int(strings_.size()); }

  // --- buttons ---
  int buttonCount() const { return int(buttons_.size()); }
  bool addButton(const TbButton& b) { return insertButton(buttonCount(), b); }
  bool insertButton(int index, const TbButton& b);
  bool deleteButton(int index);
  // The record at an index, as the bar's onGetButton adjusts it.
  bool getButton(int index, TbButton* out) const;
  // The record as the control keeps it.
  bool getRawButton(int index, TbButton* out) const;
  bool replaceButton(int index, const TbButton& b);
  int commandToIndex(std::uint32_t command) const;
  Rect itemRect(int index) const;  // empty for a hidden button or a bad index
  bool rectOfCommand(std::uint32_t command, Rect* out) const;
  // -1 when the command has no button.
  int state(std::uint32_t command) const;
  bool setState(std::uint32_t command, std::uint8_t state);
  bool setStyleOf(std::uint32_t command, std::uint8_t style);
  bool hideButton(std::uint32_t command, bool hide);
  bool isButtonHidden(std::uint32_t command) const;
  bool enableButton(std::uint32_t command, bool on);
  bool isButtonEnabled(std::uint32_t command) const;
  bool checkButton(std::uint32_t command, bool on);
  bool isButtonChecked(std::uint32_t command) const;
  bool setIndeterminate(std::uint32_t command, bool on);
  // The label shown on a button now (empty without one or with no text rows).
  std::string buttonText(int index) const;
  // Lays the buttons out again and fits the control to them.
  virtual void autoSize();
  // The size the buttons take (margins included).
  Size contentSize() const;
  // A floating bar is as large as its buttons; a docked one leaves its size to the frame.
  Size calcDynamicLayout(int length, std::uint32_t mode) override;

  int hotItem() const { return hot_; }
  int setHotItem(int index);  // returns the old one
  // The index of the button under a client point; -1 when none.
  int hitTestButton(Point p) const;

  // --- the user's actions (also what the mouse does) ---
  // A click on the button: check buttons toggle, WM_COMMAND goes to the parent. False for a
  // disabled, hidden or missing button.
  bool clickButton(std::uint32_t command);
  // The drop-down arrow: TBN_DROPDOWN; the notification's answer.
  LParam pressDropDown(std::uint32_t command);
  // The tip of a button's command, asked of the owner (TTN_GETDISPINFO).
  std::string tipText(std::uint32_t command);
  // The buttons' state from the frame's command route (the idle update).
  void updateCommandUi();

  // --- customising and the saved arrangement ---
  // The arrangement: TBN_SAVE (the owner's leading bytes), then every button record.
  std::vector<std::uint8_t> saveState();
  // Replaces the buttons from a saved arrangement (TBN_RESTORE); false for a stream that does
  // not hold whole records, which leaves the buttons as they were.
  bool restoreState(const std::vector<std::uint8_t>& bytes);
  // The customise dialog, run modally: TBN_BEGINADJUST, TBN_INITCUSTOMIZE, the lists filled
  // from the bar and from TBN_GETBUTTONINFO, onCustomizeDialog for the bar's additions, then
  // TBN_ENDADJUST; TBN_TOOLBARCHANGE after every change. Returns the dialog's result.
  virtual int customize();
  // The dialog's commands, as its buttons give them (also for tests).
  bool customizeAdd(int availableIndex, int beforeCurrent);
  bool customizeRemove(int currentIndex);
  // Moves a button of the current list to another place of it.
  bool customizeMove(int fromCurrent, int toCurrent);
  void customizeReset();
  const TbCustomizeDialog* customizeDialog() const { return cust_.dialog ? &cust_ : nullptr; }

  LParam windowProc(MsgId msg, WParam w, LParam l) override;

 protected:
  // Sends a notification: the bar's own handler first, then the parent.
  LParam notify(NotifyHeader& header);
  // The reflected notification: true when handled, *result is the answer.
  virtual bool onReflectNotify(NotifyHeader* header, LParam* result) { return false; }
  // Lets a bar adjust a record as getButton hands it out.
  virtual void onGetButton(int index, TbButton& b) const {}
  // The customise dialog is made and filled; the bar may add to it (phase 0) or it is about to
  // close (phase 1).
  virtual void onCustomizeDialog(TbCustomizeDialog& dlg, int phase) {}
  // Paints what lies outside the buttons (borders, gripper) after the buttons.
  virtual void paintMargins(Dc& dc) {}
  // Paints the buttons (the bar's own look may replace it).
  virtual void paintButtons(Dc& dc);
  // Where the commands go: the parent (the frame of a docked bar).
  virtual Window* commandTarget() const;

  void onPaint(Dc& dc) override;
  void onLButtonDown(std::uint32_t flags, Point p) override;
  void onLButtonUp(std::uint32_t flags, Point p) override;
  void onLButtonDblClk(std::uint32_t flags, Point p) override {}
  void onRButtonDown(std::uint32_t flags, Point p) override {}
  void onRButtonUp(std::uint32_t flags, Point p) override {}
  void onMouseMove(std::uint32_t flags, Point p) override;
  void onMouseLeave() override;
  bool preTranslateMessage(Msg& msg) override;

  void layout();
  bool redraw() const { return redraw_; }

 private:
  // The TB_* messages; true when msg is one of them.
  bool toolBarMessage(MsgId msg, WParam w, LParam l, LParam* answer);
  void changed(bool relayout = true);
  void syncTips();
  int measureText(const std::string& text) const;
  int lineHeight() const;
  bool textShown(const TbButton& b) const;
  void fillCustomizeLists();
  static void writeRecord(std::vector<std::uint8_t>& out, const TbButton& b);
  static TbButton readRecord(const std::uint8_t* p);

  std::vector<TbButton> buttons_;
  std::vector<Rect> rects_;
  std::vector<std::string> strings_;
  ImageList images_;
  ImageList hotImages_;
  Font font_;
  Size bitmapSize_{16, 15};
  Size buttonSize_{24, 22};
  Rect margins_{0, 0, 0, 0};
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  int textRows_ = 1;
  bool redraw_ = true;
  int hot_ = -1;
  int pressed_ = -1;
  Size content_{0, 0};
  std::unique_ptr<ToolTip> tip_;
  IdleUpdateToken idle_ = 0;
  bool hasIdle_ = false;
  TbCustomizeDialog cust_;
  std::vector<TbButton> custAvailable_;
};

}  // namespace plat
