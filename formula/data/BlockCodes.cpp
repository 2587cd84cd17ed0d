#include "formula/data/BlockCodes.h"

#include "platform/base/Path.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <cstdint>
#include <cstring>

namespace formula {

namespace {

// The stored forms: a magic word, then fixed records or text lines.
inline constexpr int32_t kMagicCurrent = 888;  // CodeInfo records of 8 bytes
inline constexpr int32_t kMagicInfo = 1974;    // 44-byte records starting with the CodeInfo
inline constexpr uint16_t kMagicOld = 165;     // 12-byte records, code at byte 2
inline constexpr uint16_t kMagicOld2 = 911;
inline constexpr size_t kCurrentRecord = 8;
inline constexpr size_t kInfoRecord = 44;
inline constexpr size_t kOldRecord = 12;
inline constexpr size_t kCodeAt = 2; // in a CodeInfo and in an old record
inline constexpr size_t kCodeLength = 6;
inline constexpr std::uint64_t kBlockFileMaxBytes = 16u << 20;

std::string CodeOf(const char* p)
{
    return std::string(p, strnlen(p, kCodeLength));
}

void Records(const std::string& bytes, size_t size, size_t codeAt, std::vector<std::string>& codes)
{
    for (size_t at = 4; at + size <= bytes.size(); at += size)
        codes.push_back(CodeOf(bytes.data() + at + codeAt));
}

// "SELF" then lines "<market hex>.<code>=<text>".
void TextLines(const std::string& bytes, std::vector<std::string>& codes)
{
    size_t pos = bytes.find('\n');
    while (pos != std::string::npos) {
        const size_t start = pos + 1;
        pos = bytes.find('\n', start);
        std::string line = bytes.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
        const size_t eq = line.find('=');
        const size_t dot = line.find('.');
        if (eq == std::string::npos || dot == std::string::npos || dot > eq)
            continue;
        std::string code = line.substr(dot + 1, std::min(eq - dot - 1, kCodeLength));
        for (char& c : code)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (!code.empty())
            codes.push_back(code);
    }
}

} // namespace

bool ReadBlockCodes(const std::string& name, std::vector<std::string>& codes)
{
    codes.clear();
    const std::string file = name + ".blk";
    if (name.empty() || !plat::isSafeFileName(file))
        return false;
    std::string bytes;
    if (!plat::readFile(plat::resolvePath(plat::programDir() + kBlockDataFolder + file), bytes, kBlockFileMaxBytes))
        return false;
    if (bytes.size() < 4)
        return false;
    int32_t magic32;
    uint16_t magic16;
    std::memcpy(&magic32, bytes.data(), 4);
    std::memcpy(&magic16, bytes.data(), 2);
    if (magic32 == kMagicCurrent)
        Records(bytes, kCurrentRecord, kCodeAt, codes);
    else if (magic32 == kMagicInfo)
        Records(bytes, kInfoRecord, kCodeAt, codes);
    else if (magic16 == kMagicOld || magic16 == kMagicOld2)
        Records(bytes, kOldRecord, kCodeAt, codes);
    else if (strncasecmp(bytes.data(), "SELF", 4) == 0)
        TextLines(bytes, codes);
    else
        return false;
    return true;
}

} // namespace formula
