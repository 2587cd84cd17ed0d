#include "chart/painter/PictureCache.h"

#include <cstring>
#include <vector>

#include "common/DibFile.h"
#include "common/FolderBuilder.h"

#include <algorithm>
#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"

namespace {

// Chart pictures are small; a larger file is not read into memory.
constexpr std::uint64_t kMaxPictureFileBytes = 64u * 1024 * 1024;

// The picture data of the file: the payload behind a header, else the whole file. False when the
// file cannot be read or the header's payload does not lie inside the bytes read.
bool ReadPictureData(const std::string& path, std::vector<std::uint8_t>& out)
{
    if (path.empty() || !plat::fileExists(path))
        return false;
    std::string bytes;
    if (!plat::readFile(path, bytes, kMaxPictureFileBytes))
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!IsPictureHeader(data, bytes.size())) {
        out.assign(data, data + bytes.size());
        return true;
    }
    if (bytes.size() < kPicturePayloadOffset)
        return false;
    std::int32_t length = 0;
    for (int b = 3; b >= 0; --b)
        length = std::int32_t((std::uint32_t(length) << 8) | data[kPictureLengthOffset + b]);
    if (length < 0 || std::uint64_t(length) > bytes.size() - kPicturePayloadOffset)
        return false;
    out.assign(data + kPicturePayloadOffset, data + kPicturePayloadOffset + length);
    return true;
}

std::unique_ptr<plat::Image> DecodePicture(const std::vector<std::uint8_t>& data, plat::Color key)
{
    auto image = std::make_unique<plat::Image>();
    if (!image->loadFromMemory(data) || image->isNull())
        return nullptr;
    PictureCache::Instance().CountDecode();
    if (key != kPictureNoTransparent)
        image->setKeyColor(key);
    return image;
}

} // namespace

PictureCache& PictureCache::Instance()
{
    static PictureCache cache;
    return cache;
}

PictureCacheEntry* PictureCache::Find(const std::string& path)
{
    const auto it = m_entries.find(path);
    return it == m_entries.end() ? nullptr : &it->second;
}

PictureCacheEntry& PictureCache::Add(const std::string& path) { return m_entries[path]; }

bool IsPictureHeader(const std::uint8_t* data, std::size_t size)
{
    const std::size_t marker = std::strlen(kPictureHeaderMarker);
    if (!data || size < marker + 1)
        return false;
    return std::memcmp(data, kPictureHeaderMarker, marker) == 0 && data[marker] == 0;
}

namespace {

// The picture of one slot of the path's entry: the cached one, else decoded and cached now. A
// cached path answers its entry's slot (the colour of this call is not applied again).
const plat::Image* LoadPictureSlot(const std::string& path, plat::Color key,
                                   std::unique_ptr<plat::Image> PictureCacheEntry::*slot)
{
    if (path.empty() || !plat::fileExists(path))
        return nullptr;
    PictureCache& cache = PictureCache::Instance();
    if (PictureCacheEntry* entry = cache.Find(path))
        return ((*entry).*slot).get();
    std::vector<std::uint8_t> data;
    if (!ReadPictureData(path, data))
        return nullptr;
    auto image = DecodePicture(data, key);
    if (!image)
        return nullptr;
    PictureCacheEntry& entry = cache.Add(path);
    entry.*slot = std::move(image);
    return (entry.*slot).get();
}

} // namespace

const plat::Image* LoadCachedPicture(const std::string& path, plat::Color transparent)
{
    return LoadPictureSlot(path, transparent, &PictureCacheEntry::image);
}

const plat::Image* LoadKeyedPicture(const std::string& path, plat::Color key)
{
    return LoadPictureSlot(path, key & 0xFFFFFF, &PictureCacheEntry::bitmap);
}

namespace {

// The bitmap fallback: the whole bitmap from a memory device context into (x, y, w, h) without
// the transparent colour; its height, 0 when it does not load.
int BlitDibFallback(const std::string& path, plat::Dc& dc, int x, int y, int w, int h, bool ownSize,
                    plat::Color transparent)
{
    plat::Bitmap bitmap;
    if (!LoadDibFile(bitmap, path, nullptr))
        return 0;
    plat::Dc memory;
    const plat::Bitmap old = memory.selectBitmap(bitmap);
    const int bw = bitmap.width(), bh = bitmap.height();
    if (ownSize)
        dc.transparentBlt(x - bw / 2 + 1, y, bw, bh, memory, 0, 0, bw, bh, transparent);
    else
        dc.transparentBlt(x, y, w, h, memory, 0, 0, bw, bh, transparent);
    memory.selectBitmap(old);
    return bh;
}

} // namespace

int DrawPictureCentered(const std::string& path, plat::Dc& dc, int x, int y, plat::Color transparent, int align)
{
    if (const plat::Image* picture = LoadCachedPicture(path, transparent)) {
        const int w = picture->width();
        const int left = align == 1 ? x : int(double(x) - double(w / 2) - double(w) / 6.0 + 1.0);
        picture->draw(dc, left, y);
        return picture->height();
    }
    return BlitDibFallback(path, dc, x, y, 0, 0, true, transparent);
}

int DrawPicture(const std::string& path, plat::Dc& dc, int x, int y, int width, int height, plat::Color transparent)
{
    if (const plat::Image* picture = LoadCachedPicture(path, transparent)) {
        picture->draw(dc, x, y);
        return picture->height();
    }
    return BlitDibFallback(path, dc, x, y, width, height, false, transparent);
}

std::string ProgramPicturePath(const std::string& name)
{
    std::string relative = name;
    for (char& ch : relative)
        if (ch == '\\')
            ch = '/';
    if (relative.empty() || relative[0] == '/' || (relative.size() > 1 && relative[1] == ':'))
        return std::string();
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        if (relative.compare(start, slash - start, "..") == 0 && slash - start == 2)
            return std::string();
        start = slash + 1;
    }
    return GetProgramDir() + relative;
}
