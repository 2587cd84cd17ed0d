#include "common/instruments/MemoIndexRecord.h"

#include "platform/base/Text.h"

#include <cstring>

namespace {

std::int32_t ReadI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void PutI32(std::uint8_t* p, std::int32_t value)
{
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

} // namespace

MemoIndexRecord MemoIndexRecord::FromBytes(const std::uint8_t* image)
{
    MemoIndexRecord record;
    const char* title = reinterpret_cast<const char*>(image + kTitleAt);
    record.title = plat::fromGbk(std::string_view(title, strnlen(title, kTitleBytes)));
    record.dateNumber = ReadI32(image + kDateAt);
    record.created = ReadI32(image + kCreatedAt);
    return record;
}

void MemoIndexRecord::ToBytes(std::uint8_t* image) const
{
    std::memset(image, 0, kImageSize);
    const std::string gbk = plat::toGbk(title);
    const std::string_view cut = plat::gbkCut(gbk, kTitleBytes);
    std::memcpy(image + kTitleAt, cut.data(), cut.size());
    PutI32(image + kDateAt, dateNumber);
    PutI32(image + kCreatedAt, created);
}

std::string MemoIndexRecord::ToBytes() const
{
    std::string image(kImageSize, '\0');
    ToBytes(reinterpret_cast<std::uint8_t*>(image.data()));
    return image;
}
