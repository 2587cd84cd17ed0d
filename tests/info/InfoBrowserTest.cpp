// Opening an information item: the request reaches the installed browser, or is only kept.
#include "info/InfoBrowser.h"

#include <gtest/gtest.h>

namespace infobrowsertest_local {

TEST(InfoBrowser, TheRequestReachesTheBrowserOrIsOnlyKept)
{
    InfoIndexSubList list;
    list.days.push_back({20240105, {InfoIndexSubList::Item{93000, {1, 2, 3}}}});
    const CodeInfo code(0x1101, "600000");
    SetInfoBrowserHandler({});
    const int before = InfoBrowserRequestCount();
    EXPECT_FALSE(OpenInfoBrowser(7, "%s分时资讯路径", &list.days[0].items[0], &code, &list, "", "", "",
                                 "infopath.ini", 2))
        << "no browser: nothing opens";
    EXPECT_EQ(InfoBrowserRequestCount(), before + 1);
    std::vector<InfoBrowserRequest> seen;
    SetInfoBrowserHandler([&](const InfoBrowserRequest& r) {
        seen.push_back(r);
        return true;
    });
    EXPECT_TRUE(OpenInfoBrowser(7, "%s分时资讯路径", nullptr, nullptr, nullptr, "a", "b", "c", "infopath.ini", 2));
    SetInfoBrowserHandler({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].owner, 7u);
    EXPECT_EQ(seen[0].texts[2], "c");
    EXPECT_EQ(seen[0].code, CodeInfo{});
    EXPECT_EQ(LastInfoBrowserRequest()->texts[0], "a");
}

} // namespace infobrowsertest_local
