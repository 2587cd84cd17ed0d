#include "platform/paint/SysColorMap.h"

#include <QImage>

#include <array>

#include "platform/paint/Screen.h"

namespace plat {

bool mapTo3dColors(Bitmap& bitmap)
{
    QImage* img = bitmap.image();
    if (!img || img->isNull())
        return false;
    struct Pair {
        std::uint32_t from; // 0x00RRGGBB
        std::uint32_t to;
    };
    auto rgbOf = [](Color c) { return toPixel(c) & 0x00FFFFFFu; };
    const std::array<Pair, 4> map{{
        {0x000000u, rgbOf(getSysColor(COLOR_BTNTEXT))},
        {0x808080u, rgbOf(getSysColor(COLOR_BTNSHADOW))},
        {0xC0C0C0u, rgbOf(getSysColor(COLOR_BTNFACE))},
        {0xFFFFFFu, rgbOf(getSysColor(COLOR_BTNHIGHLIGHT))},
    }};
    if (img->format() != QImage::Format_RGB32 && img->format() != QImage::Format_ARGB32)
        *img = img->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img->height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(img->scanLine(y));
        for (int x = 0; x < img->width(); ++x) {
            const std::uint32_t colour = row[x] & 0x00FFFFFFu;
            for (const Pair& p : map) {
                if (colour == p.from) {
                    row[x] = (row[x] & 0xFF000000u) | p.to;
                    break;
                }
            }
        }
    }
    return true;
}

} // namespace plat
