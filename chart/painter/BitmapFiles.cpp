// Bitmap files aligned at a point, the face folders and the program's signal bitmaps.
#include "chart/painter/BitmapFiles.h"

#include "common/BitmapExport.h"
#include "common/DibFile.h"
#include "common/FolderBuilder.h"
#include "controls/SkinBitmaps.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Image.h"
#include "platform/paint/Pen.h"

namespace {

// Loads and draws; false when the bitmap does not load.
bool DrawBitmapFileAt(plat::Dc& dc, int x, int y, const std::string& name, int face, int mode, plat::Point* end)
{
    const std::string path = face > 0 ? GetFaceImagePath(name, face) : name;
    plat::Bitmap bitmap;
    if (!LoadDibFile(bitmap, path) || bitmap.isNull())
        return false;
    plat::Dc memory;
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    const int w = bitmap.width(), h = bitmap.height();
    const int align = mode & 0xFFFF, extra = (mode >> 16) & 0xFFFF;
    switch (align) {
    case kBitmapStretched:
        dc.stretchBlt(x - w / 2 - extra / 2, y, w + extra, h, memory, 0, 0, w, h, plat::SRCCOPY);
        break;
    case kBitmapHalf:
        if (extra == 2)
            dc.bitBlt(x, y, w, h, memory, 0, h / 2, plat::SRCCOPY);
        else
            dc.bitBlt(x, y + extra - h / 2, w, h, memory, 0, 0, plat::SRCCOPY);
        break;
    case kBitmapBelow:
        dc.bitBlt(x - w / 2, y + 1, w, h, memory, 0, 0, plat::SRCCOPY);
        *end = {x - w / 2, y + 1 + h};
        break;
    case kBitmapAbove:
        dc.bitBlt(x - w / 2, y - h, w, h, memory, 0, 0, plat::SRCCOPY);
        *end = {x - w / 2, y - 2 * h};
        break;
    default:
        dc.bitBlt(x, y, w, h, memory, 0, 0, plat::SRCCOPY);
        break;
    }
    memory.selectBitmap(old);
    return true;
}

// One signal picture: an arrow in the colour, pointing up or down, on black.
plat::Image DrawSignalArrow(plat::Color colour, bool pointUp)
{
    constexpr int kSignalSize = 11;
    plat::Bitmap bitmap(kSignalSize, kSignalSize);
    {
        plat::Dc dc;
        const plat::Bitmap old = dc.selectBitmap(bitmap);
        dc.fillSolidRect({0, 0, kSignalSize, kSignalSize}, 0);
        const plat::Pen oldPen = dc.selectPen(plat::Pen(plat::PS_SOLID, 1, colour));
        const plat::Brush oldBrush = dc.selectBrush(plat::Brush(colour));
        const int tip = pointUp ? 0 : kSignalSize - 1, base = pointUp ? 5 : kSignalSize - 6;
        const plat::Point head[] = {{5, tip}, {kSignalSize - 1, base}, {0, base}};
        dc.polygon(head, 3);
        const int stemTop = pointUp ? base : 1, stemBottom = pointUp ? kSignalSize - 1 : base;
        dc.fillSolidRect({3, stemTop, 8, stemBottom}, colour);
        dc.selectBrush(oldBrush);
        dc.selectPen(oldPen);
        dc.selectBitmap(old);
    }
    return plat::Image(bitmap);
}

} // namespace

std::string GetFaceFolder(int face, int sub) { return GetSkinFolder(face, sub); }

std::string GetFaceImagePath(const std::string& name, int face) { return GetSkinImagePath(name, face); }

plat::Point DrawBitmapFile(plat::Dc& dc, int x, int y, const std::string& path, int face, int mode)
{
    plat::Point end{x, y};
    DrawBitmapFileAt(dc, x, y, path, face, mode, &end);
    return end;
}

bool DrawBitmapFileEx(plat::Dc& dc, int x, int y, const std::string& path, int face, int mode)
{
    plat::Point end{x, y};
    return DrawBitmapFileAt(dc, x, y, path, face, mode, &end);
}

bool DrawNumberedBitmap(plat::Dc& dc, int x, int y, int number, int face, int mode)
{
    return DrawBitmapFileEx(dc, x, y, std::to_string(number) + ".bmp", face, mode);
}

void StretchBitmap(plat::Dc& dc, int x, int y, int w, int h, const plat::Bitmap& bitmap, plat::Size size,
                   std::uint32_t rop)
{
    if (bitmap.isNull())
        return;
    plat::Dc memory;
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    dc.stretchBlt(x, y, w, h, memory, 0, 0, size.cx, size.cy, rop);
    memory.selectBitmap(old);
}

int EnsureSignalBitmaps()
{
    struct SignalPicture {
        const char* name;
        plat::Color colour;
        bool pointUp;
    };
    // Opening long and closing short buy (red, up); opening short and closing long sell.
    const SignalPicture pictures[] = {
        {kSignalOpenLong, plat::rgb(255, 60, 60), true},
        {kSignalOpenShort, plat::rgb(0, 230, 0), false},
        {kSignalCloseLong, plat::rgb(0, 230, 0), false},
        {kSignalCloseShort, plat::rgb(255, 60, 60), true},
    };
    const std::string folder = GetUserDataPath(kFolderExchange) + kSignalBitmapFolder;
    int written = 0;
    for (const SignalPicture& p : pictures)
        if (SaveImageIfMissing(folder + p.name, [&p] { return DrawSignalArrow(p.colour, p.pointUp); }))
            ++written;
    return written;
}
