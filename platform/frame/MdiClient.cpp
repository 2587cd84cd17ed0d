#include "platform/frame/MdiClient.h"

#include <algorithm>

#include "platform/frame/FrameInternal.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Dc.h"

namespace plat {

namespace {

template <class T>
void erase(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

MdiClient::MdiClient() = default;

MdiClient::~MdiClient() {
  destroy();
  for (MdiChild* c : children_) c->client_ = nullptr;
}

bool MdiClient::createClient(MdiFrame& frame) {
  frame_ = &frame;
  CreateParams p;
  p.parent = &frame;
  p.rect = frame.clientRect();
  p.id = AFX_IDW_PANE_FIRST;
  p.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  p.className = "MDIClient";
  if (!create(p)) return false;
  setBackgroundColor(0x808080);  // the application workspace
  return true;
}

void MdiClient::added(MdiChild* child) {
  children_.push_back(child);
  zorder_.push_back(child);  // a new frame starts at the bottom until it is activated
  child->client_ = this;
  if (listener_) listener_->mdiCreated(child);
  const WindowId me = id();
  detail::whenWidgetGone(*child, [this, child, me] {
    if (isWindow(me)) gone(child);
  });
}

void MdiClient::setBorderColors(std::uint32_t outer, std::uint32_t inner) {
  borderOuter_ = outer;
  borderInner_ = inner;
  invalidate();
}

void MdiClient::onPaint(Dc& dc) {
  if (borderOuter_ == kNoColor || borderInner_ == kNoColor) return;
  const Rect rc = clientRect();
  if (rc.width() < 4 || rc.height() < 4) return;
  dc.frameRect(rc, Brush::solid(Color(borderOuter_)));
  dc.frameRect(Rect{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, Brush::solid(Color(borderInner_)));
}

void MdiClient::adopt(std::unique_ptr<MdiChild> child) {
  if (child) owned_.push_back(std::move(child));
}

namespace {

// The keyboard is elsewhere than in the child, and not with a window in sight over it (a dialog).
bool keysOutsideChild(MdiChild& child) {
  Window* focused = Window::fromId(Window::focus());
  if (focused && focused->isVisible() && focused->topLevel() != child.topLevel()) return false;
  for (Window* w = focused; w; w = w->parent())
    if (w == &child) return false;
  return true;
}

}  // namespace

void MdiClient::setActive(MdiChild* child) {
  MdiChild* old = active_;
  if (old == child) {
    // Made active before it had a view (a frame made for a page), it is activated again once it
    // has one: the view takes the keys, which the frame it covers would keep.
    if (child && child->exists() && keysOutsideChild(*child))
      if (View* v = child->activeView(); v && v->exists() && v->isVisible()) v->setFocus();
    return;
  }
  active_ = child;
  if (child) {
    erase(zorder_, child);
    zorder_.insert(zorder_.begin(), child);
    child->bringToTop();
    if (maximized_) {
      child->maximize();
      if (old && old->exists()) old->restore();
    }
  }
  if (old && old->exists()) old->onMdiActivate(false, child, old);
  if (child && child->exists() && active_ == child) {
    child->onMdiActivate(true, child, old);
    if (View* v = child->activeView(); v && v->exists()) v->setFocus();
  }
  if (listener_ && child && child == active_) listener_->mdiActivated(child);
  releaseCovered();
  if (frame_) {
    frame_->onActiveChildChanged(active_);
    frame_->drawMenuBar();
  }
}

void MdiClient::releaseCovered() {
  // Under a maximized frame the others show nothing: a page each would keep screenfuls of
  // pixels. They paint whole when they come up.
  if (!maximized_ || !active_ || !active_->exists() || !active_->isMaximized()) return;
  for (MdiChild* c : children_)
    if (c != active_ && c->exists()) c->releasePixels();
}

void MdiClient::activate(MdiChild* child) {
  if (child && std::find(children_.begin(), children_.end(), child) == children_.end()) return;
  setActive(child);
}

void MdiClient::next(bool previous) {
  if (zorder_.size() < 2) return;
  if (previous) {
    setActive(zorder_.back());
    return;
  }
  MdiChild* top = zorder_.front();
  erase(zorder_, top);
  zorder_.push_back(top);
  MdiChild* up = zorder_.front();
  active_ = top;  // so the notifications name the frame that loses the activation
  setActive(up);
}

void MdiClient::maximize(MdiChild* child) {
  if (!child || !child->exists()) return;
  if (!child->isMaximized()) child->normalRect_ = child->rectInParent();
  child->zoomed_ = true;
  maximized_ = true;
  child->moveWindow(clientRect());
  if (child != active_) setActive(child);
  else releaseCovered();
}

void MdiClient::restore(MdiChild* child) {
  if (!child || !child->exists()) return;
  if (child == active_) maximized_ = false;
  if (!child->normalRect_.isEmpty()) child->moveWindow(child->normalRect_);
  child->normalRect_ = Rect{};
  child->zoomed_ = false;
}

void MdiClient::destroyChild(MdiChild* child) {
  if (!child || !child->exists()) return;
  if (child == active_) {
    // The frame below takes over before this one goes, as the window manager of old did.
    MdiChild* nextUp = nullptr;
    for (MdiChild* c : zorder_)
      if (c != child && c->exists()) {
        nextUp = c;
        break;
      }
    setActive(nextUp);
  }
  child->destroy();
}

void MdiClient::gone(MdiChild* child) {
  if (listener_) listener_->mdiDestroyed(child);
  const bool wasActive = child == active_;
  erase(children_, child);
  erase(zorder_, child);
  if (wasActive) {
    active_ = nullptr;
    setActive(zorder_.empty() ? nullptr : zorder_.front());
  }
  if (frame_) frame_->drawMenuBar();
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](auto& o) { return o.get() == child; });
  if (it != owned_.end()) {
    std::shared_ptr<MdiChild> dead(std::move(*it));
    owned_.erase(it);
    detail::deleteSoon([dead] {});
  }
}

void MdiClient::onSize(std::uint32_t type, int cx, int cy) {
  if (!maximized_) return;
  for (MdiChild* c : children_)
    if (c->isMaximized()) c->moveWindow(Rect{0, 0, cx, cy});
}

}  // namespace plat
