#include "app/mainframe/StatusImages.h"

#include "common/BitmapExport.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "controls/SkinBitmaps.h"
#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Image.h"

#include <functional>

namespace {

constexpr const char* kDarkTemplate = "黑色经典";
constexpr int kDarkFace = 5;
constexpr int kPlainFace = 3;
constexpr int kClockFace = 2;

plat::Image Gradient(int w, int h, plat::Color top, plat::Color bottom)
{
    plat::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        const auto mix = [&](int shift) {
            const int a = (top >> shift) & 0xFF, z = (bottom >> shift) & 0xFF;
            return a + (z - a) * y / (h > 1 ? h - 1 : 1);
        };
        const plat::Color c = plat::rgb(mix(0), mix(8), mix(16));
        for (int x = 0; x < w; ++x) b.setPixel(x, y, c);
    }
    return plat::Image(b);
}

// A 16 x 16 connection icon: a plug of two bars, green when connected, amber when busy,
// grey with a red cross when disconnected.
plat::Image ConnectionIcon(plat::Color body, bool cross)
{
    plat::Bitmap b(16, 16);
    b.fill(plat::rgb(236, 233, 216));
    for (int y = 5; y < 11; ++y)
        for (int x = 3; x < 13; ++x) b.setPixel(x, y, body);
    if (cross)
        for (int i = 2; i < 14; ++i) {
            b.setPixel(i, i, plat::rgb(200, 0, 0));
            b.setPixel(15 - i, i, plat::rgb(200, 0, 0));
        }
    return plat::Image(b);
}

} // namespace

int StatusSkinFace()
{
    std::string colour, font, hotKey;
    if (CPublicData* data = GetPublicData()) data->GetStyleTemplates(colour, font, hotKey);
    return colour == kDarkTemplate ? kDarkFace : kPlainFace;
}

int EnsureStatusImages()
{
    int written = 0;
    const auto count = [&written](bool done) { written += done ? 1 : 0; };
    count(SaveImageIfMissing(GetUserDataPath(kFolderSetting) + kStatusBackBitmap, [] {
        return Gradient(8, 24, plat::rgb(244, 242, 236), plat::rgb(212, 208, 200));
    }));
    for (int face : {kPlainFace, kDarkFace}) {
        count(SaveImageIfMissing(GetSkinImagePath(kStatusMidBackBitmap, face), [] {
            return Gradient(8, 24, plat::rgb(240, 240, 240), plat::rgb(200, 200, 200));
        }));
        count(SaveImageIfMissing(GetSkinImagePath(kIconDisconnected, face),
                            [] { return ConnectionIcon(plat::rgb(128, 128, 128), true); }));
        count(SaveImageIfMissing(GetSkinImagePath(kIconActive, face),
                            [] { return ConnectionIcon(plat::rgb(230, 160, 20), false); }));
        count(SaveImageIfMissing(GetSkinImagePath(kIconConnected, face),
                            [] { return ConnectionIcon(plat::rgb(40, 170, 60), false); }));
    }
    count(SaveImageIfMissing(GetSkinImagePath(kClockBackBitmap, kClockFace), [] {
        return Gradient(8, 24, plat::rgb(230, 230, 230), plat::rgb(190, 190, 190));
    }));
    return written;
}
