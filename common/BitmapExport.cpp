#include "common/BitmapExport.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "common/FolderBuilder.h"
#include "platform/base/CacheFile.h"
#include "platform/base/Path.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/system/Process.h"
#include "platform/ui/Window.h"

namespace {

void PutU16(std::string& out, std::uint32_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

void PutU32At(DibBlock& out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t((v >> (8 * i)) & 0xFF);
}

std::uint32_t U16(const std::string& s, std::size_t at)
{
    return std::uint8_t(s[at]) | (std::uint32_t(std::uint8_t(s[at + 1])) << 8);
}

std::uint32_t U32(const std::string& s, std::size_t at) { return U16(s, at) | (U16(s, at + 2) << 16); }

// One image of an icon group: the entry's first four bytes, planes and bit count, the bytes.
struct IconImage {
    std::uint8_t head[4] = {};
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::string bytes;
};

struct IconGroup {
    std::uint32_t type = 1;
    std::vector<IconImage> images;
};

constexpr std::size_t kIcoHeader = 6;
constexpr std::size_t kIcoEntry = 16;
constexpr std::uint64_t kMaxIconFile = 16u << 20;

// An .ico file's group; nothing when the header, an entry or an image lies outside the bytes.
std::optional<IconGroup> ParseIco(const std::string& file)
{
    if (file.size() < kIcoHeader || U16(file, 0) != 0) return std::nullopt;
    IconGroup group;
    group.type = U16(file, 2);
    const std::size_t count = U16(file, 4);
    if (group.type != 1 || count == 0 || file.size() < kIcoHeader + kIcoEntry * count) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = kIcoHeader + kIcoEntry * i;
        IconImage image;
        std::memcpy(image.head, file.data() + e, 4);
        image.planes = U16(file, e + 4);
        image.bitCount = U16(file, e + 6);
        const std::uint64_t size = U32(file, e + 8), offset = U32(file, e + 12);
        if (size == 0 || offset + size > file.size()) return std::nullopt;
        image.bytes = file.substr(std::size_t(offset), std::size_t(size));
        group.images.push_back(std::move(image));
    }
    return group;
}

// The bytes of an .ico file: the header, the entries, then the images one after another.
std::string WriteIco(const IconGroup& group, bool keepPlanes)
{
    std::string out;
    PutU16(out, 0);
    PutU16(out, group.type);
    PutU16(out, std::uint32_t(group.images.size()));
    std::uint32_t offset = std::uint32_t(kIcoHeader + kIcoEntry * group.images.size());
    for (const IconImage& image : group.images) {
        out.append(reinterpret_cast<const char*>(image.head), 4);
        PutU16(out, keepPlanes ? image.planes : 0);
        PutU16(out, keepPlanes ? image.bitCount : 0);
        PutU32(out, std::uint32_t(image.bytes.size()));
        PutU32(out, offset);
        offset += std::uint32_t(image.bytes.size());
    }
    for (const IconImage& image : group.images) out += image.bytes;
    return out;
}

// The running program's built-in icon as a one-image group (PNG data, as .ico files may hold).
std::optional<IconGroup> BuiltInIconGroup()
{
    std::optional<plat::Icon> icon = plat::resources::icon(kIdiProgramIcon);
    if (!icon || icon->isNull()) return std::nullopt;
    std::vector<std::uint8_t> png;
    if (!icon->image().saveToMemory(png, plat::ImageFormat::Png)) return std::nullopt;
    IconImage image;
    image.head[0] = std::uint8_t(icon->size().cx >= 256 ? 0 : icon->size().cx);
    image.head[1] = std::uint8_t(icon->size().cy >= 256 ? 0 : icon->size().cy);
    image.planes = 1;
    image.bitCount = 32;
    image.bytes.assign(png.begin(), png.end());
    IconGroup group;
    group.images.push_back(std::move(image));
    return group;
}

// A program's icon group: the .ico beside it, else the built-in one of the program running.
std::optional<IconGroup> ProgramIconGroup(const std::string& programPath)
{
    std::string file;
    if (plat::readFile(ProgramIconPath(programPath), file, kMaxIconFile)) {
        if (std::optional<IconGroup> group = ParseIco(file)) return group;
    }
    return BuiltInIconGroup();
}

}  // namespace

bool SaveWindowAsBitmap(const std::string& path, plat::Window& window)
{
    if (!window.exists()) return false;
    const plat::Rect client = window.clientRect();
    if (client.width() <= 0 || client.height() <= 0) return false;
    window.updateWindow();
    plat::Bitmap picture(client.width(), client.height());
    {
        plat::ClientDc screen(window);
        plat::Dc memory;
        memory.selectBitmap(picture);
        memory.bitBlt(0, 0, client.width(), client.height(), screen.dc(), 0, 0, plat::SRCCOPY);
    }
    std::optional<DibBlock> dib = BitmapToDIB(picture, BI_RGB);
    return dib && SaveDIBToFile(path, &*dib);
}

std::optional<DibBlock> BitmapToDIB(const plat::Bitmap& bitmap, std::uint32_t compression,
                                    const std::vector<plat::Color>*)
{
    if (compression == BI_BITFIELDS || bitmap.isNull()) return std::nullopt;
    const std::uint32_t width = std::uint32_t(bitmap.width()), height = std::uint32_t(bitmap.height());
    // Rows of 32-bit pixels need no padding: the size is 4 * width * height.
    std::vector<std::uint8_t> bits = bitmap.dibBits32(true);
    DibBlock dib;
    try {
        dib.assign(kDibHeaderAndColour + bits.size(), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    PutU32At(dib, 0, kDibHeaderSize);
    PutU32At(dib, 4, width);
    PutU32At(dib, 8, height);
    dib[12] = 1;   // planes
    dib[14] = 32;  // bits per pixel
    PutU32At(dib, 16, compression);
    std::memcpy(dib.data() + kDibHeaderAndColour, bits.data(), bits.size());
    return dib;
}

namespace {

// The .bmp file of a DIB: the file header before it; empty for what is no DIB.
std::string DibFileBytes(const DibBlock* dib)
{
    if (!dib || dib->size() < kDibHeaderAndColour) return {};
    const std::uint32_t headerSize = std::uint32_t((*dib)[0]) | (std::uint32_t((*dib)[1]) << 8);
    const std::uint32_t bitsPerPixel = std::uint32_t((*dib)[14]) | (std::uint32_t((*dib)[15]) << 8);
    std::string out;
    out += "BM";
    PutU32(out, std::uint32_t(dib->size()) + kBmpFileHeaderSize);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU32(out, headerSize + 4 * (1u << (bitsPerPixel % 32)) + kBmpFileHeaderSize);
    out.append(reinterpret_cast<const char*>(dib->data()), dib->size());
    return out;
}

}  // namespace

bool SaveDIBToFile(const std::string& path, const DibBlock* dib)
{
    const std::string bytes = DibFileBytes(dib);
    return !bytes.empty() && plat::writeFileAtomic(path, bytes);
}

bool SaveDIBToCacheFile(const std::string& path, const DibBlock* dib)
{
    const std::string bytes = DibFileBytes(dib);
    return !bytes.empty() && plat::writeCacheFileAtomic(path, bytes);
}

std::string ProgramIconPath(const std::string& programPath)
{
    const std::string ext = plat::extensionOf(programPath);
    return programPath.substr(0, programPath.size() - ext.size()) + ".ico";
}

bool ExportProgramIcon(const std::string& icoPath)
{
    const std::string path = plat::nativePath(icoPath);
    if (path.empty() || plat::fileName(path).empty()) return false;
    std::optional<IconGroup> group = ProgramIconGroup(plat::currentExecutablePath());
    if (!group) return false;
    const std::string folder = plat::folderOf(path);
    if (!folder.empty() && !plat::makeDirs(folder)) return false;
    return plat::writeFileAtomic(path, WriteIco(*group, false));
}

int ReplaceProgramIcon(const std::string& programCopy, const std::string& icoPath)
{
    // No program path is a bad argument; an empty icon path is an icon file that can't be opened.
    if (programCopy.empty()) return 0;
    if (!plat::fileExists(programCopy)) return -1;
    std::string icoFile;
    if (!plat::readFile(icoPath, icoFile, kMaxIconFile)) return -2;
    std::optional<IconGroup> ico = ParseIco(icoFile);
    if (!ico) return -2;
    std::optional<IconGroup> group = ProgramIconGroup(programCopy);
    if (!group) return -7;
    if (ico->type != group->type || ico->images.size() != group->images.size()) return -8;
    IconGroup patched = *group;
    for (std::size_t i = 0; i < ico->images.size(); ++i) {
        std::memcpy(patched.images[i].head, ico->images[i].head, 4);
        if (group->images[i].bytes.size() < ico->images[i].bytes.size()) return -9;
        patched.images[i].bytes = ico->images[i].bytes;
    }
    return plat::writeFileAtomic(ProgramIconPath(programCopy), WriteIco(patched, true)) ? 1 : -1;
}

std::string ReplaceProgramIconText(int result, const std::string& file)
{
    const char* format = nullptr;
    switch (result) {
    case 1: format = "更改成功，更改后的文件是：%s!"; break;
    case 0: return "更改失败：参数不合法！";
    case -1:
    case -2: format = "更改失败：%s文件不存在或不能打开!"; break;
    case -3: format = "更改失败：%s文件不合法(无资源段)!"; break;
    case -4: format = "更改失败：%s文件不合法(无组图标)!"; break;
    case -5: return "更改失败：内存不足!";
    case -6: format = "更改失败：%s文件不合法(无图标)!"; break;
    case -7: format = "更改失败：%s文件不合法(无主图标)!"; break;
    case -8: format = "更改失败：%s文件不合法(与要求的组图标分类数不一对)!"; break;
    case -9: format = "更改失败：%s文件不合法(图标数据长度不一至)!"; break;
    default: return "未知的返回";
    }
    std::string text(format);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, file);
    return text;
}

bool SaveImageIfMissing(const std::string& path, const std::function<plat::Image()>& draw)
{
    if (plat::fileExists(path) || !draw)
        return false;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (!folder.empty() && !MakeDirectories(folder, true))
        return false;
    // A picture drawn again whenever it is missing is a cache: written whole, without waiting
    // for the disk (a first start draws dozens).
    std::vector<std::uint8_t> bytes;
    if (!draw().saveToMemory(bytes, plat::ImageFormat::Bmp)) return false;
    return plat::writeCacheFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
