// The picture that follows the pointer during a drag: a top-most pop-up that shows an image
// with its hot spot under the pointer, as an image list's drag image does.
#pragma once

#include <memory>

#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

namespace plat {

class DragImage {
 public:
  DragImage();
  ~DragImage();  // hides and destroys the pop-up
  DragImage(const DragImage&) = delete;
  DragImage& operator=(const DragImage&) = delete;

  // Shows the image with the hot spot (a point of the image) at the screen point; false for
  // an empty image or when the pop-up cannot be made. Pixels of the mask colour (kNoColor:
  // none) are left out, so the windows below show through them.
  bool begin(const Bitmap& image, Point hotSpot, Point screenPt, Color maskColour = kNoColor);
  // Moves the image so that its hot spot is at the screen point (nothing before begin).
  void moveTo(Point screenPt);
  // Hides and destroys the pop-up.
  void end();

  bool isShown() const;
  // Where the image is on the screen (the client area; empty when not shown), and the pop-up.
  Rect screenRect() const;
  WindowId windowId() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace plat
