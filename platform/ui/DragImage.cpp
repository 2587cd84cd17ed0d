#include "platform/ui/DragImage.h"

#include "platform/paint/Dc.h"
#include "platform/ui/Window.h"

#include <QBitmap>
#include <QImage>
#include <QWidget>

namespace plat {

namespace {

// The pop-up: paints the image and never takes the focus or the pointer's messages.
class DragImageWindow : public Window {
 public:
  explicit DragImageWindow(const Bitmap& image) : image_(image) {}
  ~DragImageWindow() override { destroy(); }

 protected:
  void onPaint(Dc& dc) override { dc.drawBitmap(0, 0, image_); }
  bool onEraseBkgnd(Dc&) override { return true; }

 private:
  Bitmap image_;
};

}  // namespace

struct DragImage::Impl {
  std::unique_ptr<DragImageWindow> window;
  Point hotSpot;
  Size size;
};

DragImage::DragImage() : d_(std::make_unique<Impl>()) {}

DragImage::~DragImage() { end(); }

bool DragImage::begin(const Bitmap& image, Point hotSpot, Point screenPt, Color maskColour) {
  end();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  auto window = std::make_unique<DragImageWindow>(image);
  const Rect r{screenPt.x - hotSpot.x, screenPt.y - hotSpot.y, screenPt.x - hotSpot.x + image.width(),
               screenPt.y - hotSpot.y + image.height()};
  if (!window->createPopup(0, r, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE))
    return false;
  if (maskColour != kNoColor && image.image()) {
    const QImage& picture = *image.image();
    const QColor key(redOf(maskColour), greenOf(maskColour), blueOf(maskColour));
    const QBitmap shape = QBitmap::fromImage(picture.createMaskFromColor(key.rgb(), Qt::MaskInColor));
    window->widget()->setMask(shape);
  }
  window->show(SW_SHOWNOACTIVATE);
  d_->hotSpot = hotSpot;
  d_->size = image.size();
  d_->window = std::move(window);
  moveTo(screenPt);
  return true;
}

void DragImage::moveTo(Point screenPt) {
  DragImageWindow* w = d_->window.get();
  if (!w || !w->exists()) return;
  // A window manager may frame even a pop-up: the image is the client area, so the frame's
  // margin is taken off where the window goes.
  const Rect outer = w->windowRect();
  const Point inner = w->clientToScreen(Point{0, 0});
  const Rect client = w->clientRect();
  const int left = screenPt.x - d_->hotSpot.x - (inner.x - outer.left);
  const int top = screenPt.y - d_->hotSpot.y - (inner.y - outer.top);
  w->moveWindow(left, top, outer.width() - client.width() + d_->size.cx,
                outer.height() - client.height() + d_->size.cy);
}

void DragImage::end() { d_->window.reset(); }

bool DragImage::isShown() const { return d_->window && d_->window->exists() && d_->window->isVisible(); }

Rect DragImage::screenRect() const {
  return isShown() ? d_->window->clientToScreen(d_->window->clientRect()) : Rect{};
}

WindowId DragImage::windowId() const { return d_->window ? d_->window->id() : 0; }

}  // namespace plat
