#include "view/FloatQuoteSkins.h"

#include "common/BitmapExport.h"
#include "controls/SkinBitmaps.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Image.h"

#include <mutex>
#include <vector>

namespace {

enum class Shape { Up, Down, Plus, Back, Close };

struct FloatSkin {
    int face;
    const char* name;
    Shape shape;
    bool hot;
    bool dark;
    int width, height;
};

// The arrows are stretched over the card width, the add card over a card, the others fixed.
constexpr FloatSkin kFloatSkins[] = {
    {3, "向上_前.BMP", Shape::Up, false, true, 64, 15},      {3, "向上_后.bmp", Shape::Up, true, true, 64, 15},
    {3, "向下_前.bmp", Shape::Down, false, true, 64, 15},    {3, "向下_后.bmp", Shape::Down, true, true, 64, 15},
    {3, "悬浮窗加（白）.bmp", Shape::Plus, false, false, 96, 64}, {5, "悬浮窗加（黑）.bmp", Shape::Plus, false, true, 96, 64},
    {3, "悬浮窗_背景.bmp", Shape::Back, false, false, 96, 64},  {3, "悬浮窗_关闭前.bmp", Shape::Close, false, false, 16, 16},
    {3, "悬浮窗_关闭后.bmp", Shape::Close, true, false, 16, 16},
};

plat::Image DrawFloatSkin(const FloatSkin& skin)
{
    plat::Bitmap bitmap(skin.width, skin.height);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    const plat::Rect all{0, 0, skin.width, skin.height};
    const plat::Color back = skin.dark ? plat::rgb(24, 24, 28) : plat::rgb(236, 240, 246);
    const plat::Color ink = skin.hot ? plat::rgb(230, 60, 60) : skin.dark ? plat::rgb(170, 170, 180) : plat::rgb(70, 90, 130);
    dc.fillSolidRect(all, back);
    plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 2, ink));
    plat::BrushSelect brush(dc, plat::Brush(ink));
    const int cx = skin.width / 2, cy = skin.height / 2;
    switch (skin.shape) {
    case Shape::Up: dc.polygon(std::vector<plat::Point>{{cx - 6, cy + 3}, {cx + 6, cy + 3}, {cx, cy - 4}}); break;
    case Shape::Down: dc.polygon(std::vector<plat::Point>{{cx - 6, cy - 3}, {cx + 6, cy - 3}, {cx, cy + 4}}); break;
    case Shape::Plus:
        dc.fillSolidRect(plat::Rect{cx - 12, cy - 2, cx + 12, cy + 2}, ink);
        dc.fillSolidRect(plat::Rect{cx - 2, cy - 12, cx + 2, cy + 12}, ink);
        break;
    case Shape::Back: dc.fillSolidRect(plat::Rect{0, 0, skin.width, 3}, plat::rgb(92, 138, 229)); break;
    case Shape::Close:
        dc.moveTo(4, 4);
        dc.lineTo(skin.width - 4, skin.height - 4);
        dc.moveTo(skin.width - 4, 4);
        dc.lineTo(4, skin.height - 4);
        break;
    }
    return plat::Image(bitmap);
}

} // namespace

int EnsureFloatQuoteSkins()
{
    int written = 0;
    for (const FloatSkin& skin : kFloatSkins)
        if (SaveImageIfMissing(GetSkinImagePath(skin.name, skin.face), [&] { return DrawFloatSkin(skin); })) ++written;
    return written;
}
