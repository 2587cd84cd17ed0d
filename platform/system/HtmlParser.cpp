// The parse runs libxml2's HTML parser in recovery mode on UTF-8 input and copies its tree into
// plain records, so no libxml2 type reaches the callers.
#include "platform/system/HtmlParser.h"

#include "platform/base/Text.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <mutex>

namespace plat {

namespace htmlparse_detail {

constexpr int kParseOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                              HTML_PARSE_NODEFDTD | HTML_PARSE_COMPACT;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::string chars(const xmlChar* s) { return s ? std::string(reinterpret_cast<const char*>(s)) : std::string(); }

void copyChildren(const xmlNode* parent, std::vector<HtmlParsedNode>& out);

void copyNode(const xmlNode* node, std::vector<HtmlParsedNode>& out)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        HtmlParsedNode e;
        e.kind = HtmlParsedNode::Kind::Element;
        e.name = chars(node->name);
        for (const xmlAttr* a = node->properties; a; a = a->next) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
            e.attributes.emplace_back(chars(a->name), chars(value));
            xmlFree(value);
        }
        copyChildren(node, e.children);
        out.push_back(std::move(e));
        break;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE: {
        std::string text = chars(node->content);
        // The parser may split one run of text in two; the page holds it as one node.
        if (!out.empty() && out.back().kind == HtmlParsedNode::Kind::Text)
            out.back().text += text;
        else {
            HtmlParsedNode t;
            t.text = std::move(text);
            out.push_back(std::move(t));
        }
        break;
    }
    case XML_COMMENT_NODE: {
        HtmlParsedNode c;
        c.kind = HtmlParsedNode::Kind::Comment;
        c.text = chars(node->content);
        out.push_back(std::move(c));
        break;
    }
    default:
        break; // document type, processing instructions, entity references of unknown names
    }
}

void copyChildren(const xmlNode* parent, std::vector<HtmlParsedNode>& out)
{
    for (const xmlNode* n = parent->children; n; n = n->next)
        copyNode(n, out);
}

std::unique_ptr<xmlDoc, DocFree> parse(std::string_view html)
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    const std::string text = isValidUtf8(html) ? std::string(html) : repairUtf8(html);
    if (text.empty()) return nullptr;
    return std::unique_ptr<xmlDoc, DocFree>(
        htmlReadMemory(text.data(), int(text.size()), nullptr, "UTF-8", kParseOptions));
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
    std::vector<HtmlParsedNode> nodes;
    // A blank text would give no tree at all.
    const std::string_view blank = trimWhite(html);
    if (auto doc = blank.empty() ? nullptr : parse(html)) copyChildren(reinterpret_cast<xmlNode*>(doc.get()), nodes);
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
    std::vector<HtmlParsedNode> nodes;
    if (auto doc = parse(page)) copyChildren(reinterpret_cast<xmlNode*>(doc.get()), nodes);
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
    return htmlTagLookup(reinterpret_cast<const xmlChar*>(lower.c_str())) != nullptr || inTable(kBrowserTags, lower) ||
           inTable(kBrowserVoidTags, lower);
}

bool isVoidHtmlTag(std::string_view tag)
{
    using namespace htmlparse_detail;
    if (tag.empty()) return false;
    const std::string lower = toLowerAscii(tag);
    const htmlElemDesc* desc = htmlTagLookup(reinterpret_cast<const xmlChar*>(lower.c_str()));
    return (desc && desc->empty) || inTable(kBrowserVoidTags, lower);
}

bool isRawTextHtmlTag(std::string_view tag) { return equalsNoCase(tag, "script") || equalsNoCase(tag, "style"); }

} // namespace plat
