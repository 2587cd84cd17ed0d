// Cleaning brings a page into the small set of HTML the editor supports and that is safe to
// publish: unsupported elements go, others are unwrapped, script hooks and foreign addresses are
// stripped, headings become bold FONT paragraphs, paragraphs and tables get the house look.
#include "info/htmledit/HtmlDocument.h"

#include "info/htmledit/HtmlText.h"
#include "platform/base/Text.h"
#include "platform/controls/MessageBox.h"

#include <cctype>
#include <cstdio>

namespace htmlcleanup_detail {

constexpr const char* kRemoveTags = "<COLGROUP><SCRIPT><NOSCRIPT><FRAMESET><IFRAME><LAYER><SELECT><OBJECT><APPLET><CAPTION><MAP>";
constexpr const char* kDropWhenEmptyTags = "<A><SPAN><FONT><EM><I><STRONG><B><U><NOBR><THEAD><TFOOT><TR><TITLE>";
constexpr const char* kKeepTags = "<HTML><BODY><HEAD><DIV><BR><TABLE><TBODY><TR><TD><OL><UL><LI><HR><IMG><WBR><P>";
constexpr const char* kHeadingTags = "<H1><H2><H3><H4><H5><H6>";
constexpr const char* kKeepStyleTags = "<FONT><TABLE><IMG><P>";
// Removed from every element the walk keeps, in this order ("Style" not from the keep-style tags).
constexpr const char* kStrippedAttributes[] = {"Style", "className", "onMousedown", "onMouseover", "onMouseout",
                                               "onClick", "onLoad"};
// Attributes holding an address; only these schemes may stay in a published page.
constexpr const char* kAddressAttributes[] = {"href", "src", "background"};
constexpr const char* kAllowedSchemes[] = {"http", "https", "mailto"};

constexpr const char* kRemovedText = "The following tags have been removed as the Editor does not support them:\n";
constexpr const char* kRemovedCaption = "Unsupported Tags";
constexpr const char* kCollapse = "border-collapse: collapse";

int HeadingFontSize(const std::string& t)
{
    static const char* const headings[] = {"<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>"};
    for (int i = 0; i < 6; ++i)
        if (t == headings[i]) return 6 - i;
    return 2;
}

// The address's scheme in lower case ("javascript"), empty for a relative address. Blanks and
// control characters are ignored, as browsers ignore them inside a scheme.
std::string SchemeOf(const std::string& address)
{
    std::string scheme;
    for (char c : address) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ') continue;
        if (c == ':') return scheme;
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += char(std::tolower(u));
    }
    return {};
}

bool IsAllowedAddress(const std::string& address)
{
    const std::string scheme = SchemeOf(address);
    if (scheme.empty()) return true;
    for (const char* allowed : kAllowedSchemes)
        if (scheme == allowed) return true;
    return false;
}

// A declaration that can run script or fetch from elsewhere when the page is shown.
bool IsActiveDeclaration(const std::string& declaration)
{
    std::string squeezed;
    for (char c : plat::toLowerAscii(declaration))
        if (static_cast<unsigned char>(c) > ' ') squeezed += c;
    for (std::size_t at = squeezed.find("/*"); at != std::string::npos; at = squeezed.find("/*", at)) {
        const std::size_t end = squeezed.find("*/", at + 2);
        squeezed.erase(at, end == std::string::npos ? std::string::npos : end + 2 - at);
    }
    // A CSS escape can spell either word, and the editor never writes one.
    return squeezed.find('\\') != std::string::npos || squeezed.find("expression(") != std::string::npos ||
           squeezed.find("url(") != std::string::npos;
}

void StripActiveStyle(CHtmlEditor::cHtmlElement& element)
{
    const std::string style = element.GetAttribute("style");
    if (style.empty()) return;
    std::string kept;
    bool dropped = false;
    std::size_t from = 0;
    while (from <= style.size()) {
        std::size_t to = style.find(';', from);
        if (to == std::string::npos) to = style.size();
        const std::string item = style.substr(from, to - from);
        if (IsActiveDeclaration(item))
            dropped = true;
        else if (!std::string(plat::trimWhite(item)).empty())
            kept += (kept.empty() ? "" : "; ") + std::string(plat::trimWhite(item));
        from = to + 1;
    }
    if (!dropped) return;
    if (kept.empty())
        element.RemoveAttribute("style");
    else
        element.SetAttribute("style", kept);
}

void StripAttributes(CHtmlEditor::cHtmlElement& element)
{
    const bool keepStyle = HtmlTagInList(kKeepStyleTags, element.GetTagName());
    for (const char* name : kStrippedAttributes)
        if (keepStyle && std::string(name) == "Style")
            continue;
        else
            element.RemoveAttribute(name);
    // Every other event hook, and addresses of other schemes (javascript:, vbscript:, data:).
    for (const std::string& name : element.GetNode()->AttributeNames()) {
        if (name.size() >= 2 && plat::equalsNoCase(name.substr(0, 2), "on")) element.RemoveAttribute(name);
    }
    for (const char* name : kAddressAttributes) {
        const HtmlVariant value = element.GetNode()->GetAttribute(name);
        if (value.type != HtmlVariant::Type::Empty && !IsAllowedAddress(VariantToText(value)))
            element.RemoveAttribute(name);
    }
    if (keepStyle) StripActiveStyle(element);
}

} // namespace htmlcleanup_detail

void CHtmlEditor::cHtmlDocument::CleanUp()
{
    GetBodyElement(true);
    std::string report;
    ApplyTagPolicy(GetHtmlElement(), report);
    if (m_pEditor) m_pEditor->NotifyHost(CHtmlEditor::kNotifyApplyDefaults, false);
    if (!report.empty())
        plat::messageBox(MessageOwner(), htmlcleanup_detail::kRemovedText + report, htmlcleanup_detail::kRemovedCaption, plat::MB_OK | plat::MB_ICONWARNING);
}

void CHtmlEditor::cHtmlDocument::ApplyTagPolicy(const cHtmlElement& element, std::string& report)
{
    cHtmlElement e = element;
    const std::string tag = e.GetTagName();
    if (!e.IsValid() || tag.empty()) return;
    const std::string t = "<" + tag + ">";
    if (HtmlTagInList(htmlcleanup_detail::kRemoveTags, tag)) {
        e.Remove();
    } else if (t == "<STYLE>") {
        e.Remove();
        return;
    } else if (t == "<META>") {
        if (plat::toUpperAscii(e.GetOuterHtml()).find("REFRESH", 1) != std::string::npos) e.Remove();
        return;
    } else if (t == "<TH>") {
        cHtmlElement row = e.GetParent();
        if (row.GetTagName() == "TR") row.Remove();
    } else {
        htmlcleanup_detail::StripAttributes(e);
        HtmlCollection children;
        const int count = e.GetChildCount(children);
        for (int i = count - 1; i >= 0; --i) ApplyTagPolicy(e.GetChild(children, i), report);
        if (HtmlTagInList(htmlcleanup_detail::kHeadingTags, tag)) {
            ConvertHeading(t, e);
            return;
        }
        if (t == "<P>") {
            NormaliseParagraph(e);
            return;
        }
        if (t == "<TABLE>") {
            NormaliseTable(e);
            return;
        }
        if (HtmlTagInList(htmlcleanup_detail::kDropWhenEmptyTags, tag)) {
            if (e.IsContentEmpty()) e.Remove();
            return;
        }
        if (HtmlTagInList(htmlcleanup_detail::kKeepTags, tag)) return;
        e.Unwrap();
    }
    // A stray end tag's pseudo-element ("/FOO") goes unreported.
    if (report.find(t) == std::string::npos && tag[0] != '/') report += " " + t;
}

bool CHtmlEditor::cHtmlDocument::ConvertHeading(const std::string& tag, const cHtmlElement& element)
{
    cHtmlElement e = element;
    char head[64];
    std::snprintf(head, sizeof head, "<P><FONT size=%d><B>", htmlcleanup_detail::HeadingFontSize(tag));
    const std::string html = head + e.GetInnerHtml() + "</B></FONT></P>";
    if (!e.InsertAdjacentHtml(html, false, false)) return false;
    return e.Remove();
}

bool CHtmlEditor::cHtmlDocument::NormaliseParagraph(const cHtmlElement& element)
{
    cHtmlParagraph p(element.FindAncestorByTag("P").GetNode());
    cHtmlStyle style = p.GetStyle();
    // The house look fills what the paragraph leaves open: cleaning runs at every switch to the
    // source and back, and must not take the user's own alignment or spacing away.
    const std::pair<int, const char*> look[] = {
        {kStyleMarginTop, "1"},   {kStyleMarginBottom, "1"}, {kStyleMarginLeft, "1"},    {kStyleMarginRight, "1"},
        {kStyleTextIndent, "20"}, {kStyleLineHeight, "1"},   {kStyleLetterSpacing, "0"},
    };
    for (const auto& [property, value] : look)
        if (style.Get(property).empty())
            style.Set(property, value);
    if (p.GetAlign() < 0)
        p.SetAlign(1);
    return true;
}

bool CHtmlEditor::cHtmlDocument::NormaliseTable(const cHtmlElement& element)
{
    cHtmlTable table(element.FindAncestorByTag("TABLE").GetNode());
    table.SetRules(cHtmlTable::kRulesAll);
    table.SetBgColor("#FFFFFF");
    table.SetBorderColor("#000000");
    table.SetCellSpacing("1");
    table.SetCellPadding("1");
    table.SetBorder("1");

    cHtmlElement e = element;
    const std::string outer = e.GetOuterHtml();
    TextSearch tagSearch;
    tagSearch.m_strStart = "<TABLE";
    tagSearch.m_strEnd = ">";
    tagSearch.m_nFlags = TextSearch::kModeInnermost | TextSearch::kNoCase;
    std::string attributes;
    if (!FindMarkedText(outer, tagSearch, attributes, true)) return false;
    const std::size_t a = std::size_t(tagSearch.m_nFoundStart);

    const std::string lower = plat::toLowerAscii(attributes);
    TextSearch quoteSearch;
    quoteSearch.m_strStart = "\"";
    quoteSearch.m_strEnd = "\"";
    quoteSearch.m_nFlags = TextSearch::kModeInnermost;
    std::string value;
    std::string rewritten;
    if (FindMarkedText(lower, quoteSearch, value, true)) {
        const std::size_t s = std::size_t(quoteSearch.m_nFoundStart);
        const std::size_t eq = std::size_t(quoteSearch.m_nFoundEnd);
        std::string newValue;
        const std::size_t m = value.find("border-collapse");
        if (m == std::string::npos) {
            newValue = value + "; " + htmlcleanup_detail::kCollapse;
        } else {
            const std::size_t n = value.find(';', m);
            // The rest from behind that ";": the collapse brings its own.
            newValue = n == std::string::npos ? value.substr(0, m) + htmlcleanup_detail::kCollapse
                                              : value.substr(0, m) + (m > 0 ? " " : "") + htmlcleanup_detail::kCollapse + ";" +
                                                    value.substr(n + 1);
        }
        rewritten = outer.substr(0, a + s) + newValue + outer.substr(a + eq);
    } else {
        rewritten = outer.substr(0, a) + " style=\"" + htmlcleanup_detail::kCollapse + "\"" + outer.substr(a);
    }
    return e.SetOuterHtml(rewritten);
}
