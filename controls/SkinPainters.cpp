#include "controls/SkinPainters.h"

#include "common/DibFile.h"
#include "common/settings/PublicData.h"
#include "controls/ExtBarMdiRightButton.h"
#include "controls/SkinBitmaps.h"
#include "platform/paint/Dc.h"

namespace {

bool g_forcePaletteDisplay = false;
constexpr int kPaletteDisplayMaxBits = 8;

} // namespace

int DrawBitmapAt(plat::Dc& dc, int x, int y, const plat::Bitmap& bitmap, plat::Size* info)
{
    if (bitmap.isNull()) return 0;
    if (info) *info = bitmap.size();
    plat::Dc memory;
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    dc.bitBlt(x, y, bitmap.width(), bitmap.height(), memory, 0, 0, plat::SRCCOPY);
    memory.selectBitmap(old);
    return 1;
}

int DrawSkinBitmapAt(plat::Dc& dc, int x, int y, const std::string& name, int n, std::uint32_t mode)
{
    const std::string path = n > 0 ? GetSkinImagePath(name, n) : name;
    plat::Bitmap bitmap;
    if (!LoadDibFile(bitmap, path) || bitmap.isNull()) return 0;
    const int w = bitmap.width();
    const int h = bitmap.height();
    const int a = static_cast<int>(mode & 0xFFFF);
    const int e = static_cast<int>(mode >> 16);
    plat::Dc memory;
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    switch (a) {
    case kSkinAtCentredStretch:
        dc.stretchBlt(x - w / 2 - e / 2, y, w + e, h, memory, 0, 0, w, h, plat::SRCCOPY);
        break;
    case kSkinAtMiddle:
        if (e == 2) dc.bitBlt(x, y, w, h, memory, 0, h / 2, plat::SRCCOPY);
        else dc.bitBlt(x, e + y - h / 2, w, h, memory, 0, 0, plat::SRCCOPY);
        break;
    case kSkinAtBelowCentre: dc.bitBlt(x - w / 2, y + 1, w, h, memory, 0, 0, plat::SRCCOPY); break;
    case kSkinAtAboveCentre: dc.bitBlt(x - w / 2, y - h, w, h, memory, 0, 0, plat::SRCCOPY); break;
    default: dc.bitBlt(x, y, w, h, memory, 0, 0, plat::SRCCOPY); break;
    }
    memory.selectBitmap(old);
    return 1;
}

void FillGradientRect(plat::Dc& dc, const plat::Rect* rect, plat::Color from, plat::Color to,
                      bool horizontal)
{
    if (!rect || rect->isEmpty()) return;
    if (IsPaletteDisplay(&dc) || from == to) {
        dc.fillSolidRect(*rect, from);
        return;
    }
    dc.gradientFillRect(*rect, from, to, !horizontal);
}

bool IsPaletteDisplay(const plat::Dc* dc)
{
    if (g_forcePaletteDisplay) return true;
    const int bits = dc ? dc->getDeviceCaps(plat::BITSPIXEL) : plat::Dc().getDeviceCaps(plat::BITSPIXEL);
    return bits >= 1 && bits <= kPaletteDisplayMaxBits;
}

void SetPaletteDisplayForTests(bool palette) { g_forcePaletteDisplay = palette; }

bool IsDarkColourTemplate()
{
    CPublicData* data = GetPublicData();
    if (!data) return false;
    std::string colour, font, hotKey;
    data->GetStyleTemplates(colour, font, hotKey);
    return colour == kDarkColourTemplate;
}
