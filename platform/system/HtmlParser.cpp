// The parse itself runs in the HTML library beside this one (HtmlTree.h), loaded with the first
// call; here the text is made valid UTF-8 and the tree given the shape a browser would build.
#include "platform/system/HtmlParser.h"
#include "platform/system/HtmlTree.h"
#include "platform/system/Library.h"

#include "platform/base/Text.h"

#include <cstdio>

namespace plat {

namespace htmlparse_detail {

// The HTML library, loaded with the first call and kept to the end; null when it can't be (said
// once on the error output: every parse then gives the empty page).
const detail::HtmlTreeEntry* treeEntry()
{
    static const detail::HtmlTreeEntry* entry = []() -> const detail::HtmlTreeEntry* {
        std::string why;
        auto* fn = loadFunctionBeside<detail::HtmlTreeEntryFn>(reinterpret_cast<const void*>(&treeEntry),
                                                              "libplat_html.so", "orvexHtmlTree", &why);
        const detail::HtmlTreeEntry* found = fn ? fn() : nullptr;
        if (!found || found->version != detail::kHtmlTreeVersion) {
            std::fprintf(stderr, "plat::parseHtml: the HTML library could not be loaded: %s\n",
                         fn ? "it does not fit this program" : why.c_str());
            return nullptr;
        }
        return found;
    }();
    return entry;
}

std::vector<HtmlParsedNode> parse(std::string_view html)
{
    const std::string text = isValidUtf8(html) ? std::string(html) : repairUtf8(html);
    const detail::HtmlTreeEntry* tree = text.empty() ? nullptr : treeEntry();
    return tree ? tree->parsePage(text) : std::vector<HtmlParsedNode>();
}

HtmlParsedNode element(const char* name)
{
    HtmlParsedNode e;
    e.kind = HtmlParsedNode::Kind::Element;
    e.name = name;
    return e;
}

const HtmlParsedNode* findElement(const std::vector<HtmlParsedNode>& nodes, std::string_view name)
{
    for (const HtmlParsedNode& n : nodes)
        if (n.kind == HtmlParsedNode::Kind::Element && n.name == name) return &n;
    return nullptr;
}

} // namespace htmlparse_detail

std::vector<HtmlParsedNode> parseHtmlDocument(std::string_view html)
{
    using namespace htmlparse_detail;
    // A blank text would give no tree at all.
    const std::string_view blank = trimWhite(html);
    std::vector<HtmlParsedNode> nodes = blank.empty() ? std::vector<HtmlParsedNode>() : parse(html);
    if (!findElement(nodes, "html")) {
        HtmlParsedNode root = element("html");
        root.children.push_back(element("body"));
        nodes.push_back(std::move(root));
    }
    return nodes;
}

std::vector<HtmlParsedNode> parseHtmlFragment(std::string_view html)
{
    using namespace htmlparse_detail;
    if (html.empty()) return {};
    // Inside an open body the parser keeps every element where it is written.
    std::string page = "<html><body>";
    page += html;
    page += "</body></html>";
    const std::vector<HtmlParsedNode> nodes = parse(page);
    const HtmlParsedNode* root = findElement(nodes, "html");
    const HtmlParsedNode* body = root ? findElement(root->children, "body") : nullptr;
    return body ? body->children : std::vector<HtmlParsedNode>();
}

namespace htmlparse_detail {

// Tags browsers know beyond the parser's HTML 4 table; the void ones have no end tag.
constexpr const char* kBrowserTags[] = {"nobr", "layer", "ilayer", "marquee", "blink", "xmp", "listing", "plaintext",
                                        "multicol", "noembed", "comment", "ruby", "rt", "rp", "section", "article",
                                        "nav", "header", "footer", "aside", "main", "figure", "figcaption", "mark",
                                        "time", "video", "audio", "canvas", "picture", "template", "details",
                                        "summary", "dialog", "output", "progress", "meter", "datalist", "svg", "math"};
constexpr const char* kBrowserVoidTags[] = {"wbr", "bgsound", "spacer", "keygen", "nextid", "source", "track"};

template <std::size_t N>
bool inTable(const char* const (&table)[N], const std::string& lower)
{
    for (const char* t : table)
        if (lower == t) return true;
    return false;
}

} // namespace htmlparse_detail

bool isKnownHtmlTag(std::string_view tag)
{
    using namespace htmlparse_detail;
    if (tag.empty()) return false;
    const std::string lower = toLowerAscii(tag);
    if (inTable(kBrowserTags, lower) || inTable(kBrowserVoidTags, lower)) return true;
    const detail::HtmlTreeEntry* tree = treeEntry();
    return tree && tree->isParserTag(lower);
}

bool isVoidHtmlTag(std::string_view tag)
{
    using namespace htmlparse_detail;
    if (tag.empty()) return false;
    const std::string lower = toLowerAscii(tag);
    if (inTable(kBrowserVoidTags, lower)) return true;
    const detail::HtmlTreeEntry* tree = treeEntry();
    return tree && tree->isParserVoidTag(lower);
}

bool isRawTextHtmlTag(std::string_view tag) { return equalsNoCase(tag, "script") || equalsNoCase(tag, "style"); }

} // namespace plat
