#include "common/TextFormat.h"

#include "platform/base/NumberText.h"

#include <cstdarg>

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = plat::vformatTextC(format, args);
    va_end(args);
    return out;
}

std::string OutOfRangeLine(const std::string& typed, const std::string& low, const std::string& high,
                           const std::string& now)
{
    return "\"" + typed + "\" 不在 " + low + " 到 " + high + " 之间, 已改为 " + now + "\n";
}
