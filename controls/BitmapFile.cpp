#include "controls/BitmapFile.h"

#include "platform/base/Path.h"
#include "platform/paint/Image.h"

namespace {

// Bitmaps of the dialogs are small; a larger file is not one of ours.
constexpr std::uint64_t kMaxBitmapFileSize = 64ull << 20;

}  // namespace

bool LoadBitmapFile(plat::Bitmap& bitmap, const std::string& path)
{
    std::string bytes;
    if (path.empty() || !plat::readFile(path, bytes, kMaxBitmapFileSize))
        return false;
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    plat::Image image;
    if (!image.loadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        return false;
    bitmap = image.bitmap().clone();
    return true;
}
