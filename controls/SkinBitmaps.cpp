#include "controls/SkinBitmaps.h"

#include "common/BitmapExport.h"
#include "common/DrawHelpers.h"
#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Image.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace {

constexpr int kSkinFaces[] = {2, 4};
constexpr int kSkinButtonWidth = 26;
constexpr int kSkinButtonHeight = 20;

enum class Glyph { Close, Maximize, Restore, Minimize };

struct SkinImage {
    const char* name;
    Glyph glyph;
    bool hot;
};

// The eight pictures of the caption buttons: normal and hot (pointer over) forms.
constexpr SkinImage kCaptionSkins[] = {
    {"关闭.bmp", Glyph::Close, false},    {"关闭2.bmp", Glyph::Close, true},
    {"最大化.bmp", Glyph::Maximize, false}, {"最大化2.bmp", Glyph::Maximize, true},
    {"缩小.bmp", Glyph::Restore, false},  {"缩小2.bmp", Glyph::Restore, true},
    {"最小化.bmp", Glyph::Minimize, false}, {"最小化2.bmp", Glyph::Minimize, true},
};

// Face 4 is the dark one.
plat::Color backgroundOf(int face, bool hot)
{
    if (face == 4) return hot ? plat::rgb(90, 90, 96) : plat::rgb(40, 40, 44);
    return hot ? plat::rgb(196, 214, 240) : plat::rgb(226, 230, 238);
}

plat::Color glyphColourOf(int face, Glyph glyph, bool hot)
{
    if (glyph == Glyph::Close && hot) return plat::rgb(200, 30, 30);
    return face == 4 ? plat::rgb(230, 230, 230) : plat::rgb(40, 40, 48);
}

plat::Image drawSkin(int face, const SkinImage& skin)
{
    plat::Bitmap bitmap(kSkinButtonWidth, kSkinButtonHeight);
    {
        plat::Dc dc;
        dc.selectBitmap(bitmap);
        const plat::Rect r{0, 0, kSkinButtonWidth, kSkinButtonHeight};
        dc.fillSolidRect(r, backgroundOf(face, skin.hot));
        plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 2, glyphColourOf(face, skin.glyph, skin.hot)));
        plat::BrushSelect brush(dc, plat::Brush::null());
        const int cx = kSkinButtonWidth / 2, cy = kSkinButtonHeight / 2, k = 5;
        switch (skin.glyph) {
        case Glyph::Close:
            dc.moveTo(cx - k, cy - k);
            dc.lineTo(cx + k, cy + k);
            dc.moveTo(cx + k, cy - k);
            dc.lineTo(cx - k, cy + k);
            break;
        case Glyph::Maximize: dc.rectangle(cx - k, cy - k, cx + k, cy + k); break;
        case Glyph::Restore:
            dc.rectangle(cx - k, cy - k + 3, cx + k - 3, cy + k);
            dc.moveTo(cx - k + 3, cy - k + 3);
            dc.lineTo(cx - k + 3, cy - k);
            dc.lineTo(cx + k, cy - k);
            dc.lineTo(cx + k, cy + k - 3);
            dc.lineTo(cx + k - 3, cy + k - 3);
            break;
        case Glyph::Minimize:
            dc.moveTo(cx - k, cy + k - 1);
            dc.lineTo(cx + k, cy + k - 1);
            break;
        }
    }
    return plat::Image(bitmap);
}

// Skin pictures are drawn and measured on every paint of the caption buttons and bars: each is
// read and decoded once and kept while its file stays the same (a changed file is read again).
// The kept bitmap is shared with the caller, who only reads it.
struct KeptBitmap {
    std::uint64_t size = 0;
    std::int64_t modified = 0, modifiedNs = 0;
    plat::Bitmap bitmap;
    // The picture as last stretched in pixels, to its size and by its stretch mode: a window
    // painting a stretched skin at every clock tick scales it once.
    plat::Bitmap stretched;
    int stretchMode = 0;
    // The look scope in which the file was last looked at on the disk.
    std::uint64_t lookedIn = 0;
};

std::size_t g_skinFileReads = 0;
// The look scopes open, and the number of the outermost one (0 while none is).
int g_lookScopes = 0;
std::uint64_t g_lookScope = 0;
std::uint64_t g_lookScopesOpened = 0;

KeptBitmap* keptBitmap(const std::string& path)
{
    static std::map<std::string, KeptBitmap> kept;
    auto it = kept.find(path);
    if (g_lookScope != 0 && it != kept.end() && it->second.lookedIn == g_lookScope) return &it->second;
    const auto info = plat::fileInfo(path);
    if (!info || info->isDir) {
        kept.erase(path);
        return nullptr;
    }
    if (it == kept.end() || it->second.size != info->size || it->second.modified != info->modified ||
        it->second.modifiedNs != info->modifiedNs) {
        plat::Bitmap read;
        ++g_skinFileReads;
        if (LoadBmpFile(read, path, nullptr) == 0 || read.isNull()) {
            kept.erase(path);
            return nullptr;
        }
        it = kept.insert_or_assign(path, KeptBitmap{info->size, info->modified, info->modifiedNs, std::move(read), {}, 0, 0})
                 .first;
    }
    it->second.lookedIn = g_lookScope;
    return &it->second;
}

bool loadKeptBitmap(plat::Bitmap& bitmap, const std::string& path)
{
    const KeptBitmap* kept = keptBitmap(path);
    if (!kept) return false;
    bitmap = kept->bitmap;
    return true;
}

bool loadSkin(plat::Bitmap& bitmap, const std::string& name, int face)
{
    return loadKeptBitmap(bitmap, face > 0 ? GetSkinImagePath(name, face) : name);
}

} // namespace

std::string GetSkinFolder(int face, int sub)
{
    std::string folder = GetProgramDir() + "Face/" + std::to_string(face) + "/";
    if (sub != 0) folder += std::to_string(sub) + "/";
    return folder;
}

std::string GetSkinImagePath(const std::string& name, int face)
{
    return GetSkinFolder(face, 0) + "images/" + name;
}

bool GetSkinBitmapInfo(plat::Size* out, const std::string& name, int face)
{
    plat::Bitmap bitmap;
    if (!out || !loadSkin(bitmap, name, face)) return false;
    *out = bitmap.size();
    return true;
}

bool DrawSkinBitmap(plat::Dc& dc, int x, int y, const std::string& name, int face, int /*mode*/)
{
    plat::Bitmap bitmap;
    if (!loadSkin(bitmap, name, face)) return false;
    plat::Dc memory;
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    const bool ok = dc.bitBlt(x, y, bitmap.width(), bitmap.height(), memory, 0, 0, plat::SRCCOPY);
    memory.selectBitmap(old);
    return ok;
}

int EnsureCaptionButtonSkins()
{
    int written = 0;
    for (int face : kSkinFaces) {
        const std::string folder = GetSkinFolder(face, 0) + "images/";
        for (const SkinImage& skin : kCaptionSkins) {
            if (SaveImageIfMissing(folder + skin.name, [&] { return drawSkin(face, skin); })) ++written;
        }
    }
    return written;
}

// The stretched skin painter of the title strips and panels.
bool DrawSkinBitmap(plat::Dc& dc, int x, int y, int width, int height, const std::string& name,
                    int face)
{
    KeptBitmap* kept = keptBitmap(face < 0 ? name : GetSkinImagePath(name, face));
    if (!kept) return false;
    const plat::Bitmap& bitmap = kept->bitmap;
    // Scaled coordinates or a mirrored rectangle stretch the picture itself; in pixels the
    // stretch kept for this size is copied as it is (the same pixels: a stretch depends only on
    // the two sizes and the mode).
    if (dc.mapMode() != plat::MM_TEXT || width <= 0 || height <= 0) {
        plat::Dc memory;
        memory.selectBitmap(bitmap);
        return dc.stretchBlt(x, y, width, height, memory, 0, 0, bitmap.width(), bitmap.height(), plat::SRCCOPY);
    }
    const int mode = dc.stretchBltMode();
    if (kept->stretched.isNull() || kept->stretched.size() != plat::Size{width, height} || kept->stretchMode != mode) {
        plat::Bitmap stretched(width, height);
        plat::Dc from, to;
        from.selectBitmap(bitmap);
        to.selectBitmap(stretched);
        to.setStretchBltMode(mode);
        if (!to.stretchBlt(0, 0, width, height, from, 0, 0, bitmap.width(), bitmap.height(), plat::SRCCOPY))
            return false;
        kept->stretched = stretched;
        kept->stretchMode = mode;
    }
    plat::Dc memory;
    memory.selectBitmap(kept->stretched);
    return dc.bitBlt(x, y, width, height, memory, 0, 0, plat::SRCCOPY);
}

std::size_t SkinFileReadsForTests() { return g_skinFileReads; }

SkinFileLookScope::SkinFileLookScope()
{
    if (g_lookScopes++ == 0) g_lookScope = ++g_lookScopesOpened;
}

SkinFileLookScope::~SkinFileLookScope()
{
    if (--g_lookScopes == 0) g_lookScope = 0;
}

bool DrawSkinImage(plat::Dc& dc, const plat::Rect& rect, const std::string& name)
{
    return DrawSkinBitmap(dc, rect.left, rect.top, rect.width(), rect.height(), name, kSkinnedWindowFace);
}
