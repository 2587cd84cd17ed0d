// Number formatting and parsing in the "C" locale through a locale object of its own, so the
// process locale is left as it is and other threads are not disturbed.
#include "platform/base/NumberText.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <system_error>

namespace plat {

namespace {

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

// The "C" locale for this thread while it lives.
class CLocaleScope {
public:
    CLocaleScope() : previous_(cLocale() ? uselocale(cLocale()) : locale_t(0)) {}
    ~CLocaleScope()
    {
        if (previous_)
            uselocale(previous_);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous_;
};

}  // namespace

int vformatC(char* buffer, std::size_t size, const char* format, std::va_list args)
{
    const CLocaleScope scope;
    return std::vsnprintf(buffer, size, format, args);
}

int formatC(char* buffer, std::size_t size, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    const int n = vformatC(buffer, size, format, args);
    va_end(args);
    return n;
}

std::string vformatTextC(const char* format, std::va_list args)
{
    std::va_list again;
    va_copy(again, args);
    const int n = vformatC(nullptr, 0, format, args);
    std::string out;
    if (n > 0) {
        out.resize(std::size_t(n));
        vformatC(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return out;
}

std::string formatFixed(double value, int decimals)
{
    // to_chars rounds exactly as printf does and never reads the locale; a precision printf
    // would read otherwise (negative) or a text past the buffer goes through printf itself.
    constexpr int kMostDecimals = 40;
    if (decimals >= 0 && decimals <= kMostDecimals) {
        char buffer[384];
        const auto [end, error] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (error == std::errc())
            return std::string(buffer, end);
    }
    char buffer[512];
    const int n = formatC(buffer, sizeof buffer, "%.*f", decimals, value);
    return n < 0 ? std::string() : std::string(buffer);
}

double strtodC(const char* text, char** end)
{
    if (!cLocale())
        return std::strtod(text, end);  // no memory for a locale object: the process's
    return strtod_l(text, end, cLocale());
}

double atofC(const char* text) { return strtodC(text, nullptr); }

}  // namespace plat
