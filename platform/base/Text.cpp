// Text helpers on iconv; converters are opened once per thread because iconv_t is not shareable.
#include "platform/base/Text.h"

#include <cerrno>
#include <iconv.h>

namespace plat {

namespace {

bool isAscii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input; an invalid byte becomes '?' and the walk goes on after it.
    // clean, when given, is cleared when any byte could not be converted.
    std::string run(std::string_view in, bool* clean = nullptr)
    {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            for (unsigned char c : in)
                out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
            return out;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t used = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (clean)
                *clean = false;
            if (errno == EINVAL) // a character cut at the end: drop it
                break;
            // EILSEQ: replace one byte and go on
            if (out.size() - used < 1)
                out.resize(out.size() * 2);
            out[used++] = '?';
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        // flush any shift state (none for these encodings, but cheap)
        for (;;) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t r = iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<size_t>(-1) || errno != E2BIG)
                break;
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

Converter& gbkToUtf8()
{
    thread_local Converter c("UTF-8", "GB18030");
    return c;
}

Converter& utf8ToGbk()
{
    thread_local Converter c("GB18030", "UTF-8");
    return c;
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string fromGbk(std::string_view gbk)
{
    if (isAscii(gbk))
        return std::string(gbk);
    return gbkToUtf8().run(gbk);
}

std::string toGbk(std::string_view utf8)
{
    if (isAscii(utf8))
        return std::string(utf8);
    return utf8ToGbk().run(utf8);
}

std::size_t gbkCharLength(std::string_view gbk, std::size_t pos)
{
    if (pos >= gbk.size())
        return 0;
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(gbk[i]); };
    if (!isGbkLeadByte(at(pos)) || pos + 1 >= gbk.size())
        return 1;
    unsigned char c1 = at(pos + 1);
    if (c1 >= 0x30 && c1 <= 0x39) { // GB18030 four-byte form
        if (pos + 3 < gbk.size() && isGbkLeadByte(at(pos + 2)) && at(pos + 3) >= 0x30 && at(pos + 3) <= 0x39)
            return 4;
        return 1;
    }
    if (c1 >= 0x40 && c1 <= 0xFE && c1 != 0x7F)
        return 2;
    return 1;
}

std::string_view gbkCut(std::string_view gbk, std::size_t maxBytes)
{
    if (gbk.size() <= maxBytes)
        return gbk;
    std::size_t pos = 0;
    while (pos < gbk.size()) {
        std::size_t len = gbkCharLength(gbk, pos);
        if (pos + len > maxBytes)
            break;
        pos += len;
    }
    return gbk.substr(0, pos);
}

std::string_view utf8Cut(std::string_view utf8, std::size_t maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    std::size_t pos = maxBytes;
    // step back over continuation bytes to the start of the character that would be split
    while (pos > 0 && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80)
        --pos;
    return utf8.substr(0, pos);
}

std::u32string utf8ToCodePoints(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > utf8.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? n : 1;
    }
    return out;
}

std::string codePointsToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        out += utf8OfCodePoint(static_cast<std::uint32_t>(c));
    return out;
}

std::string utf8OfCodePoint(std::uint32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::size_t utf8CharCount(std::string_view utf8)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 || i == 0)
            ++n;
    return n;
}

std::string_view utf8FirstChars(std::string_view utf8, std::size_t n)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (i > 0 && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        if (seen == n)
            return utf8.substr(0, i);
        ++seen;
    }
    return utf8;
}

std::size_t gbkLength(std::string_view utf8)
{
    if (isAscii(utf8))
        return utf8.size();
    return toGbk(utf8).size();
}

int compareNoCase(std::string_view a, std::string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(lowerAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(lowerAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::string toLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

std::string toUpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

namespace {

// Length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes there are none.
int validUtf8Length(const unsigned char* p, const unsigned char* end)
{
    unsigned char c = *p;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return (end - p >= 2 && (p[1] & 0xC0) == 0x80) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] >= 0xA0))
            return 0; // overlong or surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] >= 0x90))
            return 0; // overlong or above U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

bool isValidUtf8(std::string_view s)
{
    // Plain pointer walk: this runs over every text file read, in debug builds too.
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const int n = validUtf8Length(p, end);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

std::string repairUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    const auto* begin = reinterpret_cast<const unsigned char*>(s.data());
    const auto* p = begin;
    const auto* end = p + s.size();
    while (p < end) {
        const int n = validUtf8Length(p, end);
        if (n == 0) {
            out.push_back('?');
            ++p;
            continue;
        }
        out.append(s.substr(std::size_t(p - begin), std::size_t(n)));
        p += n;
    }
    return out;
}

namespace {

std::string utf16Text(std::string_view bytes, bool bigEndian, bool* clean)
{
    if (clean && bytes.size() % 2 != 0)
        *clean = false;
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) {
        const auto a = std::uint32_t(static_cast<unsigned char>(bytes[2 * i]));
        const auto b = std::uint32_t(static_cast<unsigned char>(bytes[2 * i + 1]));
        return bigEndian ? (a << 8) | b : a | (b << 8);
    };
    std::string out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
            out += utf8OfCodePoint(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            out += '?';
            if (clean)
                *clean = false;
        } else {
            out += utf8OfCodePoint(u);
        }
    }
    return out;
}

} // namespace

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    return utf16Text(bytes, bigEndian, nullptr);
}

std::string textFileToUtf8(std::string_view bytes)
{
    return decodeTextFile(bytes).text;
}

namespace {

// True when the bytes are UTF-8 text with a few bytes damaged rather than text of another code
// page: three in four of their bytes above 0x7F form valid UTF-8 sequences. In GBK text few do (a GBK
// character reads as UTF-8 only when its lead is 0xC2..0xDF and its trail 0x80..0xBF), while a
// damaged byte spoils at most the one sequence it falls in.
bool isDamagedUtf8(std::string_view s)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    std::size_t inSequences = 0, stray = 0;
    while (p < end) {
        const int n = validUtf8Length(p, end);
        if (n == 0) {
            ++stray;
            ++p;
            continue;
        }
        if (n > 1)
            inSequences += std::size_t(n);
        p += n;
    }
    return inSequences >= 3 * stray;
}

// How many bytes at the end begin a UTF-8 sequence the bytes end before finishing (a file cut
// inside its last character); 0 when the last sequence is whole or no UTF-8 start.
std::size_t cutUtf8Tail(std::string_view s)
{
    const std::size_t from = s.size() > 3 ? s.size() - 3 : 0;
    for (std::size_t at = s.size(); at-- > from;) {
        const auto c = static_cast<unsigned char>(s[at]);
        if ((c & 0xC0) == 0x80)
            continue;
        const std::size_t need = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        const std::size_t have = s.size() - at;
        return need > have ? have : 0;
    }
    return 0;
}

// Whether the byte is one a text file is written in (printable ASCII, tab, CR, LF) with its
// high bit set.
bool isFlippedTextByte(unsigned char c)
{
    const unsigned char low = c & 0x7F;
    return c >= 0x80 && ((low >= 0x20 && low < 0x7F) || low == '\t' || low == '\r' || low == '\n');
}

void appendUtf16(std::string& out, std::uint32_t unit, bool bigEndian)
{
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
}

} // namespace

TextFileText decodeTextFile(std::string_view bytes)
{
    TextFileText file;
    if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
        const bool bigEndian = bytes[0] == '\xFE';
        file.encoding = bigEndian ? TextEncoding::utf16Be : TextEncoding::utf16Le;
        file.text = utf16Text(bytes.substr(2), bigEndian, &file.whole);
        return file;
    }
    std::string_view rest = bytes;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        rest = bytes.substr(3);
        file.encoding = TextEncoding::utf8WithMark;
    }
    if (isValidUtf8(rest)) {
        file.text = std::string(rest);
        return file;
    }
    // UTF-8 text cut inside its last character: as GBK its lead and trail would make a character.
    if (const std::size_t cut = cutUtf8Tail(rest); cut > 0 && isValidUtf8(rest.substr(0, rest.size() - cut))) {
        file.text = std::string(rest.substr(0, rest.size() - cut));
        file.whole = false;
        return file;
    }
    if (file.encoding == TextEncoding::utf8WithMark || isDamagedUtf8(bytes)) {
        file.text = repairUtf8(rest);
        file.whole = false;
        return file;
    }
    file.encoding = TextEncoding::gbk;
    file.text = isAscii(bytes) ? std::string(bytes) : gbkToUtf8().run(bytes, &file.whole);
    return file;
}

std::string encodeTextFile(std::string_view utf8, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::utf8:
        return std::string(utf8);
    case TextEncoding::utf8WithMark:
        return "\xEF\xBB\xBF" + std::string(utf8);
    case TextEncoding::gbk:
        return toGbk(utf8);
    case TextEncoding::utf16Le:
    case TextEncoding::utf16Be: {
        const bool bigEndian = encoding == TextEncoding::utf16Be;
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char32_t cp : utf8ToCodePoints(utf8)) {
            if (cp >= 0x10000) {
                appendUtf16(out, 0xD800 + ((cp - 0x10000) >> 10), bigEndian);
                appendUtf16(out, 0xDC00 + ((cp - 0x10000) & 0x3FF), bigEndian);
            } else {
                appendUtf16(out, cp, bigEndian);
            }
        }
        return out;
    }
    }
    return std::string(utf8);
}

std::string_view trimBlanks(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

std::string_view trimWhite(std::string_view s)
{
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = s.size();
    while (b < e && white(s[b]))
        ++b;
    while (e > b && white(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

std::string toHex(const unsigned char* bytes, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xF]);
    }
    return out;
}

bool readsAsWritten(std::string_view bytes, const TextFileText& read)
{
    if (!read.whole)
        return false;
    for (const char c : read.text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return false;
    if (read.encoding != TextEncoding::gbk)
        return true;
    // A byte of text with its high bit set reads as GBK with the byte after it: a character
    // whose second byte is ASCII. GBK's characters beyond the common ones have such second bytes
    // too, but stand beside other characters of their name or phrase; a flip's stands alone
    // between ASCII characters, and its first byte is one a flip can make.
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    bool afterAscii = true;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = gbkCharLength(bytes, i);
        if (n == 2 && at(i + 1) < 0x80 && afterAscii && isFlippedTextByte(at(i)) &&
            (i + 2 == bytes.size() || at(i + 2) < 0x80))
            return false;
        afterAscii = n == 1 && at(i) < 0x80;
        i += n ? n : 1;
    }
    return true;
}

} // namespace plat
