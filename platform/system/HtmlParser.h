// A tolerant HTML parser (libxml2's HTML parser underneath): malformed pages and fragments give
// the tree a browser would build for them, as plain records.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

struct HtmlParsedNode {
    enum class Kind { Element, Text, Comment };
    Kind kind = Kind::Text;
    // An element's tag as the parser reports it (HTML's own tags in lower case).
    std::string name;
    // An element's attributes in their order, names as written, values with references decoded.
    std::vector<std::pair<std::string, std::string>> attributes;
    // The text of a text or comment node (UTF-8, character references decoded).
    std::string text;
    std::vector<HtmlParsedNode> children;
};

// A whole page: its top-level nodes (one "html" element, with comments around it when there
// are). An empty or blank text still gives "html" with an empty "body". Text that is not valid
// UTF-8 is repaired first.
std::vector<HtmlParsedNode> parseHtmlDocument(std::string_view html);

// A fragment as it would stand inside a page's body: the nodes it holds, in order (head
// elements such as STYLE or META stay where they are written).
std::vector<HtmlParsedNode> parseHtmlFragment(std::string_view html);

// Whether a tag (any case) is one of HTML's own; whether it is written without an end tag (BR,
// IMG, ...); whether its content is raw text that is never escaped (SCRIPT, STYLE).
bool isKnownHtmlTag(std::string_view tag);
bool isVoidHtmlTag(std::string_view tag);
bool isRawTextHtmlTag(std::string_view tag);

} // namespace plat
