// The status bar: panes of text along the bottom of a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame/ControlBar.h"

namespace plat {

inline constexpr std::uint32_t AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr std::uint32_t ID_SEPARATOR = 0;
// Pane styles.
inline constexpr std::uint32_t SBPS_NORMAL = 0x0000;
inline constexpr std::uint32_t SBPS_NOBORDERS = 0x0100;
inline constexpr std::uint32_t SBPS_POPOUT = 0x0200;
inline constexpr std::uint32_t SBPS_DISABLED = 0x04000000;
inline constexpr std::uint32_t SBPS_STRETCH = 0x08000000;

class StatusBar : public ControlBar {
 public:
  StatusBar();
  ~StatusBar() override;

  // Creates the bar at the bottom of frame and makes it the frame's status bar.
  bool createBar(FrameWindow& frame, std::uint32_t id = AFX_IDW_STATUS_BAR);
  // One pane per id; the first pane of ID_SEPARATOR stretches.
  bool setIndicators(const std::vector<std::uint32_t>& ids);
  int paneCount() const;
  int commandToIndex(std::uint32_t id) const;  // -1 when no pane has it
  std::uint32_t itemId(int index) const;
  // width in pixels (ignored for a stretching pane).
  bool setPaneInfo(int index, std::uint32_t id, std::uint32_t style, int width);
  bool paneInfo(int index, std::uint32_t* id, std::uint32_t* style, int* width) const;
  bool setPaneText(int index, const std::string& text);
  std::string paneText(int index) const;
  Rect itemRect(int index) const;  // in the bar's client coordinates

 private:
  struct Impl;
  std::unique_ptr<Impl> s_;
  void rebuild();
};

}  // namespace plat
