// A frame: the window that holds a client window (a view, a splitter or the MDI client), the
// bars docked around it and the status bar, and routes commands to its active view first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/CmdTarget.h"
#include "platform/frame/ControlBar.h"
#include "platform/ui/Window.h"

class QDockWidget;
class QMenuBar;

namespace plat {

class Document;
class Menu;
class MenuBarHooks;
class Region;
class StatusBar;
class View;

// The id of the first pane of a frame (its view or its MDI client); splitter panes follow.
inline constexpr std::uint32_t AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr std::uint32_t AFX_IDW_PANE_LAST = 0xE9FF;
// WM_NCLBUTTONDOWN with HTCAPTION (platform/ui/Messages.h): the caption-less frames post it to
// move the window by a bar or a view.
inline constexpr MsgId WM_HOTKEY = 0x0312;

class FrameWindow : public Window, public CmdTarget {
 public:
  FrameWindow();
  ~FrameWindow() override;

  // A top-level frame (no WS_CHILD) or a frame inside another window (WS_CHILD, parent set).
  // Without WS_CAPTION a top-level frame has no caption of the window manager: the program draws
  // its own and moves the window with WM_NCLBUTTONDOWN / HTCAPTION.
  bool createFrame(const CreateParams& params);

  // The window that fills the space inside the bars.
  void setClientWindow(Window* w);
  Window* clientWindow() const;
  // Room for strips beside the client window: the hook gets the space inside the bars (in the
  // frame's client coordinates), places its own windows (children of the frame) in what it cuts
  // off and leaves the client window's rectangle. Null: the client window fills the space.
  using ClientAreaHook = std::function<void(Rect& area)>;
  void setClientAreaHook(ClientAreaHook hook);
  // The client window's rectangle in the frame's client coordinates (empty without one).
  Rect clientWindowRect() const;

  // Creates a view of a registered class (ClassRegistry, base View) for doc (may be null) as a
  // child of parent (this frame when null); the frame owns it. With parent null and the id
  // AFX_IDW_PANE_FIRST it becomes the client window. Null when the class is unknown.
  View* createView(const std::string& viewClass, Document* doc, Window* parent = nullptr,
                   std::uint32_t id = AFX_IDW_PANE_FIRST, const Rect& rect = {});
  // Windows the frame keeps alive until it goes (splitters, bars, views made elsewhere).
  template <class T>
  T* adopt(std::unique_ptr<T> w) {
    T* raw = w.get();
    adoptWindow(std::unique_ptr<Window>(w.release()));
    return raw;
  }
  void adoptWindow(std::unique_ptr<Window> w);
  // Hands a window the frame keeps back to the caller; null when the frame does not keep it.
  std::unique_ptr<Window> releaseWindow(const Window& w);

  // The view that gets commands first; changing it tells both views (onActivateView).
  View* activeView() const;
  void setActiveView(View* view, bool notify = true);
  virtual Document* activeDocument() const;
  // The frame whose view is current: this frame, or the active child frame of an MDI frame.
  virtual FrameWindow* activeFrame() { return this; }

  // --- bars ---
  // Docks (or floats) a bar; the first call adds it to the frame. False when the bar does not
  // exist, belongs to another frame or may not dock at that side.
  bool dockControlBar(ControlBar& bar, DockSide side);
  bool floatControlBar(ControlBar& bar, Point screenPt);
  void showControlBar(ControlBar& bar, bool show);
  bool isControlBarVisible(const ControlBar& bar) const;
  ControlBar* controlBar(std::uint32_t barId) const;
  std::vector<ControlBar*> controlBars() const;
  StatusBar* statusBar() const;
  void setStatusBar(StatusBar* bar);
  // The layout of the bars (sides, order, sizes, floating, shown): bytes, or a file written
  // whole through a temporary file. Restoring a layout that does not fit fails and changes nothing.
  std::vector<std::uint8_t> barState() const;
  bool restoreBarState(const std::vector<std::uint8_t>& state);
  bool saveBarState(const std::string& path) const;
  bool loadBarState(const std::string& path);
  // Places the bars and the client window again (after a bar changed its size).
  void recalcLayout();

  // --- menu bar ---
  // Replaces the menu bar (an empty menu removes it); chosen items come back as WM_COMMAND.
  void setMenu(const Menu& menu);
  const Menu* menu() const;
  // Builds the menu bar again from the menu (after items changed).
  void drawMenuBar();

  // --- commands ---
  // WM_COMMAND and command-state updates follow commandRoute(): the active view, its
  // document, this frame, then the application target.
  std::vector<CmdTarget*> commandRoute() override;
  // The targets of the frame's active view and its document (empty without one).
  std::vector<CmdTarget*> viewRoute();
  // What every route ends at (null: nothing): the application target's own route, so the
  // targets it names (the document manager) are asked as well.
  static void setAppTarget(CmdTarget* app);
  static CmdTarget* appTarget();
  static void appendAppRoute(std::vector<CmdTarget*>& route);

  // The frame that contains a window (the nearest FrameWindow among it and its parents).
  static FrameWindow* frameOf(Window* w);
  // The UI thread's frame windows whose window exists, in the order the objects were made.
  static std::vector<FrameWindow*> frameWindows();

 protected:
  LParam windowProc(MsgId msg, WParam w, LParam l) override;
  void onDestroy() override;
  // One override serves the window and the command target.
  bool onCommand(std::uint32_t id, std::uint32_t code, WindowId from) override { return false; }
  // The menu bar's items of the window list (MDI frames add their child frames).
  virtual void extendMenu(Menu& menu) {}
  // The menu bar was made again or kept for a menu of the same titles (MDI frames put their
  // caption buttons into it).
  virtual void onMenuBarBuilt(QMenuBar* bar) {}

 private:
  friend class ControlBar;
  friend class View;
  void forgetBar(ControlBar* bar);
  // A docked bar the user resized (its separator dragged) asks for that size from then on.
  void dockResizedByUser(const QDockWidget* dock, Size size);
  void viewGone(View* view);
  void layoutClientArea();
  struct Impl;
  std::unique_ptr<Impl> f_;

  // --- the program-drawn menu bar (its face, the pointer off its items, hiding it) ---
 public:
  void setMenuBarHooks(MenuBarHooks* hooks);  // not owned; null: the bar's own way
  MenuBarHooks* menuBarHooks() const { return menuBarHooks_; }
  // A hidden bar keeps its menu (and stays hidden when it is built again). A full-screen frame
  // shows no bar whatever was asked; the bar asked for comes back when it leaves full screen.
  void showMenuBar(bool show);
  bool isMenuBarVisible() const;
  // The bar's client rectangle (0, 0, width, height); empty without a bar.
  Rect menuBarRect() const;
  // Repaints the bar (without erasing: the face is painted whole each time).
  void invalidateMenuBar();

 private:
  MenuBarHooks* menuBarHooks_ = nullptr;
  bool menuBarHidden_ = false;
  bool menuBarShown() const;
  // --- full screen: the frame's own switch between the popup style and the overlapped one ---
 public:
  // The style words of the two states: popup with a thin border, and the overlapped window.
  static constexpr std::uint32_t kFullScreenStyle = 0x80880000;
  static constexpr std::uint32_t kNormalFrameStyle = 0x00CF0000;
  // On: the frame style becomes kFullScreenStyle, the menu bar (the program draws its caption
  // there) goes and the window covers the screen; off: the style becomes kNormalFrameStyle, the
  // bar comes back as it was and the window is shown normal (the caller maximises it).
  // Visibility and enabling stay as they were.
  void setFullScreen(bool on);
  bool isFullScreen() const { return fullScreen_; }

 private:
  bool fullScreen_ = false;
};

}  // namespace plat
