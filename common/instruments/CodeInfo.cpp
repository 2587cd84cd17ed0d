#include "common/instruments/CodeInfo.h"

#include <cstring>

#include <algorithm>

CodeInfo::CodeInfo(uint16_t marketWord, std::string_view codeText) : market(marketWord)
{
    setCode(codeText);
}

void CodeInfo::setCode(std::string_view codeText)
{
    std::memset(code, 0, sizeof code);
    std::memcpy(code, codeText.data(), std::min<std::size_t>(codeText.size(), kCodeLength));
}

bool CodeInfo::isEmpty() const
{
    return market == 0 && code[0] == 0;
}

void CodeInfo::toBytes(uint8_t* out) const
{
    out[0] = static_cast<uint8_t>(market & 0xFF);
    out[1] = static_cast<uint8_t>(market >> 8);
    std::memcpy(out + 2, code, kCodeLength);
}

CodeInfo CodeInfo::fromBytes(const uint8_t* in)
{
    CodeInfo info;
    info.market = static_cast<uint16_t>(in[0] | (in[1] << 8));
    std::memcpy(info.code, in + 2, kCodeLength);
    return info;
}

std::string CodeInfo::GetCodeText(const CodeInfo* info)
{
    // Returned by value: the shared buffer of old would be overwritten by the next caller.
    if (!info)
        return {};
    const void* nul = std::memchr(info->code, 0, kCodeLength);
    const std::size_t n = nul ? static_cast<const char*>(nul) - info->code : kCodeLength;
    return std::string(info->code, n);
}

bool CodeInfo::IsCodeTextImage(const uint8_t* image)
{
    bool ended = false;
    for (int i = 2; i < kImageSize; ++i) {
        const uint8_t c = image[i];
        if (c == 0)
            ended = true;
        else if (ended || c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}
