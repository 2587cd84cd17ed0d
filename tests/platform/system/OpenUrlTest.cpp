// Web addresses go to the opener; everything else is refused before it.
#include "platform/system/OpenUrl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { plat::setUrlOpenerForTests(nullptr); }
    std::vector<std::string> opened;
};

TEST_F(OpenUrlTest, WebAddressesReachTheOpener)
{
    EXPECT_TRUE(plat::openUrl("http://example.test/a?b=1"));
    EXPECT_TRUE(plat::openUrl("HTTPS://example.test/"));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.test/a?b=1", "HTTPS://example.test/"}));
}

TEST_F(OpenUrlTest, OtherTextsAreRefusedUnopened)
{
    struct Case {
        const char* text;
    };
    const Case cases[] = {
        {"file:///etc/passwd"}, {"javascript:alert(1)"}, {"ftp://host/x"}, {"/usr/bin/xterm"},
        {"http://"}, {"https:///path"}, {"http://host/a b"}, {"http://host/\n--x"},
        {"-http://host"}, {""}, {"mailto:a@b"}, {"httpx://host"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(plat::isWebUrl(c.text)) << c.text;
        EXPECT_FALSE(plat::openUrl(c.text)) << c.text;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(OpenUrlTest, TheOpenersAnswerIsTheResult)
{
    plat::setUrlOpenerForTests([](const std::string&) { return false; });
    EXPECT_FALSE(plat::openUrl("http://example.test/"));
}

}  // namespace
