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
// The notification of a drop-down arrow press (WM_NOTIFY to the frame, an NmToolBar record).
inline constexpr int TBN_DROPDOWN = -710;

struct ToolButton {
  std::uint32_t id = 0;  // 0 with TBSTYLE_SEP
  int image = -1;        // index in the image list, -1: none
  std::uint32_t style = TBSTYLE_BUTTON;
  std::string tip;  // the tool tip
  std::string text; // shown beside the image when set
};

struct NmToolBar {
  NotifyHeader hdr;
  std::uint32_t item = 0;  // the button's command id
  Rect button;             // the button in the bar's client coordinates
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
