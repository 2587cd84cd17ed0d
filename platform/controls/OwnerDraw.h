// The records of owner-drawn items (menus, buttons, list and combo boxes, headers, tabs) and
// the helper that paints one through a Dc.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/paint/Geometry.h"
#include "platform/ui/Messages.h"

class QPainter;
class QRect;

namespace plat {

class Dc;
class ImageList;
class Menu;
class Window;

struct DrawItemStruct {
  std::uint32_t ctlType = 0;  // ODT_*
  std::uint32_t ctlId = 0;
  std::uint32_t itemId = 0;   // item index, or the menu command id
  std::uint32_t itemAction = 0;  // ODA_*
  std::uint32_t itemState = 0;   // ODS_*
  WindowId hwndItem = 0;
  Dc* dc = nullptr;
  Rect rcItem;
  std::uintptr_t itemData = 0;
  Menu* menu = nullptr;  // ODT_MENU: the menu that holds the item
  const Menu* subMenu = nullptr;  // ODT_MENU: the sub-menu the item opens (its id is then 0)
};

struct MeasureItemStruct {
  std::uint32_t ctlType = 0;
  std::uint32_t ctlId = 0;
  std::uint32_t itemId = 0;
  int itemWidth = 0;
  int itemHeight = 0;
  std::uintptr_t itemData = 0;
  Menu* menu = nullptr;  // ODT_MENU: the menu that holds the item
};

namespace detail {
// Paints rect of a Qt painter through a Dc over a scratch image: fill runs with the Dc.
void paintThroughDc(QPainter& painter, const Rect& rect, const std::function<void(Dc&, const Rect&)>& fill);
// Sends WM_DRAWITEM to the owner; true when it drew.
bool sendDrawItem(Window* owner, DrawItemStruct& dis);
bool sendMeasureItem(Window* owner, MeasureItemStruct& mis);
// Draws image `image` of the list (when it has it) at left, centred in the row's height.
void drawListImage(QPainter& painter, const ImageList& images, int image, int left, const QRect& row);
}  // namespace detail

}  // namespace plat
