// The HTML editor's text helpers: the escaped ASCII form of page text, URL decoding, tag and
// affix stripping, marker search, value-to-text, and the browser-settings writers.
#pragma once

#include <cstdint>
#include <string>

struct HtmlVariant;

// The escaped form: every UTF-16 unit above 126 as "&#x%04X;", every other unit as its byte.
std::string WideToEscapedAnsi(const std::u16string& text);
// The same from program text (UTF-8); a byte that starts no valid character counts as U+FFFD.
std::string ToEscapedAnsi(const std::string& utf8);
// The escaped form of a page: the text of STYLE and SCRIPT elements stays as it is (they read
// no references, so an escaped font name or string would be wrong there).
std::string PageToEscapedAnsi(const std::string& utf8);
// Decodes every "&#xHHHH;" (lower-case x, four digits) and returns program text (UTF-8); an
// unpaired surrogate becomes U+FFFD.
std::string EscapedAnsiToAnsi(const std::string& text);

// "%" with two hexadecimal digits becomes that byte; every other byte stays ("+" too).
std::string UrlDecode(const std::string& text);
// The HTML without its enclosing start and end tag of the given name (any case), trimmed.
std::string StripOuterTag(const std::string& html, const std::string& tag);
// The text less the affix (any case) at its end or at its start.
std::string StripAffix(const std::string& text, const std::string& affix, bool atEnd);

// The search record of FindMarkedText.
struct TextSearch {
    static constexpr std::uint32_t kModeInnermost = 1;
    static constexpr std::uint32_t kModeNested = 2;
    static constexpr std::uint32_t kNoCase = 2u << 16;

    std::string m_strStart;
    std::string m_strEnd;
    std::int32_t m_nFoundStart = -1;
    std::int32_t m_nFoundEnd = -1;
    std::int32_t m_nStartPos = 0;
    std::uint32_t m_nFlags = 0xFFFFFFFFu;

    std::uint32_t Mode() const { return m_nFlags & 0xFFFFu; }
    bool IsUsable() const;
};
// Finds the text between two markers (innermost or nested pair); the record's found positions
// are updated; result is left alone on failure.
bool FindMarkedText(const std::string& text, TextSearch& search, std::string& result, bool innerOnly);

std::string VariantToText(const HtmlVariant& value);

// The registry's root in the per-user settings file (the only root the editor writes).
inline constexpr int kRegistryCurrentUser = 1;
// Write a value under root\subKey (a backslash path, "Software\Company\Product\Key") into the
// per-user settings file; failures are ignored, as the callers expect.
void SetRegistryString(int root, const std::string& subKey, const std::string& valueName, const std::string& value);
void SetRegistryDword(int root, const std::string& subKey, const std::string& valueName, std::uint32_t value);
