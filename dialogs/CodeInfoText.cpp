// Code text of an instrument key, as the settings dialogs and every table turn it into a string.
#include "data/instruments/CodeInfo.h"

std::string CodeInfo::GetCodeText(const CodeInfo* info)
{
    // Returned by value: the shared buffer of old would be overwritten by the next caller.
    if (!info)
        return {};
    const void* nul = std::memchr(info->code, 0, kCodeLength);
    const std::size_t n = nul ? static_cast<const char*>(nul) - info->code : kCodeLength;
    return std::string(info->code, n);
}
