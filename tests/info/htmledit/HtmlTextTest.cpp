// The editor's text helpers: the escaped form, URL decoding, tag and affix stripping, marker
// search, value texts and the browser-settings writers.
#include "info/htmledit/HtmlText.h"

#include "common/settings/PublicData.h"
#include "info/htmledit/HtmlDom.h"
#include "platform/base/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(HtmlTextTest, TheEscapedFormWritesEveryUnitAbove126AsAReference)
{
    EXPECT_EQ(WideToEscapedAnsi(u"\u4E2Da"), "&#x4E2D;a");
    EXPECT_EQ(WideToEscapedAnsi(u"\u007F~"), "&#x007F;~");
    EXPECT_EQ(WideToEscapedAnsi(std::u16string(u"ab\0cd", 5)), "ab"); // up to a NUL
    EXPECT_EQ(WideToEscapedAnsi(u""), "");
    // Program text: a character beyond the basic plane becomes its two surrogates.
    EXPECT_EQ(ToEscapedAnsi("中\xC2\xA0😀"), "&#x4E2D;&#x00A0;&#xD83D;&#xDE00;");
}

// A page's style sheets and scripts read no references: their text stays as it is.
TEST(HtmlTextTest, ThePagesEscapedFormLeavesStylesAndScriptsAlone)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<p>中</p>", "<p>&#x4E2D;</p>"},
        {"<STYLE>p{font-family:宋体}</STYLE><p>宋</p>", "<STYLE>p{font-family:宋体}</STYLE><p>&#x5B8B;</p>"},
        {"<script type=\"t\">a='中';</script>中", "<script type=\"t\">a='中';</script>&#x4E2D;"},
        {"<styles>中</styles>", "<styles>&#x4E2D;</styles>"},
        {"<style>中", "<style>中"},
        {"<style title=\"中\">x</style>", "<style title=\"&#x4E2D;\">x</style>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageToEscapedAnsi(c.in), c.out) << c.in;
}

TEST(HtmlTextTest, DecodingTheEscapedForm)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"&#x4E2D;a", "中a"},
        {"&#x4e2d;", "中"},                 // lower-case digits
        {"&#X4E2D;", "&#X4E2D;"},           // an upper-case X is no reference
        {"x&#x6587;", "x文"},               // a reference that ends the text
        {"&#x4E2D", "&#x4E2D"},             // no ";"
        {"&#xZZ41;", "A"},                  // a bad digit counts as 0
        {"&#xD83D;&#xDE00;", "😀"},         // a surrogate pair
        {"&#xD83D;b", "\xEF\xBF\xBD" "b"},  // an unpaired surrogate
        {"已是中文", "已是中文"},           // program text passes
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapedAnsiToAnsi(c.in), c.out) << c.in;
    EXPECT_EQ(EscapedAnsiToAnsi(ToEscapedAnsi("页面 中文 ✓ 😀")), "页面 中文 ✓ 😀");
}

TEST(HtmlTextTest, UrlDecodeAndStripping)
{
    EXPECT_EQ(UrlDecode("a%20b%2fc+d"), "a b/c+d");
    EXPECT_EQ(UrlDecode("%2"), "%2");
    EXPECT_EQ(UrlDecode("100%"), "100%");
    EXPECT_EQ(UrlDecode("%zz%41"), "%zzA");

    EXPECT_EQ(StripOuterTag(" <div a=1>x</DIV>\r\n", "Div"), "x");
    EXPECT_EQ(StripOuterTag("\t<DIV>x</P>  ", "Div"), "<DIV>x</P>");
    EXPECT_EQ(StripOuterTag("<P>A&nbsp;</P>", "P"), "A&nbsp;");
    EXPECT_EQ(StripOuterTag("plain", "P"), "plain");

    EXPECT_EQ(StripAffix("A&nbsp;", "&nbsp;", true), "A");
    EXPECT_EQ(StripAffix("&nbsp;", "&nbsp;", true), "");
    EXPECT_EQ(StripAffix("&NBSP;B", "&nbsp;", false), "B");
    EXPECT_EQ(StripAffix("A&nbsp;", "&nbsp;", false), "A&nbsp;");
    EXPECT_EQ(StripAffix("ab", "abc", true), "ab");
}

TEST(HtmlTextTest, FindMarkedTextInnermostAndNested)
{
    std::string result = "untouched";
    TextSearch s;
    EXPECT_FALSE(FindMarkedText("<a>", s, result, false)); // a fresh record has no mode
    EXPECT_EQ(s.m_nFoundStart, -1);

    // Mode 1 skips a stray "<" before a complete tag.
    s.m_strStart = "<";
    s.m_strEnd = ">";
    s.m_nFlags = TextSearch::kModeInnermost;
    ASSERT_TRUE(FindMarkedText("a < b <i>c", s, result, false));
    EXPECT_EQ(result, "<i>");
    EXPECT_EQ(s.m_nFoundStart, 6);
    EXPECT_EQ(s.m_nFoundEnd, 9);
    ASSERT_TRUE(FindMarkedText("a < b <i>c", s, result, true));
    EXPECT_EQ(result, "i");

    // Mode 2 finds the outer pair of a nested one and fails on an unclosed outer pair.
    TextSearch n;
    n.m_strStart = "(";
    n.m_strEnd = ")";
    n.m_nFlags = TextSearch::kModeNested;
    ASSERT_TRUE(FindMarkedText("x(a(b)c)y", n, result, false));
    EXPECT_EQ(result, "(a(b)c)");
    result = "kept";
    EXPECT_FALSE(FindMarkedText("x(a(b)c", n, result, false));
    EXPECT_EQ(result, "kept");
    EXPECT_EQ(n.m_nFoundStart, -1);
    EXPECT_EQ(n.m_nFoundEnd, -1);

    // A missing marker leaves the found positions as they were.
    n.m_nFoundStart = 5;
    EXPECT_FALSE(FindMarkedText("no brackets", n, result, false));
    EXPECT_EQ(n.m_nFoundStart, 5);

    // Without regard to case, positions in the original text.
    TextSearch t;
    t.m_strStart = "<TABLE";
    t.m_strEnd = ">";
    t.m_nFlags = TextSearch::kModeInnermost | TextSearch::kNoCase;
    ASSERT_TRUE(FindMarkedText("<p><table Border=1>", t, result, true));
    EXPECT_EQ(result, " Border=1");
    EXPECT_EQ(t.m_nFoundStart, 9);
    t.m_nFlags = TextSearch::kModeInnermost;
    EXPECT_FALSE(FindMarkedText("<p><table Border=1>", t, result, true));
}

TEST(HtmlTextTest, ValuesAsText)
{
    EXPECT_EQ(VariantToText(HtmlVariant::Int(-42)), "-42");
    EXPECT_EQ(VariantToText(HtmlVariant::Bool(true)), "-1");
    EXPECT_EQ(VariantToText(HtmlVariant::Bool(false)), "0");
    EXPECT_EQ(VariantToText(HtmlVariant::String("中文")), "中文");
    EXPECT_EQ(VariantToText(HtmlVariant{}), "");
}

TEST(HtmlTextTest, RegistryWritersGoToTheUserSettingsFile)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvex-htmlreg-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "UserSettings.ini").string();
    SetFontZoomStorePathForTests(file);

    SetRegistryDword(kRegistryCurrentUser, "Software\\Microsoft\\Internet Explorer\\Styles", "Use My Stylesheet", 0);
    SetRegistryString(kRegistryCurrentUser, "Software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images", "yes");
    SetRegistryString(kRegistryCurrentUser, "Software\\Short", "Ignored", "x"); // too short a path
    SetRegistryString(0, "Software\\A\\B\\C", "Ignored", "x");                  // another root

    const std::string styles = "software\\Microsoft\\Internet Explorer\\Styles";
    EXPECT_EQ(plat::profile::readString(styles, "Use My Stylesheet", "-", file), "0");
    EXPECT_EQ(plat::profile::readString("software\\Microsoft\\Internet Explorer\\Main", "Display Inline Images", "-", file),
              "yes");
    EXPECT_FALSE(plat::profile::hasSection("software\\A\\B\\C", file));

    SetFontZoomStorePathForTests({});
    std::filesystem::remove_all(dir);
}

} // namespace
