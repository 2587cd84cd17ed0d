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
