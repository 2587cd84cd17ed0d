// A child frame of the MDI frame: a frame inside the MDI client with its own views and bars.
#pragma once

#include <string>

#include "platform/frame/FrameWindow.h"

namespace plat {

class MdiClient;
class MdiFrame;

// A frame's placement as the window placement record holds it (eleven 32-bit fields).
struct WindowPlacement {
  static constexpr std::uint32_t kSize = 44;
  std::uint32_t length = kSize;
  std::uint32_t flags = 0;
  std::uint32_t showCmd = SW_SHOWNORMAL;
  Point minPosition;
  Point maxPosition;
  Rect normalRect;  // in the MDI client's coordinates
};

class MdiChild : public FrameWindow {
 public:
  MdiChild();
  ~MdiChild() override;

  // Creates the frame in the MDI client of main; rect empty: the client's whole area.
  bool createChild(MdiFrame& main, const std::string& title, const Rect& rect = {},
                   std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW);
  MdiFrame* mdiFrame() const { return main_; }

  // The client: the view of the class (or a splitter the override makes). Default: one view
  // filling the frame.
  virtual View* onCreateClient(const std::string& viewClass, Document* doc);

  // The style the frame is made with, from the one asked for (a frame class that always opens
  // maximised adds WS_MAXIMIZE). Default: unchanged.
  virtual std::uint32_t creationStyle(std::uint32_t style) const { return style; }

  // Activation inside the MDI client (WM_MDIACTIVATE): the frame losing it hears first.
  virtual void onMdiActivate(bool activate, MdiChild* activated, MdiChild* deactivated) {}

  void activate();
  void maximize();
  void restore();
  bool isMaximized() const;
  bool isActive() const;
  // Closes as the user does: asks canClose, then the next child becomes active, then this one
  // is destroyed.
  void close();
  // Asked before close; false keeps the frame. Default: the document's saveModified when it is
  // its last frame.
  virtual bool canClose();

  // The placement: the normal (restored) rectangle and the show state (SW_SHOWMAXIMIZED while
  // maximised). Setting refuses a record whose length is not kSize, and a frame not created.
  WindowPlacement windowPlacement() const;
  bool setWindowPlacement(const WindowPlacement& placement);

 protected:
  void onClose() override;

 private:
  friend class MdiClient;
  MdiFrame* main_ = nullptr;
  MdiClient* client_ = nullptr;
  Rect normalRect_;
  // Maximised in its client (the normal rectangle may be empty: a frame made maximised).
  bool zoomed_ = false;
};

}  // namespace plat
