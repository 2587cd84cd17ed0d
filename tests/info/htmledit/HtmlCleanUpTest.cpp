// Cleaning: what goes, what is unwrapped, what is reported, the house look of paragraphs and
// tables, and the script hooks and foreign addresses a published page must not keep.
#include "HtmlEditTestSupport.h"

#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using htmledittest::Boxes;
using htmledittest::Page;

const std::string kRemovedText = "The following tags have been removed as the Editor does not support them:\n";

TEST(HtmlCleanUpTest, UnsupportedElementsGoAndAreReportedOnce)
{
    Page page("<html><head><link rel=stylesheet href=a.css><meta name=keywords content=x><style>p{}</style></head>"
              "<body><iframe src=http://x/></iframe><script>a()</script><script>b()</script><p>kept</p></body></html>");
    Boxes boxes;
    page.doc.CleanUp();
    EXPECT_EQ(page.First("SCRIPT").IsValid(), false);
    EXPECT_EQ(page.First("IFRAME").IsValid(), false);
    EXPECT_EQ(page.First("STYLE").IsValid(), false);
    EXPECT_EQ(page.First("LINK").IsValid(), false);
    EXPECT_TRUE(page.First("META").IsValid());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Children are walked from the last: the body's first, then the head's.
    EXPECT_EQ(boxes.shown[0].text, kRemovedText + " <SCRIPT> <IFRAME> <LINK>");
    EXPECT_EQ(boxes.shown[0].caption, "Unsupported Tags");
    EXPECT_EQ(boxes.shown[0].type & 0xF0u, unsigned(plat::MB_ICONWARNING));
}

TEST(HtmlCleanUpTest, QuietRemovalsShowNoMessage)
{
    Page page("<html><head><meta http-equiv=refresh content=5><style>b{}</style></head>"
              "<body><p>a<b></b><span> </span><b class=c onclick=x()>bold</b></p></body></html>");
    Boxes boxes;
    page.doc.CleanUp();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(page.First("META").IsValid());
    EXPECT_FALSE(page.First("SPAN").IsValid());
    EXPECT_EQ(page.First("B").GetOuterHtml(), "<B>bold</B>");
    EXPECT_FALSE(page.Nth("B", 1).IsValid());
}

TEST(HtmlCleanUpTest, HeadingsBecomeBoldFontParagraphs)
{
    struct Case {
        const char* tag;
        int size;
    } cases[] = {{"h1", 6}, {"h2", 5}, {"h3", 4}, {"h4", 3}, {"h5", 2}, {"h6", 1}};
    for (const Case& c : cases) {
        Page page(std::string("<body><") + c.tag + ">word</" + c.tag + "></body>");
        page.doc.CleanUp();
        EXPECT_EQ(page.Body(), "<P><FONT size=" + std::to_string(c.size) + "><B>word</B></FONT></P>") << c.tag;
    }
}

TEST(HtmlCleanUpTest, StylesAndTheLookOfParagraphsAndTables)
{
    Page page("<body><table><tr><td style=\"color: red\">c<img style=\"width: 10px\" src=a.png></td></tr></table>"
              "<table style=\"WIDTH: 100PX\"><tr><th>h</th></tr><tr><td>d</td></tr></table>"
              "<p style=\"color: blue\" align=right>p</p><div style=\"color: red\">u<p>q</p></div></body>");
    Boxes boxes;
    page.doc.CleanUp();
    const auto td = page.First("TD");
    EXPECT_EQ(td.GetAttribute("style"), "");
    EXPECT_EQ(page.First("IMG").GetAttribute("style"), "width: 10px");
    EXPECT_EQ(page.First("DIV").GetAttribute("style"), "");
    // A table without quoted value in its start tag gets the style right behind "<TABLE".
    EXPECT_EQ(page.Nth("TABLE", 0).GetOuterHtml().rfind("<TABLE style=\"border-collapse: collapse\" rules=all", 0), 0u)
        << page.Nth("TABLE", 0).GetOuterHtml();
    EXPECT_EQ(page.Nth("TABLE", 0).GetAttribute("bgcolor"), "#FFFFFF");
    EXPECT_EQ(page.Nth("TABLE", 0).GetAttribute("bordercolor"), "#000000");
    EXPECT_EQ(page.Nth("TABLE", 0).GetAttribute("border"), "1");
    // A quoted style value ends lower-cased with the collapse.
    EXPECT_EQ(page.Nth("TABLE", 1).GetAttribute("style"), "width: 100px; border-collapse: collapse");
    // A TH takes its row with it.
    EXPECT_FALSE(page.First("TH").IsValid());
    EXPECT_EQ(CHtmlEditor::cHtmlTable(page.Nth("TABLE", 1).GetNode()).GetRowCount(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, kRemovedText + " <TH>");

    for (std::size_t i = 0; i < 2; ++i) {
        const auto p = page.Nth("P", i);
        const CHtmlEditor::cHtmlStyle style = p.GetStyle();
        EXPECT_EQ(style.Get(kStyleTextIndent), "20") << i;
        EXPECT_EQ(style.Get(kStyleMarginTop), "1") << i;
        EXPECT_EQ(style.Get(kStyleLetterSpacing), "0") << i;
    }
    // The paragraph's own alignment stays; one without takes the house's left.
    EXPECT_EQ(CHtmlEditor::cHtmlParagraph(page.Nth("P", 0).GetNode()).GetAlign(), 2) << "right";
    EXPECT_EQ(CHtmlEditor::cHtmlParagraph(page.Nth("P", 1).GetNode()).GetAlign(), 1);
    EXPECT_EQ(page.First("P").GetStyle().Get(kStyleColor), "blue");
}

TEST(HtmlCleanUpTest, AnExistingCollapseIsRewritten)
{
    struct Case {
        const char* style;
        const char* expected;
    } cases[] = {
        {"border-collapse: separate", "border-collapse: collapse"},
        {"width: 1px; border-collapse: separate; color: red", "width: 1px;  border-collapse: collapse; color: red"},
        {"border-collapse: separate;", "border-collapse: collapse;"},
    };
    for (const Case& c : cases) {
        Page page(std::string("<body><table style=\"") + c.style + "\"><tr><td>x</td></tr></table></body>");
        page.doc.CleanUp();
        EXPECT_EQ(page.First("TABLE").GetAttribute("style"), c.expected) << c.style;
    }
}

// Cleaning again (every switch to the source and back) keeps what the user gave a paragraph.
TEST(HtmlCleanUpTest, AParagraphKeepsItsOwnLookOverRepeatedCleaning)
{
    Page page("<body><p align=center>a</p></body>");
    page.doc.CleanUp();
    CHtmlEditor::cHtmlStyle style = page.First("P").GetStyle();
    style.Set(kStyleTextIndent, "40");
    page.doc.CleanUp();
    const auto p = page.First("P");
    EXPECT_EQ(p.GetStyle().Get(kStyleTextIndent), "40");
    EXPECT_EQ(p.GetStyle().Get(kStyleLineHeight), "1");
    EXPECT_EQ(CHtmlEditor::cHtmlParagraph(p.GetNode()).GetAlign(), 3) << "centre";
}

TEST(HtmlCleanUpTest, ScriptHooksAndForeignAddressesGo)
{
    Page page("<body><p onfocus=x()><img src=\"javascript:alert(1)\" onerror=\"alert(2)\" style=\"width: 2px\">"
              "<a href=\"java\tscript:alert(3)\" onMouseOver=y()>link</a><a href=\"https://ok.example/\">ok</a>"
              "<a href=\"mailto:a@b.example\">mail</a><a href=\"page2.htm\">rel</a><a href=\" JavaScript:z()\">js</a>"
              "<img src=\"data:image/png;base64,AAAA\" style=\"width: expression(alert(4)); height: 3px\">"
              "<font style=\"background: url(http://x/t.gif)\" color=red>f</font></p>"
              "<table background=\"vbscript:x\"><tr><td>t</td></tr></table></body>");
    page.doc.CleanUp();
    const std::string body = page.Body();
    for (const char* gone : {"onfocus", "onerror", "onmouseover", "javascript", "java\tscript", "data:", "vbscript",
                             "expression", "url("})
        EXPECT_EQ(body.find(gone), std::string::npos) << gone << " in " << body;
    EXPECT_EQ(page.Nth("A", 1).GetAttribute("href"), "https://ok.example/");
    EXPECT_EQ(page.Nth("A", 2).GetAttribute("href"), "mailto:a@b.example");
    EXPECT_EQ(page.Nth("A", 3).GetAttribute("href"), "page2.htm");
    EXPECT_EQ(page.Nth("A", 4).GetAttribute("href"), "");
    EXPECT_EQ(page.Nth("IMG", 0).GetAttribute("style"), "width: 2px");
    EXPECT_EQ(page.Nth("IMG", 1).GetAttribute("style"), "height: 3px");
    EXPECT_EQ(page.First("FONT").GetAttribute("style"), "");
    EXPECT_EQ(page.First("FONT").GetAttribute("color"), "red");
}

TEST(HtmlCleanUpTest, TheToolBarHearsAtOnceThatThePageDefaultsApply)
{
    newstest::EnsureApp();
    struct Host : plat::Window {
        std::vector<plat::WParam> codes;
        plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
        {
            if (msg == CHyperToolBar::kToolBarMessage) codes.push_back(w);
            return plat::Window::onMessage(msg, w, l);
        }
    } host;
    ASSERT_TRUE(host.createPopup(0, plat::Rect{0, 0, 10, 10}));
    CHtmlEditor editor;
    editor.SetNotifyWindow(&host);
    CHtmlEditor::cHtmlDocument doc(&editor);
    doc.Attach(std::make_shared<HtmlMemoryDom>());
    doc.CleanUp(); // sent: handled before CleanUp returns
    EXPECT_EQ(host.codes, (std::vector<plat::WParam>{CHtmlEditor::kNotifyApplyDefaults}));
}

TEST(HtmlCleanUpTest, ABlankPageGetsAParagraph)
{
    Page page("<html><body></body></html>");
    page.doc.CleanUp();
    EXPECT_EQ(page.Body(), "<P style=\"margin-top: 1; margin-bottom: 1; margin-left: 1; margin-right: 1; "
                           "text-indent: 20; line-height: 1; letter-spacing: 0\" align=left></P>");
}

} // namespace
