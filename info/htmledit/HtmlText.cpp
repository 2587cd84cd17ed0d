#include "info/htmledit/HtmlText.h"

#include "common/UrlText.h"
#include "common/bindings/ClientRegistration.h"
#include "info/htmledit/HtmlDom.h"
#include "platform/base/Text.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace htmltext_detail {

constexpr std::size_t kReferenceLength = 8; // "&#xHHHH;"
constexpr char32_t kReplacement = 0xFFFD;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsReference(const std::string& text, std::size_t i)
{
    return i + kReferenceLength <= text.size() && text[i] == '&' && text[i + 1] == '#' && text[i + 2] == 'x' &&
           text[i + 7] == ';';
}

bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of("\r\n \t");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of("\r\n \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t to = path.find('\\', from);
        const std::string part = path.substr(from, to == std::string::npos ? std::string::npos : to - from);
        if (!part.empty()) parts.push_back(part);
        if (to == std::string::npos) break;
        from = to + 1;
    }
    return parts;
}

// Software\Company\Product\Key... as the settings file's company, product and key.
void WriteRegistryValue(int root, const std::string& subKey, const std::string& valueName, const std::string& data)
{
    if (root != kRegistryCurrentUser || valueName.empty()) return;
    std::vector<std::string> parts = SplitPath(subKey);
    if (!parts.empty() && plat::equalsNoCase(parts.front(), "Software")) parts.erase(parts.begin());
    if (parts.size() < 3) return;
    std::string key = parts[2];
    for (std::size_t i = 3; i < parts.size(); ++i) key += "\\" + parts[i];
    SetRegValue(parts[0], parts[1], key, valueName.c_str(), data.c_str());
}

} // namespace htmltext_detail

std::string WideToEscapedAnsi(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        if (unit == 0) break;
        if (unit > 126) {
            char ref[16];
            std::snprintf(ref, sizeof ref, "&#x%04X;", unsigned(unit));
            out += ref;
        } else {
            out += char(unit);
        }
    }
    return out;
}

std::string ToEscapedAnsi(const std::string& utf8)
{
    std::u16string units;
    units.reserve(utf8.size());
    for (char32_t cp : plat::utf8ToCodePoints(utf8)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units += char16_t(0xD800 + (cp >> 10));
            units += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            units += char16_t(cp);
        }
    }
    return WideToEscapedAnsi(units);
}

std::string PageToEscapedAnsi(const std::string& utf8)
{
    const std::string lower = plat::toLowerAscii(utf8);
    std::string out;
    std::size_t at = 0;
    while (at < utf8.size()) {
        // The next raw-text element's start tag, ended by a blank, "/" or ">".
        std::size_t open = std::string::npos;
        std::string closing;
        for (const char* name : {"style", "script"}) {
            for (std::size_t p = lower.find(std::string("<") + name, at); p != std::string::npos;
                 p = lower.find(std::string("<") + name, p + 1)) {
                const std::size_t after = p + 1 + std::strlen(name);
                const char c = after < lower.size() ? lower[after] : '>';
                if (c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c))) {
                    if (p < open) {
                        open = p;
                        closing = std::string("</") + name;
                    }
                    break;
                }
            }
        }
        if (open == std::string::npos) {
            out += ToEscapedAnsi(utf8.substr(at));
            break;
        }
        const std::size_t tagEnd = utf8.find('>', open);
        const std::size_t contentEnd = tagEnd == std::string::npos ? std::string::npos : lower.find(closing, tagEnd);
        out += ToEscapedAnsi(utf8.substr(at, open - at));
        if (tagEnd == std::string::npos) {
            out += ToEscapedAnsi(utf8.substr(open));
            break;
        }
        out += ToEscapedAnsi(utf8.substr(open, tagEnd + 1 - open));
        const std::size_t end = contentEnd == std::string::npos ? utf8.size() : contentEnd;
        out += utf8.substr(tagEnd + 1, end - tagEnd - 1);
        at = end;
    }
    return out;
}

std::string EscapedAnsiToAnsi(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    char32_t pendingHigh = 0;
    auto flushHigh = [&] {
        if (pendingHigh) out += plat::utf8OfCodePoint(htmltext_detail::kReplacement);
        pendingHigh = 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (!htmltext_detail::IsReference(text, i)) {
            flushHigh();
            out += text[i++]; // other bytes pass as they are, so program text survives too
            continue;
        }
        char32_t unit = 0;
        for (std::size_t d = 3; d < 7; ++d) unit = unit * 16 + char32_t(std::max(htmltext_detail::HexDigit(text[i + d]), 0));
        i += htmltext_detail::kReferenceLength;
        if (htmltext_detail::IsHighSurrogate(unit)) {
            flushHigh();
            pendingHigh = unit;
        } else if (htmltext_detail::IsLowSurrogate(unit)) {
            if (pendingHigh)
                out += plat::utf8OfCodePoint(0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
            else
                out += plat::utf8OfCodePoint(htmltext_detail::kReplacement);
            pendingHigh = 0;
        } else {
            flushHigh();
            out += plat::utf8OfCodePoint(unit);
        }
    }
    flushHigh();
    return out;
}

std::string UrlDecode(const std::string& text) { return UrlDecodeText(text); }

std::string StripOuterTag(const std::string& html, const std::string& tag)
{
    const std::string trimmed = htmltext_detail::Trimmed(html);
    const std::string open = "<" + plat::toUpperAscii(tag);
    const std::string close = "</" + plat::toUpperAscii(tag) + ">";
    const std::string upper = plat::toUpperAscii(trimmed);
    if (upper.size() < open.size() + close.size() || upper.compare(0, open.size(), open) != 0 ||
        upper.compare(upper.size() - close.size(), close.size(), close) != 0)
        return trimmed;
    const std::size_t gt = trimmed.find('>', open.size());
    const std::size_t closeAt = trimmed.size() - close.size();
    if (gt == std::string::npos || gt + 1 > closeAt) return trimmed;
    return trimmed.substr(gt + 1, closeAt - gt - 1);
}

std::string StripAffix(const std::string& text, const std::string& affix, bool atEnd)
{
    if (text.empty() || affix.empty() || text.size() < affix.size()) return text;
    if (atEnd) {
        const std::size_t at = text.size() - affix.size();
        return plat::equalsNoCase(std::string_view(text).substr(at), affix) ? text.substr(0, at) : text;
    }
    return plat::equalsNoCase(std::string_view(text).substr(0, affix.size()), affix) ? text.substr(affix.size())
                                                                                      : text;
}

bool TextSearch::IsUsable() const
{
    return !m_strStart.empty() && !m_strEnd.empty() && m_nStartPos != -1 &&
           (Mode() == kModeInnermost || Mode() == kModeNested);
}

bool FindMarkedText(const std::string& text, TextSearch& search, std::string& result, bool innerOnly)
{
    if (text.empty() || !search.IsUsable()) return false;
    const bool noCase = (search.m_nFlags >> 16) == 2;
    const std::string hay = noCase ? plat::toLowerAscii(text) : text;
    const std::string open = noCase ? plat::toLowerAscii(search.m_strStart) : search.m_strStart;
    const std::string close = noCase ? plat::toLowerAscii(search.m_strEnd) : search.m_strEnd;
    constexpr std::size_t npos = std::string::npos;

    std::size_t start = hay.find(open, std::size_t(std::max(search.m_nStartPos, 0)));
    if (start == npos) return false;
    std::size_t end = hay.find(close, start + 1);
    if (end == npos) return false;

    if (search.Mode() == TextSearch::kModeInnermost) {
        for (std::size_t next = hay.find(open, start + 1); next != npos && next < end; next = hay.find(open, next + 1))
            start = next;
    } else {
        std::size_t lastStart = start;
        for (;;) {
            int count = 0;
            for (std::size_t next = hay.find(open, lastStart + 1); next != npos && next < end;
                 next = hay.find(open, next + 1)) {
                ++count;
                lastStart = next;
            }
            if (count == 0) break;
            while (count-- > 0) {
                end = hay.find(close, end + 1);
                if (end == npos) {
                    search.m_nFoundStart = search.m_nFoundEnd = -1;
                    return false;
                }
            }
        }
    }
    if (innerOnly)
        start += open.size();
    else
        end += close.size();
    if (start > end) start = end; // overlapping markers
    result = text.substr(start, end - start);
    search.m_nFoundStart = std::int32_t(start);
    search.m_nFoundEnd = std::int32_t(end);
    return true;
}

std::string VariantToText(const HtmlVariant& value)
{
    switch (value.type) {
    case HtmlVariant::Type::Int:
        return std::to_string(value.intValue);
    case HtmlVariant::Type::Bool:
        return std::to_string(std::int16_t(value.intValue));
    case HtmlVariant::Type::String:
        return value.text;
    default:
        return {};
    }
}

void SetRegistryString(int root, const std::string& subKey, const std::string& valueName, const std::string& value)
{
    htmltext_detail::WriteRegistryValue(root, subKey, valueName, value);
}

void SetRegistryDword(int root, const std::string& subKey, const std::string& valueName, std::uint32_t value)
{
    htmltext_detail::WriteRegistryValue(root, subKey, valueName, std::to_string(value));
}
