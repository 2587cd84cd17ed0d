// The tolerant HTML parser: malformed pages and fragments, references, and the tag tables.
#include "platform/system/HtmlParser.h"

#include <gtest/gtest.h>

namespace {

using plat::HtmlParsedNode;

const HtmlParsedNode* child(const std::vector<HtmlParsedNode>& nodes, const std::string& name)
{
    for (const HtmlParsedNode& n : nodes)
        if (n.kind == HtmlParsedNode::Kind::Element && n.name == name) return &n;
    return nullptr;
}

TEST(HtmlParserTest, AMalformedPageGetsItsImpliedElementsAndDecodedText)
{
    // Upper-case tags, an unquoted attribute, an unclosed paragraph, references of both kinds.
    const auto nodes = plat::parseHtmlDocument("<HTML><BODY><P align=Center>a&nbsp;&#x4E2D;&lt;<B>b</BODY>");
    const HtmlParsedNode* html = child(nodes, "html");
    ASSERT_NE(html, nullptr);
    const HtmlParsedNode* body = child(html->children, "body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(child(html->children, "head"), nullptr);
    const HtmlParsedNode* p = child(body->children, "p");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->attributes.size(), 1u);
    EXPECT_EQ(p->attributes[0].first, "align");
    EXPECT_EQ(p->attributes[0].second, "Center");
    ASSERT_GE(p->children.size(), 2u);
    EXPECT_EQ(p->children[0].kind, HtmlParsedNode::Kind::Text);
    EXPECT_EQ(p->children[0].text, "a\u00A0中<");
    const HtmlParsedNode* b = child(p->children, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->children.at(0).text, "b");
}

TEST(HtmlParserTest, BlankOrBrokenInputStillGivesAPage)
{
    for (const char* text : {"", "  \r\n", "<<<>>", "\xFF\xFE<p>x"}) {
        const auto nodes = plat::parseHtmlDocument(text);
        const HtmlParsedNode* html = child(nodes, "html");
        ASSERT_NE(html, nullptr) << text;
    }
    // A head element before the body content makes the head.
    const auto page = plat::parseHtmlDocument("<html><head><style>p{}</style></head><body></body></html>");
    const HtmlParsedNode* head = child(child(page, "html")->children, "head");
    ASSERT_NE(head, nullptr);
    const HtmlParsedNode* style = child(head->children, "style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->children.at(0).text, "p{}");
}

TEST(HtmlParserTest, HostileNestingEndsTheTreeInsteadOfTheProgram)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<div>";
    const auto nodes = plat::parseHtmlDocument("<html><body>" + deep + "x</body></html>");
    const HtmlParsedNode* html = child(nodes, "html");
    ASSERT_NE(html, nullptr);
    int depth = 0;
    for (const HtmlParsedNode* n = html; n && !n->children.empty(); n = &n->children.front()) ++depth;
    EXPECT_LT(depth, 1000); // the parser stops at its own depth limit
    EXPECT_FALSE(plat::parseHtmlFragment(deep).empty());
}

TEST(HtmlParserTest, AFragmentKeepsItsNodesInOrderWhereTheyAreWritten)
{
    const auto nodes = plat::parseHtmlFragment("x<!-- c --><TD>cell</TD><style>b{}</style><br>y");
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(nodes[0].text, "x");
    EXPECT_EQ(nodes[1].kind, HtmlParsedNode::Kind::Comment);
    EXPECT_EQ(nodes[1].text, " c ");
    EXPECT_EQ(nodes[2].name, "td");
    EXPECT_EQ(nodes[3].name, "style");
    EXPECT_EQ(nodes[4].name, "br");
    EXPECT_EQ(nodes[5].text, "y");
    EXPECT_TRUE(plat::parseHtmlFragment("").empty());
}

TEST(HtmlParserTest, TagTables)
{
    EXPECT_TRUE(plat::isKnownHtmlTag("TABLE"));
    EXPECT_TRUE(plat::isKnownHtmlTag("font"));
    EXPECT_TRUE(plat::isKnownHtmlTag("NOBR")); // browsers' own beyond HTML 4
    EXPECT_FALSE(plat::isKnownHtmlTag("widget"));
    EXPECT_FALSE(plat::isKnownHtmlTag(""));
    EXPECT_TRUE(plat::isVoidHtmlTag("BR"));
    EXPECT_TRUE(plat::isVoidHtmlTag("img"));
    EXPECT_TRUE(plat::isVoidHtmlTag("wbr"));
    EXPECT_FALSE(plat::isVoidHtmlTag("P"));
    EXPECT_TRUE(plat::isRawTextHtmlTag("SCRIPT"));
    EXPECT_FALSE(plat::isRawTextHtmlTag("B"));
}

} // namespace
