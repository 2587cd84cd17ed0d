// The document: the page as text, design mode, the body, the selection and its commands, the
// style sheet and picture addresses.
#include "HtmlEditTestSupport.h"

#include <gtest/gtest.h>

namespace {

using htmledittest::Page;
using Element = CHtmlEditor::cHtmlElement;

TEST(HtmlDocumentTest, ChineseTextRoundTripsAndThePageSeesOnlyAscii)
{
    struct Recorder : HtmlMemoryDom {
        std::string loaded;
        bool Load(const std::string& bytes) override
        {
            loaded = bytes;
            return HtmlMemoryDom::Load(bytes);
        }
    };
    auto dom = std::make_shared<Recorder>();
    CHtmlEditor editor;
    CHtmlEditor::cHtmlDocument doc(&editor);
    EXPECT_FALSE(doc.IsValid());
    EXPECT_FALSE(doc.SetHtml("<P>x</P>"));
    doc.Attach(dom);
    ASSERT_TRUE(doc.IsValid());

    ASSERT_TRUE(doc.SetHtml("<HTML><BODY><P>中文 😀 ünï</P></BODY></HTML>"));
    EXPECT_EQ(dom->loaded, "<HTML><BODY><P>&#x4E2D;&#x6587; &#xD83D;&#xDE00; &#x00FC;n&#x00EF;</P></BODY></HTML>");
    EXPECT_EQ(doc.GetHtml(), "<HTML><BODY><P>中文 😀 ünï</P></BODY></HTML>");
    EXPECT_TRUE(editor.IsCleanAfterLoad()); // the load starts the editor's ready timer

    // Only the HTML element counts: a comment before it is not part of the page's text.
    ASSERT_TRUE(doc.SetHtml("<!-- note --><html><head><title>t</title></head><body>b</body></html>"));
    EXPECT_EQ(doc.GetHtml(), "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>b</BODY></HTML>");
}

TEST(HtmlDocumentTest, DesignModeAndElements)
{
    Page page("<html><head></head><body><p>a</p><p>b</p></body></html>");
    EXPECT_FALSE(page.doc.IsDesignMode());
    EXPECT_TRUE(page.doc.SetDesignMode(true));
    EXPECT_TRUE(page.doc.IsDesignMode());
    EXPECT_TRUE(page.doc.SetDesignMode(false));
    EXPECT_FALSE(page.doc.IsDesignMode());

    HtmlCollection ps;
    EXPECT_EQ(page.doc.GetElementsByTagName("p", ps), 2);
    EXPECT_EQ(page.doc.GetHtmlElement().GetTagName(), "HTML");
    EXPECT_EQ(page.doc.GetHeadElement().GetTagName(), "HEAD");
    EXPECT_EQ(page.doc.GetUrl(), "about:blank");
}

TEST(HtmlDocumentTest, TheBodyIsMadeAndABlankBodyHoldsOneParagraph)
{
    Page blank("<html><body> \r\n\t</body></html>");
    Element body = blank.doc.GetBodyElement(false);
    ASSERT_TRUE(body.IsValid());
    EXPECT_EQ(body.GetInnerHtml(), "<P></P>");

    // A page without body: none without create, a new one with it.
    Page page;
    page.First("BODY").Remove();
    EXPECT_FALSE(page.doc.GetBodyElement(false).IsValid());
    Element made = page.doc.GetBodyElement(true);
    ASSERT_TRUE(made.IsValid());
    EXPECT_EQ(page.doc.GetHtml(), "<HTML><BODY><P></P></BODY></HTML>");
}

TEST(HtmlDocumentTest, TheSelectedElement)
{
    Page page("<body><p>one <b>two</b></p><img src=a.png></body>");
    EXPECT_FALSE(page.doc.GetSelectedElement(true).IsValid()); // no selection
    ASSERT_TRUE(page.dom->PlaceCaret("two", 1));
    EXPECT_FALSE(page.doc.GetSelectedElement(false).IsValid());
    EXPECT_EQ(page.doc.GetSelectedElement(true).GetTagName(), "B");
    ASSERT_TRUE(page.dom->SelectBetween("one", "two"));
    EXPECT_EQ(page.doc.GetSelectedElement(false).GetTagName(), "P");
    ASSERT_TRUE(page.dom->SelectControl(page.First("IMG").GetNode()));
    EXPECT_EQ(page.doc.GetSelectedElement(false).GetTagName(), "IMG");
}

TEST(HtmlDocumentTest, InsertAndWrap)
{
    Page page("<body><p>ab</p><p><img src=a.png>z</p></body>");
    EXPECT_FALSE(page.doc.InsertHtml("<B>x</B>")); // no selection
    ASSERT_TRUE(page.dom->PlaceCaret("ab", 1));
    ASSERT_TRUE(page.doc.InsertHtml("<B>x</B>"));
    EXPECT_EQ(page.Body(), "<P>a<B>x</B>b</P><P><IMG src=a.png>z</P>");
    // The caret stays behind what was inserted.
    ASSERT_TRUE(page.doc.InsertHtml("&nbsp;"));
    EXPECT_EQ(page.Body(), "<P>a<B>x</B>&nbsp;b</P><P><IMG src=a.png>z</P>");

    // A selected picture is replaced.
    ASSERT_TRUE(page.dom->SelectControl(page.First("IMG").GetNode()));
    ASSERT_TRUE(page.doc.InsertHtml("<HR>"));
    EXPECT_EQ(page.Body(), "<P>a<B>x</B>&nbsp;b</P><P><HR>z</P>");

    // Wrapping pastes prefix, the selection's HTML and suffix over it.
    ASSERT_TRUE(page.dom->SelectText("z"));
    ASSERT_TRUE(page.doc.WrapSelection("<Nobr>", "</Nobr>"));
    EXPECT_EQ(page.Body(), "<P>a<B>x</B>&nbsp;b</P><P><HR><NOBR>z</NOBR></P>");
}

TEST(HtmlDocumentTest, SelectedBlocks)
{
    Page page("<body><p>in p</p><b>bare</b><img src=a.png></body>");
    std::vector<Element> blocks;
    int count = -1;
    EXPECT_EQ(page.doc.GetSelectedBlocks(blocks, count), 0);
    EXPECT_EQ(count, 0);

    ASSERT_TRUE(page.dom->PlaceCaret("in p"));
    EXPECT_EQ(page.doc.GetSelectedBlocks(blocks, count), 1);
    EXPECT_EQ(blocks.back().GetTagName(), "P");
    // A text selection with content adds none; the array grows from call to call.
    ASSERT_TRUE(page.dom->SelectText("in p"));
    EXPECT_EQ(page.doc.GetSelectedBlocks(blocks, count), 1);
    EXPECT_EQ(count, 1);

    // A selected picture is its own block.
    blocks.clear();
    ASSERT_TRUE(page.dom->SelectControl(page.First("IMG").GetNode()));
    EXPECT_EQ(page.doc.GetSelectedBlocks(blocks, count), 1);
    EXPECT_EQ(blocks.back().GetTagName(), "IMG");

    // A caret in bare body text: the body's content becomes one paragraph, and no block.
    blocks.clear();
    ASSERT_TRUE(page.dom->PlaceCaret("bare"));
    EXPECT_EQ(page.doc.GetSelectedBlocks(blocks, count), 0);
    EXPECT_EQ(page.Body().rfind("<P>", 0), 0u);

    // A caret climbs over B and FONT; a table cell is wrapped and is itself the block.
    Page table("<body><table><tr><td><font><b>cell</b></font></td></tr></table></body>");
    ASSERT_TRUE(table.dom->PlaceCaret("cell"));
    EXPECT_EQ(table.doc.GetSelectedBlocks(blocks, count), 1);
    EXPECT_EQ(blocks.back().GetTagName(), "TD");
    EXPECT_EQ(blocks.back().GetInnerHtml(), "<P><FONT><B>cell</B></FONT></P>");
}

TEST(HtmlDocumentTest, CommandsGoToThePageExceptThePixelSize)
{
    Page page("<body><p>text</p></body>");
    EXPECT_EQ(page.doc.QueryCommandStatus(kHtmlCmdFontSize), kHtmlCmdSupported | kHtmlCmdEnabled);
    EXPECT_EQ(page.doc.QueryCommandStatus(12345), 0u);
    // The pixel size wants an integer.
    ASSERT_TRUE(page.dom->SelectText("text"));
    EXPECT_FALSE(page.doc.ExecCommand(CHtmlEditor::cHtmlDocument::kCmdFontSizePx, HtmlVariant::String("20"), false));
    EXPECT_EQ(page.Body(), "<P>text</P>");
    HtmlVariant value;
    ASSERT_TRUE(page.doc.QueryCommandValue(CHtmlEditor::cHtmlDocument::kCmdFontSizePx, value));
    EXPECT_EQ(value.type, HtmlVariant::Type::Int);
    EXPECT_EQ(value.intValue, 16);
    EXPECT_TRUE(page.doc.ExecCommand(CHtmlEditor::cHtmlDocument::kCmdFontSizePx, HtmlVariant::Int(20), false));
    EXPECT_EQ(page.Body(), "<P><FONT style=\"font-size: 20px\">text</FONT></P>");
    EXPECT_FALSE(page.doc.ExecCommand(12345, HtmlVariant{}, false));
}

TEST(HtmlDocumentTest, TheStyleSheetIsMadeInTheHeadAndTheBodyRuleSet)
{
    Page page("<html><head><link rel=stylesheet href=site.css></head><body></body></html>");
    ASSERT_EQ(page.dom->StyleSheets().size(), 1u); // a linked sheet is not the page's own
    CHtmlEditor::cHtmlStyleSheet sheet = page.doc.GetStyleSheet();
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_EQ(page.First("HEAD").GetInnerHtml(), "<LINK rel=stylesheet href=site.css><STYLE></STYLE>");
    EXPECT_TRUE(page.doc.SetStyleSheetRule("BODY", kStyleFontSize, "16"));
    EXPECT_TRUE(page.doc.SetStyleSheetRule("BODY", kStyleFontFamily, "宋体"));
    EXPECT_EQ(page.doc.GetStyleSheet().FindRuleStyle("body").Get(kStyleFontFamily), "宋体");
    EXPECT_EQ(page.dom->StyleSheets().size(), 2u); // the second call found the new sheet

    Page headless("<body><p>x</p></body>");
    EXPECT_FALSE(headless.doc.GetStyleSheet().IsValid());
    EXPECT_FALSE(headless.doc.SetStyleSheetRule("BODY", kStyleFontSize, "16"));
}

TEST(HtmlDocumentTest, PictureSourcesTakeTheirResolvedAddressExceptOnABlankPage)
{
    Page page("<body><img src=a.png><img src=http://other/b.png></body>");
    page.doc.FixImageSources();
    EXPECT_EQ(page.Nth("IMG", 0).GetAttribute("src"), "a.png");
    page.dom->SetUrl("http://info.example/news/page.htm");
    page.doc.FixImageSources();
    EXPECT_EQ(page.Nth("IMG", 0).GetAttribute("src"), "http://info.example/news/a.png");
    EXPECT_EQ(page.Nth("IMG", 1).GetAttribute("src"), "http://other/b.png");
}

} // namespace
