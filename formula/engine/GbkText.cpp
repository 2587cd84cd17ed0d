#include "formula/engine/GbkText.h"

#if __has_include("platform/base/Text.h")
#include "platform/base/Text.h"
#define FORMULA_HAVE_PLAT_TEXT 1
#else
#include <iconv.h>
#include <cerrno>
#endif

namespace formula {

#ifdef FORMULA_HAVE_PLAT_TEXT

std::string ToGbk(std::string_view utf8) { return plat::toGbk(std::string(utf8)); }
std::string FromGbk(std::string_view gbk) { return plat::fromGbk(std::string(gbk)); }

#else

// Stand-in until the platform's code-page conversion is in the tree: plain iconv, unconvertible
// bytes are dropped one by one so a bad byte never loses the rest of the text.
static std::string Convert(const char* to, const char* from, std::string_view in)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    std::string src(in);
    char* inPtr = src.data();
    size_t inLeft = src.size();
    char buf[256];
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf, outPtr - buf);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            ++inPtr; // invalid or incomplete sequence: skip one byte
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

std::string ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }
std::string FromGbk(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }

#endif

} // namespace formula
