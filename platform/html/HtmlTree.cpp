// libxml2's HTML parser in recovery mode on UTF-8 input, its tree copied into plain records so
// no libxml2 type reaches the callers; in a library of its own (libplat_html.so), loaded by the
// parser's calls with the first parse.
#include "platform/system/HtmlTree.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <mutex>

namespace plat {

namespace {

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

std::vector<HtmlParsedNode> parsePage(const std::string& utf8)
{
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    std::vector<HtmlParsedNode> nodes;
    std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(utf8.data(), int(utf8.size()), nullptr, "UTF-8", kParseOptions));
    if (doc) copyChildren(reinterpret_cast<xmlNode*>(doc.get()), nodes);
    return nodes;
}

bool isParserTag(const std::string& lower) { return htmlTagLookup(reinterpret_cast<const xmlChar*>(lower.c_str())) != nullptr; }

bool isParserVoidTag(const std::string& lower)
{
    const htmlElemDesc* desc = htmlTagLookup(reinterpret_cast<const xmlChar*>(lower.c_str()));
    return desc && desc->empty;
}

constexpr detail::HtmlTreeEntry kEntry{detail::kHtmlTreeVersion, &parsePage, &isParserTag, &isParserVoidTag};

} // namespace

} // namespace plat

extern "C" __attribute__((visibility("default"))) const plat::detail::HtmlTreeEntry* orvexHtmlTree()
{
    return &plat::kEntry;
}
