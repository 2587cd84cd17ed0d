// Pixel font sizes: the private command 5005 of the document reads and writes them over the
// BODY rule, inline styles and the size attribute of FONT elements.
#include "info/htmledit/HtmlDocument.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace htmlfontsize_detail {

// FONT size 1-7 in pixels (size 2 is 14, not 13).
constexpr int kFontSizePixels[7] = {10, 14, 16, 18, 24, 32, 48};
// Below this a body size counts as unset.
constexpr int kSmallestBodySize = 4;
constexpr int kDefaultBodySize = 16;

struct Unit {
    const char* name;
    long long multiply;
    long long divide;
};
constexpr Unit kUnits[] = {{"pt", 4, 3}, {"mm", 38, 10}, {"cm", 38, 1}, {"pc", 16, 1}, {"in", 96, 1}};

} // namespace htmlfontsize_detail

unsigned ToPixels(const std::string& length)
{
    std::size_t i = 0;
    while (i < length.size() && (length[i] == ' ' || length[i] == '\t')) ++i;
    bool negative = false;
    if (i < length.size() && (length[i] == '+' || length[i] == '-')) negative = length[i++] == '-';
    long long n = 0;
    for (; i < length.size() && std::isdigit(static_cast<unsigned char>(length[i])); ++i)
        n = std::min<long long>(n * 10 + (length[i] - '0'), INT_MAX); // a hostile length stays in range
    if (negative) n = -n;
    if (n == 0) return 0;
    long long pixels = n;
    for (const htmlfontsize_detail::Unit& u : htmlfontsize_detail::kUnits)
        if (length.find(u.name, 1) != std::string::npos) {
            pixels = n * u.multiply / u.divide;
            break;
        }
    return pixels > 0 ? unsigned(std::min<long long>(pixels, INT_MAX)) : 0u;
}

int CHtmlEditor::cHtmlDocument::GetBodyFontSize()
{
    if (m_nBodyFontSize >= htmlfontsize_detail::kSmallestBodySize) return m_nBodyFontSize;
    const cHtmlStyle body = GetStyleSheet().FindRuleStyle("BODY");
    m_nBodyFontSize = int(ToPixels(body.Get(kStyleFontSize)));
    if (m_nBodyFontSize < htmlfontsize_detail::kSmallestBodySize) m_nBodyFontSize = htmlfontsize_detail::kDefaultBodySize;
    return m_nBodyFontSize;
}

int CHtmlEditor::cHtmlDocument::GetFontSizeAtSelection()
{
    cHtmlElement element = GetSelectedElement(true);
    for (;;) {
        element = element.FindAncestorNotIn(cHtmlElement::kInlineTags);
        if (!element.IsValid() || element.GetTagName() != "FONT") return GetBodyFontSize();
        const cHtmlStyle style = element.GetStyle();
        if (style.IsValid()) {
            if (const unsigned px = ToPixels(style.Get(kStyleFontSize))) return int(px);
        }
        const int size = std::atoi(element.GetAttribute("size").c_str());
        if (size >= 1 && size <= 7) return htmlfontsize_detail::kFontSizePixels[size - 1];
        element = element.GetParent();
    }
}

bool CHtmlEditor::cHtmlDocument::SetFontSizePx(unsigned pixels)
{
    // The browser's own command wraps the selected text in FONT size=7; those sizes then become
    // inline pixel sizes.
    const HtmlVariant seven = HtmlVariant::String("7");
    if (!m_pDom || !m_pDom->ExecCommand(kHtmlCmdFontSize, true, &seven, nullptr)) return false;
    const cHtmlElement block = GetSelectedElement(true).FindAncestorNotIn(cHtmlElement::kInlineTags);
    if (!block.IsValid()) return false;
    char size[24];
    std::snprintf(size, sizeof size, "%upx", pixels);
    ReplaceFontSizes(block, size);
    return true;
}

void CHtmlEditor::cHtmlDocument::ReplaceFontSizes(const cHtmlElement& element, const std::string& size)
{
    cHtmlElement e = element;
    if (e.GetTagName() == "FONT" && !e.GetAttribute("size").empty()) {
        e.RemoveAttribute("size");
        e.GetStyle().Set(kStyleFontSize, size);
    }
    HtmlCollection children;
    const int count = e.GetChildCount(children);
    for (int i = 0; i < count; ++i) {
        const cHtmlElement child = e.GetChild(children, i);
        if (child.IsValid()) ReplaceFontSizes(child, size);
    }
}
