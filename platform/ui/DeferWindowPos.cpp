#include "platform/ui/DeferWindowPos.h"

#include <algorithm>

namespace plat {

DeferredWindowPos beginDeferWindowPos(int count) {
  DeferredWindowPos batch;
  batch.moves_.reserve(std::size_t(std::max(0, count)));
  return batch;
}

bool deferWindowPos(DeferredWindowPos& batch, Window& window, const Rect& rect, bool repaint) {
  if (!window.exists()) return false;
  const WindowId id = window.id();
  for (DeferredWindowPos::Move& m : batch.moves_) {
    if (m.window != id) continue;
    m.rect = rect;
    m.repaint = repaint;
    return true;
  }
  batch.moves_.push_back({id, rect, repaint});
  return true;
}

int endDeferWindowPos(DeferredWindowPos& batch) {
  int moved = 0;
  for (const DeferredWindowPos::Move& m : batch.moves_) {
    Window* w = Window::fromId(m.window);
    if (!w) continue;
    w->moveWindow(m.rect, m.repaint);
    ++moved;
  }
  batch.moves_.clear();
  return moved;
}

}  // namespace plat
