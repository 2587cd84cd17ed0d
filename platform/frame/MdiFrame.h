// The MDI main frame: a top-level frame whose client is the MDI client with the child frames,
// that routes commands through the active child first and lists the children in its menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/frame/CaptionButtons.h"
#include "platform/frame/FrameWindow.h"
#include "platform/paint/Bitmap.h"

namespace plat {

class MdiChild;
class MdiClient;

class MdiFrame : public FrameWindow {
 public:
  MdiFrame();
  ~MdiFrame() override;

  // A top-level frame with its MDI client; without WS_CAPTION the program draws the caption.
  // The class name is what other programs find the window by.
  bool createMain(const std::string& title, const Rect& rect,
                  std::uint32_t style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, std::uint32_t exStyle = 0,
                  const std::string& className = "MainFrame");
  MdiClient* mdiClient() const;

  // A child frame of a class registered under MdiChild (an empty name: plain MdiChild), created
  // and kept by the client; null when the class is unknown or the creation fails.
  MdiChild* createChildFrame(const std::string& frameClass, const std::string& title, const Rect& rect = {});
  // As above; beforeCreate sees the frame object before its window exists (it may refuse it).
  MdiChild* createChildFrame(const std::string& frameClass, const std::string& title, const Rect& rect,
                             const std::function<bool(MdiChild&)>& beforeCreate);
  // A child frame with one view of a class registered under View.
  MdiChild* openChildFrame(const std::string& frameClass, const std::string& viewClass, const std::string& title,
                           Document* doc = nullptr);

  MdiChild* activeChild() const;
  FrameWindow* activeFrame() override;
  View* activeChildView() const;
  void mdiActivate(MdiChild* child);
  void mdiNext(bool previous = false);
  void mdiMaximize(MdiChild* child);
  void mdiRestore(MdiChild* child);
  std::vector<MdiChild*> windowList() const;

  // The window-list items go at the end of the popup at this index of the menu bar (-1: none).
  void setWindowMenuIndex(int index) { windowMenu_ = index; }
  // A child became active (or none is, null): the frame's hook, after the children heard.
  virtual void onActiveChildChanged(MdiChild* active) {}

  // The active child frame's route (view, document, child frame), then this frame, then the app.
  std::vector<CmdTarget*> commandRoute() override;

  // --- the caption buttons of the maximised active child, at the right end of the menu bar ---
  // Help with WS_MAXIMIZEBOX and WS_EX_CONTEXTHELP; minimise and maximise/restore with
  // WS_MINIMIZEBOX; a single maximise with WS_MAXIMIZEBOX alone; close with WS_SYSMENU.
  void setCaptionButtonHooks(CaptionButtonHooks* hooks);  // not owned; null: the group's own way
  CaptionButtonHooks* captionButtonHooks() const;
  Size captionButtonSize() const;                 // one button (after the measure hook)
  std::vector<CaptionButtonInfo> captionButtons() const;  // left to right; none without a maximised child
  bool clickCaptionButton(CaptionButtonKind kind);  // as a click at its centre; false when it is not shown
  Bitmap renderCaptionButtons() const;             // the group as it paints now; empty without buttons

 protected:
  int onCreate() override;
  void extendMenu(Menu& menu) override;
  void onMenuBarBuilt(QMenuBar* bar) override;

 private:
  friend class MdiClient;
  friend class CaptionButtonGroup;
  void actOnCaptionButton(const CaptionButtonInfo& button, Point screenPt);
  std::unique_ptr<MdiClient> client_;
  int windowMenu_ = -1;
  struct CaptionState;
  std::unique_ptr<CaptionState> caption_;
};

}  // namespace plat
