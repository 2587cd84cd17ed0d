// A page as the dialogs and info windows reach it: from a plain window pointer, through the
// page interface, onto the page's own overrides and state.
#include "view/ViewCutPage.h"

#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

namespace pageaccesstest_local {

class CountingPage : public CViewCutPage {
public:
    int ShowStock(const StockUserInfo* stock, std::uint32_t flags, std::intptr_t value,
        std::intptr_t further) override
    {
        shown.push_back(flags);
        return 7;
    }
    int RefreshPage(int code, int arg) override
    {
        refreshed.push_back(code);
        return 0;
    }
    std::vector<std::uint32_t> shown;
    std::vector<int> refreshed;
};

class PageAccessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
};

TEST_F(PageAccessTest, OnlyAPageAnswersAsOne)
{
    plat::Window plain;
    CViewCutPage page;
    EXPECT_EQ(PageAccessOf(nullptr), nullptr);
    EXPECT_EQ(PageAccessOf(&plain), nullptr);
    PageAccess* access = PageAccessOf(&page);
    ASSERT_NE(access, nullptr);
    // Every side the interface gives is the page itself: no copy, no other object.
    EXPECT_EQ(access->PageWindow(), static_cast<plat::Window*>(&page));
    EXPECT_EQ(access->PagePane(), static_cast<PaneHost*>(&page));
    // Without a linked view the drawings are on the page.
    EXPECT_EQ(access->GetDrawingView(), static_cast<PaneHost*>(&page));
    EXPECT_EQ(access->GetInnerView(), nullptr);
    EXPECT_EQ(access->GetHostedTable(), nullptr);
}

TEST_F(PageAccessTest, CallsReachThePagesOwnOverrides)
{
    CountingPage page;
    PageAccess* access = PageAccessOf(&page);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->ShowStock(nullptr, 3, 0, 0), 7);
    access->RefreshPage(11, 0);
    EXPECT_EQ(page.shown, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(page.refreshed, (std::vector<int>{11}));
}

TEST_F(PageAccessTest, ThePaneSideIsThePagesState)
{
    CViewCutPage page;
    plat::Window linked;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 40, 40};
    ASSERT_TRUE(linked.create(p));
    page.SetLinkedObject(&linked);
    PageAccess* access = PageAccessOf(&page);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->GetLinkedObject(), &linked);
    PaneHost* pane = access->PagePane();
    for (int period : {1, 5, 9}) {
        pane->SetPeriod(period);
        EXPECT_EQ(page.GetPeriod(), period);
        EXPECT_EQ(pane->GetPeriod(), period);
    }
    EXPECT_EQ(pane->GetCodeList(), page.GetCodeList());
    EXPECT_EQ(pane->GetCurrentCode(), page.GetCurrentCode());
}

} // namespace pageaccesstest_local
