#include "common/DibFile.h"

#include "platform/base/Path.h"
#include "platform/paint/Image.h"

#include <cstdint>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// Pictures of the program are small; a larger file is not read into memory.
constexpr std::uint64_t kMaxDibFileBytes = 64u * 1024 * 1024;

} // namespace

int LoadDibFile(plat::Bitmap& bitmap, const std::string& path, void* /*palette*/)
{
    std::string bytes;
    if (path.empty() || !plat::readFile(path, bytes, kMaxDibFileBytes))
        return 0;
    if (bytes.size() < kFileHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return 0;
    plat::Image image;
    if (!image.loadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
        return 0;
    bitmap = image.bitmap();
    return 1;
}
