// The clipboard's HTML entry: set alone or beside the text and private formats.
#include "platform/paint/Clipboard.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

TEST(ClipboardHtml, TheHtmlEntryGoesAloneOrBesideTheTextAndFormats)
{
    using namespace plat;
    ASSERT_TRUE(setClipboardText("加粗 text"));
    ASSERT_TRUE(setClipboardData("HTML Format", {'V', 0}, true));
    ASSERT_TRUE(setClipboardHtml("<B>加粗</B> text", true));
    EXPECT_EQ(getClipboardHtml(), "<B>加粗</B> text");
    EXPECT_EQ(getClipboardText(), "加粗 text");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(getClipboardData("HTML Format", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'V', 0}));

    // Alone it replaces everything; the text entry is then gone.
    ASSERT_TRUE(setClipboardHtml("<I>x</I>"));
    EXPECT_EQ(getClipboardHtml(), "<I>x</I>");
    EXPECT_FALSE(isClipboardFormatAvailable("HTML Format"));
    EXPECT_EQ(getClipboardText(), "");

    // Text alone leaves no HTML entry.
    ASSERT_TRUE(setClipboardText("plain"));
    EXPECT_EQ(getClipboardHtml(), "");
    emptyClipboard();
}
