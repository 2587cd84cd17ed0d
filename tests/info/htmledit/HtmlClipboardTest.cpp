// The "HTML Format" text byte for byte, and the selection on the clipboard beside its plain text
// and the desktop's HTML entry.
#include "HtmlEditTestSupport.h"

#include "platform/paint/Clipboard.h"

#include <gtest/gtest.h>

namespace {

using htmledittest::Page;

std::string ClipboardHtmlFormat()
{
    std::vector<std::uint8_t> bytes;
    if (!plat::getClipboardData(kHtmlClipboardFormat, bytes)) return "<none>";
    if (bytes.empty() || bytes.back() != 0) return "<no NUL>";
    return std::string(bytes.begin(), bytes.end() - 1);
}

TEST(HtmlClipboardTest, TheHeaderCountsBytesFromVersion)
{
    const std::string text = BuildHtmlClipboardText("<B>x</B>"); // 8 characters
    EXPECT_EQ(text, "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000180\r\n"
                    "StartFragment:00000111\r\nEndFragment:00000144\r\n"
                    "<html><body>\r\n<!--StartFragment -->\r\n<B>x</B>\r\n<!--EndFragment-->\r\n</body>\r\n</html>");
    EXPECT_EQ(text.find("<html>"), 97u);
    EXPECT_EQ(text.find("<!--StartFragment"), 111u);
    EXPECT_EQ(text.find("<!--EndFragment"), 144u);
    // A fragment holding the markers themselves does not move the offsets.
    const std::string odd = BuildHtmlClipboardText("<!--EndFragment-->");
    EXPECT_NE(odd.find("EndFragment:00000154"), std::string::npos);
}

TEST(HtmlClipboardTest, CopyingTheSelection)
{
    newstest::EnsureApp();
    Page page("<body><p>abc<b>中文</b>def</p><img src=a.png></body>");
    ASSERT_TRUE(plat::setClipboardText("before"));

    // A bare caret copies nothing and leaves the clipboard alone.
    ASSERT_TRUE(page.dom->PlaceCaret("abc", 1));
    EXPECT_EQ(page.doc.CopySelectionToClipboard(), kHtmlClipboardFail);
    page.dom->ClearSelection();
    EXPECT_EQ(page.doc.CopySelectionToClipboard(), kHtmlClipboardFail);
    EXPECT_EQ(plat::getClipboardText(), "before");

    ASSERT_TRUE(page.dom->SelectBetween("bc", "de"));
    EXPECT_EQ(page.doc.CopySelectionToClipboard(), kHtmlClipboardOk);
    EXPECT_EQ(plat::getClipboardText(), "bc中文de");
    EXPECT_EQ(ClipboardHtmlFormat(), BuildHtmlClipboardText("bc<B>&#x4E2D;&#x6587;</B>de"));
    EXPECT_EQ(plat::getClipboardHtml(), "bc<B>中文</B>de");

    // A selected picture: its outer HTML and no text.
    ASSERT_TRUE(page.dom->SelectControl(page.First("IMG").GetNode()));
    EXPECT_EQ(page.doc.CopySelectionToClipboard(), kHtmlClipboardOk);
    EXPECT_EQ(ClipboardHtmlFormat(), BuildHtmlClipboardText("<IMG src=a.png>"));
    EXPECT_EQ(plat::getClipboardText(), "");
    plat::emptyClipboard();
}

} // namespace
