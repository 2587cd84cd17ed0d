// A tool bar: buttons cut from an image strip, with tool tips, check buttons and drop-down
// arrows; a click sends WM_COMMAND to the frame and the buttons follow the commands' state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/ControlBar.h"
#include "platform/paint/ImageList.h"

namespace plat {

inline constexpr std::uint32_t AFX_IDW_TOOLBAR = 0xE800;
// Button styles.
inline constexpr std::uint32_t TBSTYLE_BUTTON = 0x0000;
inline constexpr std::uint32_t TBSTYLE_SEP = 0x0001;
inline constexpr std::uint32_t TBSTYLE_CHECK = 0x0002;
inline constexpr std::uint32_t TBSTYLE_GROUP = 0x0004;
inline constexpr std::uint32_t TBSTYLE_CHECKGROUP = TBSTYLE_CHECK | TBSTYLE_GROUP;
inline constexpr std::uint32_t TBSTYLE_DROPDOWN = 0x0008;
inline constexpr std::uint32_t TBSTYLE_AUTOSIZE = 0x0010;
inline constexpr std::uint32_t BTNS_SHOWTEXT = 0x0040;
inline constexpr std::uint32_t BTNS_WHOLEDROPDOWN = 0x0080;
// Button states.
inline constexpr std::uint8_t TBSTATE_CHECKED = 0x01;
inline constexpr std::uint8_t TBSTATE_PRESSED = 0x02;
inline constexpr std::uint8_t TBSTATE_ENABLED = 0x04;
inline constexpr std::uint8_t TBSTATE_HIDDEN = 0x08;
inline constexpr std::uint8_t TBSTATE_INDETERMINATE = 0x10;
inline constexpr std::uint8_t TBSTATE_WRAP = 0x20;
// Styles of the tool bar control itself, and its extended styles.
inline constexpr std::uint32_t CCS_ADJUSTABLE = 0x0020;
inline constexpr std::uint32_t TBSTYLE_TOOLTIPS = 0x0100;
inline constexpr std::uint32_t TBSTYLE_WRAPABLE = 0x0200;
inline constexpr std::uint32_t TBSTYLE_FLAT = 0x0800;
inline constexpr std::uint32_t TBSTYLE_LIST = 0x1000;
inline constexpr std::uint32_t TBSTYLE_EX_DRAWDDARROWS = 0x0001;
inline constexpr std::uint32_t TBSTYLE_EX_MIXEDBUTTONS = 0x0008;
// Notifications (WM_NOTIFY with an NmToolBar record unless said otherwise).
inline constexpr int TBN_GETBUTTONINFO = -700;
inline constexpr int TBN_BEGINDRAG = -701;
inline constexpr int TBN_ENDDRAG = -702;
inline constexpr int TBN_BEGINADJUST = -703;
inline constexpr int TBN_ENDADJUST = -704;
inline constexpr int TBN_RESET = -705;
inline constexpr int TBN_QUERYINSERT = -706;
inline constexpr int TBN_QUERYDELETE = -707;
inline constexpr int TBN_TOOLBARCHANGE = -708;
inline constexpr int TBN_CUSTHELP = -709;
// The notification of a drop-down arrow press (WM_NOTIFY to the frame, an NmToolBar record).
inline constexpr int TBN_DROPDOWN = -710;
inline constexpr int TBN_HOTITEMCHANGE = -713;
inline constexpr int TBN_RESTORE = -721;  // NmTbSaveRestore
inline constexpr int TBN_SAVE = -722;     // NmTbSaveRestore
inline constexpr int TBN_INITCUSTOMIZE = -723;
// TBN_INITCUSTOMIZE's answer that hides the customise dialog's Help button.
inline constexpr LParam TBNRF_HIDEHELP = 1;

// Messages of the tool bar control (ToolBarCtrl answers them as its calls do). Pointers in
// lParam: TbButton* (TB_ADDBUTTONS with wParam records, TB_INSERTBUTTON, TB_GETBUTTON), Rect*
// (TB_GETITEMRECT by index, TB_GETRECT by command), const char* (TB_ADDSTRING, one label),
// std::vector<std::uint8_t>* (TB_SAVERESTORE: wParam non-zero saves into it, 0 restores from
// it). Sizes come as makeLParam(cx, cy).
inline constexpr MsgId TB_ENABLEBUTTON = 0x0401;
inline constexpr MsgId TB_CHECKBUTTON = 0x0402;
inline constexpr MsgId TB_HIDEBUTTON = 0x0404;
inline constexpr MsgId TB_INDETERMINATE = 0x0405;
inline constexpr MsgId TB_SETSTATE = 0x0411;
inline constexpr MsgId TB_GETSTATE = 0x0412;
inline constexpr MsgId TB_ADDBUTTONS = 0x0414;
inline constexpr MsgId TB_INSERTBUTTON = 0x0415;
inline constexpr MsgId TB_DELETEBUTTON = 0x0416;
inline constexpr MsgId TB_GETBUTTON = 0x0417;
inline constexpr MsgId TB_BUTTONCOUNT = 0x0418;
inline constexpr MsgId TB_COMMANDTOINDEX = 0x0419;
inline constexpr MsgId TB_SAVERESTORE = 0x041A;
inline constexpr MsgId TB_CUSTOMIZE = 0x041B;
inline constexpr MsgId TB_ADDSTRING = 0x041C;
inline constexpr MsgId TB_GETITEMRECT = 0x041D;
inline constexpr MsgId TB_SETBUTTONSIZE = 0x041F;
inline constexpr MsgId TB_SETBITMAPSIZE = 0x0420;
inline constexpr MsgId TB_AUTOSIZE = 0x0421;
inline constexpr MsgId TB_GETRECT = 0x0433;
inline constexpr MsgId TB_SETSTYLE = 0x0438;
inline constexpr MsgId TB_GETSTYLE = 0x0439;
inline constexpr MsgId TB_SETMAXTEXTROWS = 0x043C;
inline constexpr MsgId TB_HITTEST = 0x0445;
inline constexpr MsgId TB_GETHOTITEM = 0x0447;
inline constexpr MsgId TB_SETHOTITEM = 0x0448;
inline constexpr MsgId TB_SETEXTENDEDSTYLE = 0x0454;
inline constexpr MsgId TB_GETEXTENDEDSTYLE = 0x0455;

// The tool bar control's button record. A separator's bitmap field is its width.
struct TbButton {
  int bitmap = 0;
  std::uint32_t command = 0;
  std::uint8_t state = 0;
  std::uint8_t style = 0;
  std::uint8_t reserved[2] = {0, 0};
  std::uintptr_t data = 0;
  std::intptr_t string = -1;  // index in the control's string pool, -1: none
  bool operator==(const TbButton&) const = default;
};

struct ToolButton {
  std::uint32_t id = 0;  // 0 with TBSTYLE_SEP
  int image = -1;        // index in the image list, -1: none
  std::uint32_t style = TBSTYLE_BUTTON;
  std::string tip;  // the tool tip
  std::string text; // shown beside the image when set
};

struct NmToolBar {
  NotifyHeader hdr;
  std::uint32_t item = 0;  // the button's command id (TBN_GETBUTTONINFO: the index asked for)
  Rect button;             // the button in the bar's client coordinates
  TbButton tbButton;       // the button record asked about or filled in
  char* text = nullptr;    // TBN_GETBUTTONINFO: the label buffer, textMax bytes with the NUL
  int textMax = 0;
};

// TBN_SAVE / TBN_RESTORE: item -1 first (the owner may put its own leading bytes at
// data[0, current) and, on restore, say how many button records follow), then once per button.
struct NmTbSaveRestore {
  NotifyHeader hdr;
  int item = -1;
  std::vector<std::uint8_t>* data = nullptr;
  std::size_t current = 0;     // where the button records start
  std::size_t dataSize = 0;    // save: the bytes the buttons need; restore: the stream's size
  int buttonCount = -1;        // restore: records to read (-1: as many as fit)
  TbButton tbButton;
};

class ToolBar : public ControlBar {
 public:
  ToolBar();
  ~ToolBar() override;

  // Creates the bar in frame (docked by the frame with dockControlBar, at the style's side
  // by default).
  bool createBar(FrameWindow& frame, std::uint32_t barStyle = CBRS_TOP, std::uint32_t id = AFX_IDW_TOOLBAR);
  // The images of the buttons: a strip of tiles cx wide, or a ready list.
  bool loadImageStrip(const Image& strip, int cx, Color mask = CLR_NONE);
  void setImageList(const ImageList& images);
  // The images of the buttons (empty before any were given); lives as long as the bar.
  const ImageList& imageList() const;
  bool setButtons(const std::vector<ToolButton>& buttons);

  int buttonCount() const;
  int commandToIndex(std::uint32_t id) const;
  ToolButton button(int index) const;
  Rect itemRect(int index) const;
  bool setButtonTip(std::uint32_t id, const std::string& tip);
  std::string buttonTip(std::uint32_t id) const;  // as the tool tip shows it
  void enableButton(std::uint32_t id, bool on);
  bool isButtonEnabled(std::uint32_t id) const;
  void checkButton(std::uint32_t id, bool on);
  bool isButtonChecked(std::uint32_t id) const;

  // Presses a button as a click does (false for a disabled or unknown button).
  bool clickButton(std::uint32_t id);
  // The drop-down arrow of a button was pressed: TBN_DROPDOWN goes to the frame.
  bool dropDown(std::uint32_t id);
  // Asks the frame's command route for the buttons' state (also done on idle).
  void updateCommandUi();

 private:
  struct Impl;
  std::unique_ptr<Impl> t_;
};

}  // namespace plat
