// Header checks of BMP, PNG, JPEG, GIF, ICO and TIFF data against the bytes present.
#include "platform/paint/ImageCheck.h"

#include <cstring>
#include <iterator>

namespace plat {

namespace {

// Images larger than this are refused rather than allocated.
constexpr std::uint64_t kMaxPixels = 16384ull * 16384ull;

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t be16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
std::uint32_t be32(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]; }

bool fail(std::string& why, const char* text)
{
    why = text;
    return false;
}

bool checkBmp(const std::uint8_t* d, std::size_t n, std::string& why)
{
    if (n < 14 + 12)
        return fail(why, "BMP header truncated");
    const std::uint32_t offBits = le32(d + 10);
    const std::uint32_t infoSize = le32(d + 14);
    if (infoSize < 12 || 14ull + infoSize > n)
        return fail(why, "BMP info header truncated");
    std::int64_t w, h;
    unsigned bpp, compression = 0;
    std::uint32_t sizeImage = 0;
    if (infoSize == 12) {
        w = le16(d + 18);
        h = le16(d + 20);
        bpp = le16(d + 24);
    } else {
        if (infoSize < 40)
            return fail(why, "BMP info header too short");
        w = std::int32_t(le32(d + 18));
        h = std::int32_t(le32(d + 22));
        bpp = le16(d + 28);
        compression = le32(d + 30);
        sizeImage = le32(d + 34);
    }
    if (h < 0)
        h = -h;
    if (w <= 0 || h <= 0 || std::uint64_t(w) * std::uint64_t(h) > kMaxPixels)
        return fail(why, "BMP size out of range");
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail(why, "BMP bit count not supported");
    if (offBits < 14 + infoSize || offBits > n)
        return fail(why, "BMP pixel offset out of range");
    // The colour table (and the masks) lie between the headers and the pixels: a header that
    // claims more colours than that space holds is inconsistent.
    const std::uint64_t usedColours = infoSize >= 40 ? le32(d + 46) : 0;
    const std::uint64_t colours = usedColours != 0 ? usedColours : (bpp <= 8 ? (1ull << bpp) : 0);
    const std::uint64_t entrySize = infoSize == 12 ? 3 : 4;
    const std::uint64_t masks = (compression == 3 && infoSize == 40) ? 12 : 0;
    if (14ull + infoSize + masks + colours * entrySize > offBits)
        return fail(why, "BMP colour table larger than the file holds");
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::uint64_t stride = ((std::uint64_t(w) * bpp + 31) / 32) * 4;
        if (offBits + stride * std::uint64_t(h) > n)
            return fail(why, "BMP pixel data truncated");
        return true;
    }
    if (compression == 1 || compression == 2) {
        if (sizeImage == 0 || std::uint64_t(offBits) + sizeImage > n)
            return fail(why, "BMP compressed data truncated");
        return true;
    }
    return fail(why, "BMP compression not supported");
}

bool checkPng(const std::uint8_t* d, std::size_t n, std::string& why)
{
    if (n < 8 + 25)
        return fail(why, "PNG header truncated");
    if (be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0)
        return fail(why, "PNG without an image header");
    const std::uint64_t w = be32(d + 16), h = be32(d + 20);
    if (w == 0 || h == 0 || w * h > kMaxPixels)
        return fail(why, "PNG size out of range");
    std::size_t pos = 8;
    bool sawData = false;
    while (pos + 12 <= n) {
        const std::uint64_t len = be32(d + pos);
        const std::uint8_t* type = d + pos + 4;
        if (pos + 12 + len > n)
            return fail(why, "PNG chunk truncated");
        if (std::memcmp(type, "IDAT", 4) == 0)
            sawData = true;
        if (std::memcmp(type, "IEND", 4) == 0)
            return sawData ? true : fail(why, "PNG without image data");
        pos += 12 + std::size_t(len);
    }
    return fail(why, "PNG truncated before its end chunk");
}

bool checkJpeg(const std::uint8_t* d, std::size_t n, std::string& why)
{
    std::size_t pos = 2;
    while (true) {
        if (pos + 4 > n)
            return fail(why, "JPEG header truncated");
        if (d[pos] != 0xFF)
            return fail(why, "JPEG marker expected");
        const std::uint8_t m = d[pos + 1];
        if (m == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
            pos += 2;
            continue;
        }
        const std::size_t len = be16(d + pos + 2);
        if (len < 2 || pos + 2 + len > n)
            return fail(why, "JPEG segment truncated");
        if (m == 0xDA) {
            pos += 2 + len;
            break;
        }
        pos += 2 + len;
    }
    // The scan data must end with an end-of-image marker somewhere after the scan header.
    for (std::size_t i = n; i >= pos + 2; --i)
        if (d[i - 2] == 0xFF && d[i - 1] == 0xD9)
            return true;
    return fail(why, "JPEG truncated before its end marker");
}

bool skipSubBlocks(const std::uint8_t* d, std::size_t n, std::size_t& pos)
{
    while (true) {
        if (pos >= n)
            return false;
        const std::uint8_t len = d[pos++];
        if (len == 0)
            return true;
        if (pos + len > n)
            return false;
        pos += len;
    }
}

bool checkGif(const std::uint8_t* d, std::size_t n, std::string& why)
{
    if (n < 13)
        return fail(why, "GIF header truncated");
    std::size_t pos = 13;
    if (d[10] & 0x80)
        pos += 3u * (2u << (d[10] & 7));
    if (pos > n)
        return fail(why, "GIF colour table truncated");
    bool sawImage = false;
    while (pos < n) {
        const std::uint8_t b = d[pos++];
        if (b == 0x3B)
            return sawImage ? true : fail(why, "GIF without an image");
        if (b == 0x21) {
            if (pos >= n)
                break;
            ++pos; // label
            if (!skipSubBlocks(d, n, pos))
                return fail(why, "GIF extension truncated");
        } else if (b == 0x2C) {
            if (pos + 9 > n)
                return fail(why, "GIF image descriptor truncated");
            const std::uint8_t flags = d[pos + 8];
            pos += 9;
            if (flags & 0x80)
                pos += 3u * (2u << (flags & 7));
            if (pos + 1 > n)
                return fail(why, "GIF image truncated");
            ++pos; // LZW code size
            if (!skipSubBlocks(d, n, pos))
                return fail(why, "GIF image data truncated");
            sawImage = true;
        } else {
            return fail(why, "GIF block not recognised");
        }
    }
    // Many writers leave the trailer out; a complete image is enough.
    return sawImage ? true : fail(why, "GIF truncated");
}

bool checkIco(const std::uint8_t* d, std::size_t n, std::string& why)
{
    if (n < 6)
        return fail(why, "ICO header truncated");
    const unsigned count = le16(d + 4);
    if (count == 0)
        return fail(why, "ICO without images");
    if (6ull + 16ull * count > n)
        return fail(why, "ICO directory truncated");
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* e = d + 6 + 16 * i;
        const std::uint64_t bytes = le32(e + 8), off = le32(e + 12);
        if (bytes == 0 || off < 6 + 16ull * count || off + bytes > n)
            return fail(why, "ICO image data truncated");
    }
    return true;
}

// Bytes per value of the TIFF field types 1-13 (13 is a sub-directory offset); 0: unknown.
unsigned tiffTypeSize(unsigned type)
{
    static const unsigned sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < std::size(sizes) ? sizes[type] : 0;
}

// Strip and tile offsets and byte counts are unsigned integers: BYTE, SHORT or LONG.
bool isTiffUnsignedType(unsigned type) { return type == 1 || type == 3 || type == 4; }

bool checkTiff(const std::uint8_t* d, std::size_t n, std::string& why)
{
    if (n < 8)
        return fail(why, "TIFF header truncated");
    const bool little = d[0] == 'I';
    auto u16 = [&](std::size_t p) { return little ? le16(d + p) : be16(d + p); };
    auto u32 = [&](std::size_t p) { return little ? le32(d + p) : be32(d + p); };
    const std::uint64_t ifd = u32(4);
    if (ifd < 8 || ifd + 2 > n)
        return fail(why, "TIFF directory out of range");
    const unsigned entries = u16(std::size_t(ifd));
    if (ifd + 2 + 12ull * entries + 4 > n)
        return fail(why, "TIFF directory truncated");
    struct Field {
        std::uint64_t count = 0, pos = 0;
        unsigned type = 0;
    };
    Field offsets, counts;
    for (unsigned i = 0; i < entries; ++i) {
        const std::size_t e = std::size_t(ifd + 2 + 12ull * i);
        const unsigned tag = u16(e), type = u16(e + 2);
        const std::uint64_t count = u32(e + 4);
        const unsigned ts = tiffTypeSize(type);
        if (ts == 0)
            return fail(why, "TIFF field type not recognised");
        // At most 8 * 0xFFFFFFFF, so no overflow; values past 4 bytes lie at an offset.
        const std::uint64_t bytes = ts * count;
        std::uint64_t valuePos = e + 8;
        if (bytes > 4) {
            valuePos = u32(e + 8);
            if (valuePos + bytes > n)
                return fail(why, "TIFF value out of range");
        }
        // Strips (273/279) or tiles (324/325): where the pixel data lies and how long it is.
        if (tag == 273 || tag == 324)
            offsets = {count, valuePos, type};
        if (tag == 279 || tag == 325)
            counts = {count, valuePos, type};
    }
    if (offsets.count == 0 || offsets.count != counts.count)
        return fail(why, "TIFF without strips or tiles");
    if (!isTiffUnsignedType(offsets.type) || !isTiffUnsignedType(counts.type))
        return fail(why, "TIFF strip field type not supported");
    // Each value at its own size; every position read was checked against n above.
    auto value = [&](const Field& f, std::uint64_t i) -> std::uint64_t {
        const std::size_t at = std::size_t(f.pos + i * tiffTypeSize(f.type));
        switch (f.type) {
        case 1: return d[at];
        case 3: return u16(at);
        default: return u32(at);
        }
    };
    for (std::uint64_t i = 0; i < offsets.count; ++i) {
        if (value(offsets, i) + value(counts, i) > n)
            return fail(why, "TIFF pixel data truncated");
    }
    return true;
}

} // namespace

ImageFormat sniffImageFormat(const std::uint8_t* d, std::size_t n)
{
    if (!d)
        return ImageFormat::Unknown;
    if (n >= 2 && d[0] == 'B' && d[1] == 'M')
        return ImageFormat::Bmp;
    if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ImageFormat::Png;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return ImageFormat::Jpeg;
    if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
        return ImageFormat::Gif;
    if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 1 && d[3] == 0)
        return ImageFormat::Ico;
    if (n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                   (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

bool checkImageData(ImageFormat format, const std::uint8_t* d, std::size_t n, std::string& why)
{
    if (!d || n == 0)
        return fail(why, "no image data");
    switch (format) {
    case ImageFormat::Bmp: return checkBmp(d, n, why);
    case ImageFormat::Png: return checkPng(d, n, why);
    case ImageFormat::Jpeg: return checkJpeg(d, n, why);
    case ImageFormat::Gif: return checkGif(d, n, why);
    case ImageFormat::Ico: return checkIco(d, n, why);
    case ImageFormat::Tiff: return checkTiff(d, n, why);
    default: return fail(why, "image format not recognised");
    }
}

const char* imageFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Bmp: return "bmp";
    case ImageFormat::Png: return "png";
    case ImageFormat::Jpeg: return "jpeg";
    case ImageFormat::Gif: return "gif";
    case ImageFormat::Ico: return "ico";
    case ImageFormat::Tiff: return "tiff";
    default: return "";
    }
}

} // namespace plat
