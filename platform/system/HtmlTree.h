// Between the HTML parser's calls and libxml2's parser, which lives in a library of its own
// (libplat_html.so beside this one) loaded with the first parse: only the HTML editor parses
// pages, and a start has no use for libxml2.
#pragma once

#include "platform/system/HtmlParser.h"

#include <string>
#include <vector>

namespace plat::detail {

// The HTML library's one export, "orvexHtmlTree".
struct HtmlTreeEntry {
    int version;
    // The top-level nodes of valid UTF-8 text parsed as a page (empty when the parser gave no
    // tree at all).
    std::vector<HtmlParsedNode> (*parsePage)(const std::string& utf8);
    // Whether a tag in lower case is in the parser's table of HTML tags; whether that table
    // writes it without an end tag.
    bool (*isParserTag)(const std::string& lower);
    bool (*isParserVoidTag)(const std::string& lower);
};
inline constexpr int kHtmlTreeVersion = 1;
using HtmlTreeEntryFn = const HtmlTreeEntry*();

}  // namespace plat::detail
