// Percent-encoding and the parts of an address.
#include "common/UrlText.h"

#include <gtest/gtest.h>

TEST(UrlText, EncodesAllButTheUnreservedBytes)
{
    EXPECT_EQ(UrlEncodeComponent("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(UrlEncodeComponent("a b&c=d/%"), "a%20b%26c%3Dd%2F%25");
    EXPECT_EQ(UrlEncodeComponent("张"), "%E5%BC%A0");
    EXPECT_EQ(UrlEncodeComponent(""), "");
}

TEST(UrlText, FormValuesTakeAPlusForABlank)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"a b~c", "a+b~c"},
        {"x=1&y", "x%3D1%26y"},
        {"\xD6\xD0", "%D6%D0"},  // each byte of a GBK character, never taken for a letter
        {"-_.~AZaz09", "-_.~AZaz09"},
        {"+%", "%2B%25"},
        {std::string("ab\0cd", 5), "ab"},  // the text ends at its zero byte
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
    EXPECT_EQ(HexDigit(0), '0');
    EXPECT_EQ(HexDigit(9), '9');
    EXPECT_EQ(HexDigit(10), 'A');
    EXPECT_EQ(HexDigit(15), 'F');
    EXPECT_EQ(HexDigit(16), '0');  // only the low four bits count
}

TEST(UrlText, SchemeAndHost)
{
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
    };
    const Case cases[] = {
        {"HTTPS://Acc.Example:8443/x?y", "https", "acc.example"},
        {"http://a/x?u=1", "http", "a"},
        {"https://user@h.example/p", "https", "h.example"},
        {"https://h.example?q=@x", "https", "h.example"},
        {"ftp://f/", "ftp", "f"},
        {"http://[::1]:8078/x", "http", "::1"},
        {"http://[FE80::1]/", "http", "fe80::1"},
        {"http://[::1", "http", ""},
        {"no-scheme", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetUrlScheme(c.url), c.scheme) << c.url;
        EXPECT_EQ(GetUrlHost(c.url), c.host) << c.url;
    }
}

TEST(UrlText, OriginsAndLocalPaths)
{
    const struct {
        const char* url;
        const char* origin;
        const char* path;
    } cases[] = {
        {"HTTP://127.0.0.1:8080/a?b", "http://127.0.0.1:8080", ""},
        {"https://user@h.example/p", "https://h.example", ""},
        {"file:///opt/orvex/SelfMenu/web%20menu.htm?x=1#f", "", "/opt/orvex/SelfMenu/web menu.htm"},
        {"FILE://localhost/a/b", "", "/a/b"},
        {"file://other/a/b", "", ""},
        {"file:relative", "", ""},
        {"orvexres:10045", "", ""},
        {"file:///a/%zz%4", "", "/a/%zz%4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetUrlOrigin(c.url), c.origin) << c.url;
        EXPECT_EQ(LocalPathOfFileUrl(c.url), c.path) << c.url;
    }
}

TEST(UrlText, HtmlEscapeKeepsTagsAndQuotesOutOfAPage)
{
    EXPECT_EQ(HtmlEscapeText("<b>\"A&B\"</b> 'x' 上证"), "&lt;b&gt;&quot;A&amp;B&quot;&lt;/b&gt; &#39;x&#39; 上证");
    EXPECT_EQ(HtmlEscapeText(""), "");
}

TEST(UrlText, FormValuesDecodeToThePagesBytes)
{
    const struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"%C4%E3%BA%C3+x", "\xC4\xE3\xBA\xC3 x"},  // 你好 x in GBK, as a browser sends it
        {"a%2Bb+c", "a+b c"},                      // an encoded plus stays a plus
        {"100%", "100%"},                          // a malformed escape stays as it is
        {"%4", "%4"},
        {"%zz", "%zz"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlDecodeFormValue(c.in), c.out) << c.in;
}
