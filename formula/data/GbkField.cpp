#include "formula/data/GbkField.h"

#include "platform/base/Text.h"

#include <algorithm>
#include <cstring>

namespace formula {

std::string ReadGbkField(const char* field, std::size_t size)
{
    return plat::fromGbk(std::string(field, strnlen(field, size)));
}

std::size_t WriteGbkField(char* field, std::size_t size, const std::string& utf8, std::size_t limit)
{
    const std::string gbk = plat::toGbk(utf8);
    const std::size_t room = limit ? std::min(limit, size) : size;
    // A lead byte (0x81-0xFE) starts a two-byte character: never keep half of one.
    std::size_t n = 0;
    while (n < gbk.size()) {
        const std::size_t step = static_cast<unsigned char>(gbk[n]) >= 0x81 && n + 1 < gbk.size() ? 2 : 1;
        if (n + step > room)
            break;
        n += step;
    }
    std::memset(field, 0, size);
    std::memcpy(field, gbk.data(), n);
    return n;
}

} // namespace formula
