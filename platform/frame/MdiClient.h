// The MDI client: the area of the MDI frame that holds the child frames, keeps their z-order
// and the active one, and maximises, restores and cycles them.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Window.h"

namespace plat {

class Dc;
class MdiChild;
class MdiFrame;

// Told of the client's children as they come, become active and go (what subclassing the
// client window gives: its create, activate and destroy requests). Not owned.
class MdiClientListener {
 public:
  virtual ~MdiClientListener() = default;
  virtual void mdiCreated(MdiChild* child) {}
  virtual void mdiActivated(MdiChild* child) {}
  // Before the child leaves the client's lists.
  virtual void mdiDestroyed(MdiChild* child) {}
};

class MdiClient : public Window {
 public:
  MdiClient();
  ~MdiClient() override;

  bool createClient(MdiFrame& frame);

  // Children in the order they were created (the window list).
  std::vector<MdiChild*> childFrames() const { return children_; }
  // Top first.
  std::vector<MdiChild*> zOrder() const { return zorder_; }
  MdiChild* active() const { return active_; }
  bool maximized() const { return maximized_; }

  void activate(MdiChild* child);
  // Ctrl+F6: the active child goes to the bottom and the next one comes up; previous: the
  // bottom one comes up.
  void next(bool previous = false);
  void maximize(MdiChild* child);
  void restore(MdiChild* child);
  // The next child becomes active, then child is destroyed.
  void destroyChild(MdiChild* child);

  // The client keeps frames made by class name until their windows go.
  void adopt(std::unique_ptr<MdiChild> child);

  // One listener at a time; null removes it.
  void setListener(MdiClientListener* listener) { listener_ = listener; }
  MdiClientListener* listener() const { return listener_; }
  // A two-pixel border along the client's edges: the outer line, and one pixel inside it the
  // inner line; kNoColor (either) paints none.
  void setBorderColors(std::uint32_t outer, std::uint32_t inner);

 protected:
  void onSize(std::uint32_t type, int cx, int cy) override;
  void onPaint(Dc& dc) override;

 private:
  friend class MdiChild;
  void added(MdiChild* child);
  void gone(MdiChild* child);
  void setActive(MdiChild* child);
  void releaseCovered();  // under a maximized frame the others let their pixels go
  MdiFrame* frame_ = nullptr;
  std::vector<MdiChild*> children_;
  std::vector<MdiChild*> zorder_;
  MdiChild* active_ = nullptr;
  bool maximized_ = false;
  std::vector<std::unique_ptr<MdiChild>> owned_;
  MdiClientListener* listener_ = nullptr;
  std::uint32_t borderOuter_ = 0xFFFFFFFF;
  std::uint32_t borderInner_ = 0xFFFFFFFF;
};

}  // namespace plat
