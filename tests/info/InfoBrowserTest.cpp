// Opening an information item: the request reaches the installed handler, or the one browser.
#include "info/InfoBrowser.h"

#include "info/DlgKtInfoDataBrowse.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListView.h"

#include "news/NewsTestSupport.h"

#include <gtest/gtest.h>

namespace infobrowsertest_local {

TEST(InfoBrowser, TheRequestReachesTheInstalledHandlerOrTheOneBrowser)
{
    newstest::EnsureApp();
    InfoIndexSubList list;
    const auto record = [](std::int32_t time, const char* title) {
        InfoIndex item;
        item.setTitle(title);
        item.setDate(20240105);
        item.setSecondKey(time);
        return item;
    };
    list.days.push_back({20240105, {record(93000, "甲"), record(100000, "乙")}});
    const CodeInfo code(0x1101, "600000");
    RegisterInfoBrowser();
    const int before = InfoBrowserRequestCount();
    // The chart's day list in the pop-up browser, the item selected.
    EXPECT_TRUE(OpenInfoBrowser(0, "%s分时资讯路径", &list.days[0].items[1], &code, &list, "", "", "", "infopath.ini", 1));
    EXPECT_EQ(InfoBrowserRequestCount(), before + 1);
    CDlgKtInfoDataBrowse* browser = CDlgKtInfoDataBrowse::GetInstance();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->GetList()->getItemCount(), 2);
    const int selected = browser->GetList()->getNextItem(-1, plat::LVNI_SELECTED);
    ASSERT_GE(selected, 0);
    EXPECT_EQ(browser->GetItemRecord(selected)->item.title(), "乙");
    browser->destroy();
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
