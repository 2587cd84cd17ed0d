// Owner draw through the drawing layer.
#include "platform/controls/OwnerDraw.h"

#include <QImage>
#include <QPainter>

#include "platform/controls/Control.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/Window.h"

namespace plat::detail {

void paintThroughDc(QPainter& painter, const Rect& rect, const std::function<void(Dc&, const Rect&)>& fill) {
  if (rect.isEmpty()) return;
  QImage img(rect.width(), rect.height(), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    Dc dc(img);
    dc.setViewportOrg(-rect.left, -rect.top);
    fill(dc, rect);
  }
  painter.drawImage(rect.left, rect.top, img);
}

void drawListImage(QPainter& painter, const ImageList& images, int image, int left, const QRect& row) {
  if (image < 0 || image >= images.count()) return;
  const Size sz = images.imageSize();
  QImage tile(sz.cx, sz.cy, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  {
    Dc dc(tile);
    images.draw(dc, image, 0, 0, ILD_TRANSPARENT);
  }
  painter.drawImage(left, row.top() + (row.height() - sz.cy) / 2, tile);
}

namespace {

// The control an owner-drawn item belongs to (menus have none).
Control* itemControl(Window* owner, std::uint32_t ctlType, WindowId item, std::uint32_t ctlId) {
  if (ctlType == ODT_MENU) return nullptr;
  if (item) return dynamic_cast<Control*>(Window::fromId(item));
  return owner ? dynamic_cast<Control*>(owner->childById(ctlId)) : nullptr;
}

}  // namespace

bool sendDrawItem(Window* owner, DrawItemStruct& dis) {
  if (Control* c = itemControl(owner, dis.ctlType, dis.hwndItem, dis.ctlId)) {
    LParam r = 0;
    if (c->reflect(WM_DRAWITEM, dis.ctlId, reinterpret_cast<LParam>(&dis), &r)) return true;
  }
  if (!owner || !owner->exists()) return false;
  return owner->send(WM_DRAWITEM, dis.ctlId, reinterpret_cast<LParam>(&dis)) != 0;
}

bool sendMeasureItem(Window* owner, MeasureItemStruct& mis) {
  if (Control* c = itemControl(owner, mis.ctlType, 0, mis.ctlId)) {
    LParam r = 0;
    if (c->reflect(WM_MEASUREITEM, mis.ctlId, reinterpret_cast<LParam>(&mis), &r)) return true;
  }
  if (!owner || !owner->exists()) return false;
  return owner->send(WM_MEASUREITEM, mis.ctlId, reinterpret_cast<LParam>(&mis)) != 0;
}

}  // namespace plat::detail
