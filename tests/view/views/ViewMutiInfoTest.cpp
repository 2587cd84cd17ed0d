// The multi-view info page: its three tabs and pages under a 20-pixel strip, the page switch,
// and its help tip (the page has no help id of its own).
#include "tests/view/core/PageWorkTestSupport.h"

#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "info/ViewInfo.h"
#include "view/ViewUserDefIndex.h"
#include "view/views/TabMutiInfo.h"
#include "view/views/ViewMutiInfo.h"
#include "view/views/ViewQuickInfoIndex.h"

#include <gtest/gtest.h>

namespace mutiinfo_local {

using namespace pagework;

class HookedMutiInfo : public CViewMutiInfo {
public:
    bool PreTranslate(plat::Msg& msg) { return preTranslateMessage(msg); }
};

class ViewMutiInfoTest : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("multi", plat::Rect{0, 0, 700, 500});
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(view.createChild(*frame, plat::Rect{0, 0, 400, 300}, 5, plat::WS_CHILD | plat::WS_VISIBLE));
    }
    void TearDown() override
    {
        HideDataTip();
        view.destroy();
        PageWorkTest::TearDown();
    }
    CKtChildFrame* frame = nullptr;
    HookedMutiInfo view;
};

} // namespace mutiinfo_local
using namespace mutiinfo_local;

TEST_F(ViewMutiInfoTest, ThreeTabsSwitchFlashNewsCalendarAndFloatingQuotes)
{
    COstCoolTab* strip = view.GetTabCtrl();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetItemCount(), 3);
    const char* texts[] = {"快讯", "财经日历", "悬浮看盘"};
    const std::uintptr_t codes[] = {4096, 8192, 0x4000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->GetItemPtr(i)->text, texts[i]);
        EXPECT_EQ(strip->GetItemPtr(i)->data, codes[i]);
        EXPECT_EQ(CTabMutiInfo::GetTabText(std::uint32_t(codes[i])), texts[i]);
    }
    EXPECT_EQ(strip->rectInParent().height(), 20);
    ASSERT_NE(view.GetFlashPage(), nullptr);
    ASSERT_NE(view.GetCalendarPage(), nullptr);
    ASSERT_NE(view.GetFloatQuoteView(), nullptr);
    EXPECT_EQ(view.GetFlashPage()->rectInParent(), (plat::Rect{0, 20, 400, 300}));

    view.SelectPage(1);
    EXPECT_TRUE(view.HasMode(CViewMutiInfo::kModeCalendar));
    EXPECT_TRUE(view.GetCalendarPage()->isVisible());
    EXPECT_FALSE(view.GetFlashPage()->isVisible());
    EXPECT_FALSE(view.GetFloatQuoteView()->isVisible());
    EXPECT_EQ(view.GetCalendarPage()->rectInParent(), (plat::Rect{0, 20, 400, 300}));
    view.GetFlashPage()->show(plat::SW_SHOW);
    view.SelectPage(5);
    EXPECT_TRUE(view.HasMode(CViewMutiInfo::kModeCalendar));
    EXPECT_FALSE(view.GetFlashPage()->isVisible());
    view.SelectPage(2);
    EXPECT_TRUE(view.GetFloatQuoteView()->isVisible());
    EXPECT_EQ(view.RefreshPage(3, 0), 1);
}

TEST_F(ViewMutiInfoTest, TheHelpTipHasAnEmptyTitle)
{
    CPublicData* data = GetPublicData();
    data->SetOptions(kPageHelpModeOption, 0);
    plat::Msg msg;
    msg.window = view.id();
    msg.message = plat::WM_LBUTTONDOWN;
    msg.pt = view.clientToScreen(plat::Point{30, 40});
    view.PreTranslate(msg);
    EXPECT_FALSE(data->HasOptions(kPageHelpModeOption, 0));
    CKtDataTip* tip = FindDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Title(), "");
    EXPECT_EQ(tip->Text(), data->GetHelpText(""));
}
