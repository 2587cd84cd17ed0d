// Font sizes in pixels: CSS lengths, the size at the caret from FONT elements and the BODY rule,
// and setting a pixel size on the selection.
#include "HtmlEditTestSupport.h"

#include <gtest/gtest.h>

namespace {

using htmledittest::Page;

TEST(HtmlFontSizeTest, CssLengthsInPixels)
{
    struct Case {
        const char* text;
        unsigned pixels;
    } cases[] = {{"12pt", 16}, {"10mm", 38}, {"1cm", 38}, {"1pc", 16}, {"1in", 96}, {"15px", 15}, {"0.5in", 0},
                 {"", 0},      {"  20", 20}, {"1.5in", 96}, {"px", 0},  {"-3px", 0}, {"+7pt", 9},
                 {"99999999999999in", 2147483647u}};
    for (const Case& c : cases) EXPECT_EQ(ToPixels(c.text), c.pixels) << '"' << c.text << '"';
}

TEST(HtmlFontSizeTest, TheSizeAtTheCaret)
{
    Page page("<html><head></head><body><p>plain</p><font size=2>two</font>"
              "<font size=5><b><font color=red>inner</font></b></font>"
              "<font size=9 style=\"font-size: 30px\">styled</font><font size=0>zero</font></body></html>");
    struct Case {
        const char* text;
        int pixels;
    } cases[] = {{"plain", 16}, {"two", 14}, {"inner", 24}, {"styled", 30}, {"zero", 16}};
    for (const Case& c : cases) {
        ASSERT_TRUE(page.dom->PlaceCaret(c.text, 1)) << c.text;
        EXPECT_EQ(page.doc.GetFontSizeAtSelection(), c.pixels) << c.text;
    }
}

TEST(HtmlFontSizeTest, TheBodySizeComesFromTheBodyRule)
{
    struct Case {
        const char* rule;
        int pixels;
    } cases[] = {{"", 16}, {"BODY { font-size: 16 }", 16}, {"body { font-size: 2px }", 16}, {"BODY{font-size:10pt}", 13}};
    for (const Case& c : cases) {
        Page page(std::string("<html><head><style>") + c.rule + "</style></head><body><p>plain</p></body></html>");
        ASSERT_TRUE(page.dom->PlaceCaret("plain"));
        EXPECT_EQ(page.doc.GetFontSizeAtSelection(), c.pixels) << c.rule;
    }
    // A changed body rule is read again.
    Page page("<html><head></head><body><p>plain</p></body></html>");
    EXPECT_EQ(page.doc.GetBodyFontSize(), 16);
    ASSERT_TRUE(page.doc.SetStyleSheetRule("BODY", kStyleFontSize, "18px"));
    EXPECT_EQ(page.doc.GetBodyFontSize(), 18);
}

TEST(HtmlFontSizeTest, SettingAPixelSizeLeavesNoSizeAttribute)
{
    Page page("<body><p>ab<font size=2>cd</font>e<b>f</b></p></body>");
    ASSERT_TRUE(page.dom->SelectBetween("ab", "f"));
    ASSERT_TRUE(page.doc.SetFontSizePx(20));
    HtmlCollection fonts;
    ASSERT_GE(page.doc.GetElementsByTagName("FONT", fonts), 3);
    for (const HtmlNodeRef& f : fonts) {
        CHtmlEditor::cHtmlElement font(f);
        EXPECT_EQ(font.GetAttribute("size"), "") << font.GetOuterHtml();
        EXPECT_EQ(font.GetStyle().Get(kStyleFontSize), "20px") << font.GetOuterHtml();
    }
    EXPECT_EQ(page.First("P").GetInnerText(), "abcdef");
    ASSERT_TRUE(page.dom->PlaceCaret("cd", 1));
    EXPECT_EQ(page.doc.GetFontSizeAtSelection(), 20);

    // A refused command changes nothing.
    Page refused("<body><p>xy</p></body>");
    refused.dom->SetRefuseCommands(true);
    ASSERT_TRUE(refused.dom->SelectText("xy"));
    EXPECT_FALSE(refused.doc.SetFontSizePx(20));
    EXPECT_EQ(refused.Body(), "<P>xy</P>");
}

} // namespace
