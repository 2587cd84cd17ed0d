// The chart picture cache: picture files decoded once per path for the whole run and drawn with
// a transparent colour, with a plain-bitmap fallback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/paint/Color.h"
#include "platform/paint/Image.h"

namespace plat {
class Dc;
}

// The marker text of the optional 71-byte header in front of a picture's BMP payload.
inline constexpr const char* kPictureHeaderMarker = "!@#$%^&*()-2011-03-30";
inline constexpr std::size_t kPictureMarkerSize = 64;
inline constexpr std::size_t kPictureLengthOffset = 64;
inline constexpr std::size_t kPicturePayloadOffset = 71;
// No transparent colour.
inline constexpr std::uint32_t kPictureNoTransparent = 0xFFFFFFFF;

// One cached path: the decoded picture with its transparent colour, and the keyed picture
// whose key-colour pixels have alpha 0.
struct PictureCacheEntry {
    std::unique_ptr<plat::Image> image;
    std::unique_ptr<plat::Image> bitmap;
};

// The process-wide map from a path (case-sensitive) to its entry; never evicted during a run.
class PictureCache {
public:
    static PictureCache& Instance();
    PictureCacheEntry* Find(const std::string& path);
    PictureCacheEntry& Add(const std::string& path);
    // Pictures decoded so far (a cached path is decoded once).
    int DecodeCount() const { return m_nDecodes; }
    void CountDecode() { ++m_nDecodes; }
    // Empties the cache (at exit; tests start afresh).
    void Clear() { m_entries.clear(); }

private:
    std::map<std::string, PictureCacheEntry> m_entries;
    int m_nDecodes = 0;
};

// The data begin with the marker text and a zero byte.
bool IsPictureHeader(const std::uint8_t* data, std::size_t size);
// The picture of the file, decoded and cached at the first call (that call's transparent
// colour is kept); null for a missing, unreadable, damaged or undecodable file.
const plat::Image* LoadCachedPicture(const std::string& path, plat::Color transparent);
// The picture with every pixel of the key colour fully transparent; null as above.
const plat::Image* LoadKeyedPicture(const std::string& path, plat::Color key);
// Draws the picture with its top at y, centred on x (align 0) or from x (align 1); the drawn
// height, 0 when nothing could be drawn.
int DrawPictureCentered(const std::string& path, plat::Dc& dc, int x, int y, plat::Color transparent, int align);
// Draws the picture at (x, y) in its own size (the bitmap fallback stretches it into width x
// height); the drawn height or 0.
int DrawPicture(const std::string& path, plat::Dc& dc, int x, int y, int width, int height, plat::Color transparent);

// The full path of a picture or bitmap name taken from formula text: a relative name inside the
// program folder (backslashes read as "/"); empty for an absolute name or one with a ".." part,
// since formula files travel between users.
std::string ProgramPicturePath(const std::string& name);
