// Nodes, elements and the rule, image and paragraph kinds; inline and rule styles, style
// sheets; and the in-memory page under them.
#include "HtmlEditTestSupport.h"

#include "info/htmledit/HtmlStyle.h"

#include <gtest/gtest.h>

namespace {

using htmledittest::Page;
using Element = CHtmlEditor::cHtmlElement;

TEST(HtmlElementTest, ThePageWritesHtmlsOwnTagsInUpperCaseAndARemovedNodeReadsInvalid)
{
    Page page("<html><body><p class=x>a&amp;b&nbsp;<widget k=\"1 2\">w</widget><br></p></body></html>");
    EXPECT_EQ(page.Body(), "<P class=x>a&amp;b&nbsp;<widget k=\"1 2\">w</widget><BR></P>");
    Element p = page.First("P");
    ASSERT_TRUE(p.IsValid());
    EXPECT_EQ(p.GetTagName(), "P");
    Element widget = page.First("widget");
    ASSERT_TRUE(widget.IsValid());
    EXPECT_EQ(widget.GetTagName(), "widget");

    // Handles of the removed subtree read invalid; copies share that.
    const Element copy = p;
    ASSERT_TRUE(p.Remove());
    EXPECT_FALSE(p.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_FALSE(widget.IsValid());
    EXPECT_FALSE(p.Remove());
    EXPECT_EQ(p.GetInnerHtml(), "");
    EXPECT_FALSE(p.SetAttribute("a", "b"));

    // Unwrap keeps the children in the element's place.
    Page second("<body><div><b>x</b>y</div></body>");
    Element b = second.First("B");
    ASSERT_TRUE(second.First("DIV").Unwrap());
    EXPECT_EQ(second.Body(), "<B>x</B>y");
    EXPECT_TRUE(b.IsValid());
}

TEST(HtmlElementTest, TextComesBackEscapedAndAttributesAsProgramText)
{
    Page page("<body><p title=\"标题\">中文<br>x</p></body>");
    Element p = page.First("P");
    EXPECT_EQ(p.GetInnerHtml(), "&#x4E2D;&#x6587;<BR>x");
    EXPECT_EQ(p.GetOuterHtml(), "<P title=\"&#x6807;&#x9898;\">&#x4E2D;&#x6587;<BR>x</P>");
    EXPECT_EQ(p.GetInnerText(), "&#x4E2D;&#x6587;\r\nx");
    EXPECT_EQ(p.GetAttribute("TITLE"), "标题");
    EXPECT_EQ(p.GetAttribute("missing"), "");
    EXPECT_FALSE(p.RemoveAttribute("missing"));
    EXPECT_TRUE(p.SetAttribute("className", "c"));
    EXPECT_EQ(p.GetAttribute("class"), "c");
    EXPECT_TRUE(p.RemoveAttribute("CLASSNAME"));
    EXPECT_EQ(p.GetAttribute("class"), "");
}

TEST(HtmlElementTest, ContentSiblingsAndChildren)
{
    Page page("<body><table><tr><td id=a><b>x</b></td>  <!-- c -->  <td id=b>y</td>\r\n</tr></table></body>");
    Element a = page.Nth("TD", 0);
    Element b = page.Nth("TD", 1);
    EXPECT_EQ(a.NextSiblingElement().GetAttribute("id"), "b");
    EXPECT_FALSE(b.NextSiblingElement().IsValid()); // only white space follows
    EXPECT_EQ(b.PreviousSiblingElement().GetAttribute("id"), "a");

    HtmlCollection children;
    Element row = page.First("TR");
    EXPECT_EQ(row.GetChildCount(children), 2);
    EXPECT_EQ(row.GetChild(children, 1).GetAttribute("id"), "b");
    EXPECT_FALSE(row.GetChild(children, 2).IsValid());
    EXPECT_FALSE(row.GetChild(children, -1).IsValid());

    EXPECT_TRUE(b.SetParagraphContent("z"));
    EXPECT_EQ(b.GetInnerHtml(), "<P>z</P>");
    EXPECT_FALSE(b.IsContentEmpty());
    EXPECT_TRUE(b.SetInnerHtml(" \r\n\t"));
    EXPECT_TRUE(b.IsContentEmpty());

    // The four places of adjacent HTML.
    Element bold = page.First("B");
    EXPECT_TRUE(bold.InsertAdjacentHtml("1", true, true));
    EXPECT_TRUE(bold.InsertAdjacentHtml("2", false, true));
    EXPECT_TRUE(bold.InsertAdjacentHtml("<I>0</I>", true, false));
    EXPECT_TRUE(bold.InsertAdjacentHtml("3", false, false));
    EXPECT_EQ(a.GetInnerHtml(), "<I>0</I><B>1x2</B>3");

    Element added = a.AppendNewElement("SPAN");
    ASSERT_TRUE(added.IsValid());
    EXPECT_EQ(added.GetTagName(), "SPAN");
    EXPECT_EQ(added.GetParent().GetAttribute("id"), "a");
    EXPECT_EQ(a.GetInnerHtml(), "<I>0</I><B>1x2</B>3<SPAN></SPAN>");

    // Outer HTML replaces the element; its old handle reads invalid.
    EXPECT_TRUE(bold.SetOuterHtml("<U>u</U>"));
    EXPECT_FALSE(bold.IsValid());
    EXPECT_EQ(a.GetInnerHtml(), "<I>0</I><U>u</U>3<SPAN></SPAN>");
}

TEST(HtmlElementTest, AncestorSearches)
{
    Page page("<body><p><i><b>x</b></i></p><table><tr><td><b>y</b></td></tr></table></body>");
    Element bInP = page.Nth("B", 0);
    Element bInCell = page.Nth("B", 1);
    EXPECT_EQ(bInCell.FindAncestorByTag("TD").GetTagName(), "TD");
    EXPECT_FALSE(bInCell.FindAncestorByTag("td").IsValid());
    EXPECT_EQ(bInP.FindAncestorNotIn(Element::kInlineTags).GetTagName(), "P");
    EXPECT_EQ(bInP.FindAncestorByTag("B").GetNode(), bInP.GetNode());
    EXPECT_FALSE(page.First("HTML").GetParent().IsValid());
    EXPECT_FALSE(page.First("HTML").FindAncestorNotIn("<HTML><BODY><P>").IsValid());
}

TEST(HtmlElementTest, RuleImageAndParagraphKinds)
{
    Page page("<body><hr><hr color=red size=5 width=50% noshade><img src=a.png>"
              "<p align=Center>x</p><p>y</p><p align=middle>z</p><table><tr><td>c</td></tr></table></body>");
    CHtmlEditor::cHtmlHR plain(page.Nth("HR", 0).GetNode());
    CHtmlEditor::cHtmlHR set(page.Nth("HR", 1).GetNode());
    ASSERT_TRUE(plain.IsValid());
    EXPECT_EQ(plain.GetProperty(CHtmlEditor::cHtmlHR::kSize), "2");
    EXPECT_EQ(plain.GetProperty(CHtmlEditor::cHtmlHR::kWidth), "100%");
    EXPECT_EQ(plain.GetProperty(CHtmlEditor::cHtmlHR::kColor), "");
    EXPECT_EQ(plain.GetProperty(7), "");
    EXPECT_TRUE(plain.IsShaded());
    EXPECT_EQ(set.GetProperty(CHtmlEditor::cHtmlHR::kColor), "RED");
    EXPECT_EQ(set.GetProperty(CHtmlEditor::cHtmlHR::kSize), "5");
    EXPECT_FALSE(set.IsShaded());
    set.SetShaded(true);
    EXPECT_TRUE(set.IsShaded());
    plain.SetShaded(false);
    EXPECT_FALSE(plain.IsShaded());
    plain.SetProperty(CHtmlEditor::cHtmlHR::kWidth, "80%");
    EXPECT_EQ(plain.GetProperty(CHtmlEditor::cHtmlHR::kWidth), "80%");

    // A kind built from another tag is empty while its element part is valid.
    const CHtmlEditor::cHtmlParagraph notP(page.First("TD").GetNode());
    EXPECT_FALSE(notP.IsValid());
    EXPECT_TRUE(Element(page.First("TD").GetNode()).IsValid());
    EXPECT_FALSE(CHtmlEditor::cHtmlImg(page.First("P").GetNode()).IsValid());

    CHtmlEditor::cHtmlParagraph center(page.Nth("P", 0).GetNode());
    CHtmlEditor::cHtmlParagraph none(page.Nth("P", 1).GetNode());
    CHtmlEditor::cHtmlParagraph odd(page.Nth("P", 2).GetNode());
    EXPECT_EQ(center.GetAlign(), 3);
    EXPECT_EQ(none.GetAlign(), -1);
    EXPECT_EQ(odd.GetAlign(), -1);
    struct Case {
        int set;
        int read;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 0}};
    for (const Case& c : cases) {
        EXPECT_TRUE(none.SetAlign(c.set));
        EXPECT_EQ(none.GetAlign(), c.read) << c.set;
    }

    page.dom->SetUrl("http://info.example/pages/a.htm");
    CHtmlEditor::cHtmlImg img(page.First("IMG").GetNode());
    EXPECT_EQ(img.GetHref(), "http://info.example/pages/a.png");
    EXPECT_TRUE(img.SetSrc("/p/b.png"));
    EXPECT_EQ(img.GetHref(), "http://info.example/p/b.png");
}

TEST(HtmlStyleTest, InlineStylesByIndex)
{
    Page page("<body><p style=\"margin-top: 3px; FONT-SIZE: 12pt\">x</p></body>");
    CHtmlEditor::cHtmlStyle style = page.First("P").GetStyle();
    ASSERT_TRUE(style.IsValid());
    EXPECT_EQ(style.Get(kStyleMarginTop), "3px");
    EXPECT_EQ(style.Get(kStyleFontSize), "12pt");
    EXPECT_EQ(style.Get(kStyleBorderCollapse), ""); // index 10 is not an inline property here
    EXPECT_FALSE(style.Set(kStyleBorderCollapse, "collapse"));
    EXPECT_FALSE(style.Set(20, "x"));
    EXPECT_TRUE(style.Set(kStyleMarginLeft, "1"));
    EXPECT_TRUE(style.Set(kStyleMarginBottom, "2"));
    EXPECT_TRUE(style.Set(kStyleFontSize, ""));
    EXPECT_EQ(page.First("P").GetAttribute("style"), "margin-top: 3px; margin-left: 1; margin-bottom: 2");
    EXPECT_FALSE(CHtmlEditor::cHtmlStyle().IsValid());
    EXPECT_EQ(CHtmlEditor::cHtmlStyle().Get(kStyleColor), "");
    EXPECT_FALSE(CHtmlEditor::cHtmlStyle().Set(kStyleColor, "red"));
}

TEST(HtmlStyleTest, RuleStylesAndSheets)
{
    Page page("<html><head><style>BODY { font-size: 14px; margin-top: 2px }\r\nTD{color:red}</style></head>"
              "<body><p>x</p></body></html>");
    CHtmlEditor::cHtmlStyleSheet sheet = page.doc.GetStyleSheet();
    ASSERT_TRUE(sheet.IsValid());
    const CHtmlEditor::cHtmlStyle body = sheet.FindRuleStyle("body");
    ASSERT_TRUE(body.IsValid());
    EXPECT_EQ(body.Get(kStyleFontSize), "14px");
    EXPECT_EQ(body.Get(kStyleMarginTop), ""); // a rule's style offers 0-9 only
    EXPECT_FALSE(sheet.FindRuleStyle("P").IsValid());

    EXPECT_EQ(sheet.GetRuleCount(), 2);
    EXPECT_TRUE(sheet.SetRuleProperty("td", kStyleFontFamily, "宋体"));
    EXPECT_EQ(sheet.GetRuleCount(), 2);
    EXPECT_EQ(sheet.FindRuleStyle("TD").Get(kStyleFontFamily), "宋体");
    EXPECT_TRUE(sheet.SetRuleProperty("TABLE", kStyleFontSize, "16"));
    EXPECT_TRUE(sheet.SetRuleProperty("TABLE", kStyleFontSize, "18"));
    EXPECT_EQ(sheet.GetRuleCount(), 3);
    EXPECT_EQ(sheet.FindRuleStyle("table").Get(kStyleFontSize), "18");
    EXPECT_FALSE(sheet.AddRule("P", 42, "x"));

    // The rules live in the page's STYLE element.
    const std::string css = page.First("STYLE").GetNode()->InnerHtml();
    EXPECT_NE(css.find("TABLE { font-size: 18 }"), std::string::npos) << css;
    EXPECT_NE(css.find("TD { color: red; font-family: 宋体 }"), std::string::npos) << css;
}

} // namespace
