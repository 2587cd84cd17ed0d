// Window moves collected and applied in one step, so a layout moves all its windows together.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/paint/Geometry.h"
#include "platform/ui/Window.h"

namespace plat {

class DeferredWindowPos {
 public:
  struct Move {
    WindowId window = 0;
    Rect rect;
    bool repaint = true;
  };
  const std::vector<Move>& moves() const { return moves_; }

 private:
  friend DeferredWindowPos beginDeferWindowPos(int count);
  friend bool deferWindowPos(DeferredWindowPos& batch, Window& window, const Rect& rect, bool repaint);
  friend int endDeferWindowPos(DeferredWindowPos& batch);
  std::vector<Move> moves_;
};

// A batch with room for `count` windows (it grows past that).
DeferredWindowPos beginDeferWindowPos(int count);
// Adds a move; a later move of the same window replaces the earlier one. False for a window
// that does not exist.
bool deferWindowPos(DeferredWindowPos& batch, Window& window, const Rect& rect, bool repaint = true);
// Applies the moves in order (windows gone meanwhile are skipped) and empties the batch; the
// number of windows moved.
int endDeferWindowPos(DeferredWindowPos& batch);

}  // namespace plat
