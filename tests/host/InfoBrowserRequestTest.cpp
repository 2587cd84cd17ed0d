// The info-browser request: every request is kept (the last one, with what the caller's list
// and item point at) and counted; it reaches the registered browser, and nothing opens while
// none is registered or after it is taken out.
#include "host/InfoBrowserRequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(InfoBrowserRequestTest, ARequestIsKeptAndOpensOnlyInARegisteredBrowser)
{
    InfoIndexSubList list;
    list.days.push_back({20240105, {InfoIndex{}, InfoIndex{}}});
    const CodeInfo code(0x1101, "600000");
    SetInfoBrowserHandler(nullptr);
    const int before = InfoBrowserRequestCount();
    EXPECT_FALSE(OpenInfoBrowser(3, "%s分时资讯路径", &list.days[0].items[1], &code, &list, "a", "b", "c",
                                 "infopath.ini", 2))
        << "no browser registered";
    ASSERT_EQ(InfoBrowserRequestCount(), before + 1);
    const InfoBrowserRequest* kept = LastInfoBrowserRequest();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->owner, 3u);
    EXPECT_EQ(kept->item, &list.days[0].items[1]);
    EXPECT_EQ(kept->list, &list);
    EXPECT_EQ(kept->code, code);
    EXPECT_EQ(kept->texts[1], "b");
    EXPECT_EQ(kept->mode, 2);

    struct Case {
        bool answer;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        std::vector<InfoBrowserRequest> seen;
        SetInfoBrowserHandler([&](const InfoBrowserRequest& r) {
            seen.push_back(r);
            return c.answer;
        });
        EXPECT_EQ(OpenInfoBrowser(0, "k", nullptr, nullptr, nullptr, {}, {}, {}, "i.ini", 1), c.answer);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code, CodeInfo{}) << "no instrument: the empty code";
        EXPECT_EQ(seen[0].list, nullptr);
    }
    SetInfoBrowserHandler(nullptr);
    EXPECT_FALSE(OpenInfoBrowser(0, "k", nullptr, nullptr, nullptr, {}, {}, {}, "i.ini", 1));
    EXPECT_EQ(InfoBrowserRequestCount(), before + 4);
}

} // namespace
