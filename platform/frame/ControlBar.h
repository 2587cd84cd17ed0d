// Bars around a frame's client area: the base of tool bars, dialog bars and the status bar,
// with the bar style bits the system's code passes.
#pragma once

#include <cstdint>

#include "platform/paint/Geometry.h"
#include "platform/ui/Window.h"

namespace plat {

class FrameWindow;

// Bar style bits: the side a bar docks at and the borders it draws.
inline constexpr std::uint32_t CBRS_ALIGN_LEFT = 0x1000;
inline constexpr std::uint32_t CBRS_ALIGN_TOP = 0x2000;
inline constexpr std::uint32_t CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr std::uint32_t CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr std::uint32_t CBRS_ALIGN_ANY = 0xF000;
inline constexpr std::uint32_t CBRS_BORDER_LEFT = 0x0100;
inline constexpr std::uint32_t CBRS_BORDER_TOP = 0x0200;
inline constexpr std::uint32_t CBRS_BORDER_RIGHT = 0x0400;
inline constexpr std::uint32_t CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr std::uint32_t CBRS_HIDE_INPLACE = 0x0008;
inline constexpr std::uint32_t CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr std::uint32_t CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr std::uint32_t CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr std::uint32_t CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Bar style bits of the layout: floating, fixed and dynamic size, the gripper.
inline constexpr std::uint32_t CBRS_FLOATING = 0x0001;
inline constexpr std::uint32_t CBRS_SIZE_FIXED = 0x0002;
inline constexpr std::uint32_t CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr std::uint32_t CBRS_BORDER_3D = 0x00800000;
inline constexpr std::uint32_t CBRS_GRIPPER = 0x00400000;
inline constexpr std::uint32_t CBRS_BORDER_ANY = 0x0F00;
// Layout modes a frame asks a bar's size with.
inline constexpr std::uint32_t LM_STRETCH = 0x01;
inline constexpr std::uint32_t LM_HORZ = 0x02;
inline constexpr std::uint32_t LM_MRUWIDTH = 0x04;
inline constexpr std::uint32_t LM_HORZDOCK = 0x08;
inline constexpr std::uint32_t LM_VERTDOCK = 0x10;
inline constexpr std::uint32_t LM_LENGTHY = 0x20;
inline constexpr std::uint32_t LM_COMMIT = 0x40;

// Where a bar sits: one side of the frame, or floating in a small window of its own.
enum class DockSide { Top, Bottom, Left, Right, Floating };

// The side of a bar style (its first alignment bit, in the order top, bottom, left, right).
DockSide dockSideOfStyle(std::uint32_t barStyle);

class ControlBar : public Window {
 public:
  ControlBar();
  ~ControlBar() override;

  std::uint32_t barStyle() const { return barStyle_; }
  void setBarStyle(std::uint32_t style) { barStyle_ = style; }
  // The sides the bar may dock at (CBRS_ALIGN_* bits); 0 keeps it where it was put.
  void enableDocking(std::uint32_t sides) { dockSides_ = sides; }
  std::uint32_t dockingSides() const { return dockSides_; }
  FrameWindow* dockFrame() const { return frame_; }
  DockSide dockSide() const { return side_; }
  bool isFloating() const { return side_ == DockSide::Floating; }
  // The size the bar asks for: its height when docked at the top or bottom, its width at a side.
  Size barSize() const { return size_; }
  void setBarSize(Size s);
  // The frame's layout asks a docked bar for its size (length -1: none; LM_* mode); a bar that
  // lays itself out answers it, {0, 0} leaves the bar at barSize().
  virtual Size calcDynamicLayout(int length, std::uint32_t mode) { return Size{0, 0}; }

  // The frame's bar handling of the user's mouse, for bars that ask for it: a press on a
  // dockable bar (enableDocking with a side) starts dragging it, and once the cursor has moved
  // past the drag threshold the bar floats under it until the button is released; a double
  // click toggles between floating and the side it last docked at. False on a bar that can't.
  bool startBarDrag(Point clientPt);
  bool isDraggingBar() const { return dragging_; }
  bool toggleDocking();
  // The drag threshold in pixels.
  static constexpr int kDragThreshold = 4;

 protected:
  // While dragging, the bar's mouse moves and the release are the drag's.
  LParam windowProc(MsgId msg, WParam w, LParam l) override;
  // Wraps the bar's Qt widget as a visible child of the frame (tool bar, status bar).
  bool createBarWidget(FrameWindow& frame, std::uint32_t id, const char* className, QWidget* widget);

 private:
  friend class FrameWindow;
  void dragTo(Point screenPt);
  bool dragging_ = false;
  bool dragFloated_ = false;
  Point dragStart_{0, 0};   // screen point of the press
  Point dragOffset_{0, 0};  // the press within the bar
  DockSide dockedSide_ = DockSide::Top;
  std::uint32_t barStyle_ = 0;
  std::uint32_t dockSides_ = 0;
  FrameWindow* frame_ = nullptr;
  DockSide side_ = DockSide::Top;
  Size size_{0, 0};
};

}  // namespace plat
