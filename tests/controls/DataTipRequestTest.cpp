// The settings' data-tip requests: texts and resource texts shown, hidden and pinned.
#include "controls/KtDataTip.h"

#include "common/TestApp.h"
#include "common/resources/CommonResources.h"
#include "platform/ui/Input.h"

#include <gtest/gtest.h>

namespace {

TEST(DataTipRequestTest, ShowHideAndLiveColours)
{
    commontest::ScopedApp app;
    static plat::Color back = 1, fore = 2;
    SetDataTipStyle(nullptr, nullptr, &back, &fore, nullptr, nullptr);
    ShowDataTipInfo(10, 20, "a", "b", 0, 0x01000000);
    CKtDataTip* tip = FindDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(tip->Title(), "a");
    EXPECT_EQ(tip->Text(), "b");
    EXPECT_EQ(tip->Flags(), 0x01000000u | kTipPinned);  // shown at once and pinned
    back = 3;
    EXPECT_EQ(*tip->GetTextBkColor(), 3u);
    HideDataTip();
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->IsPinned());
    SetDataTipStyle(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(tip->GetTextColor(), &fore);
}

TEST(DataTipRequestTest, DataTipByStringIdsShowsOnlyWhenBothTextsExist)
{
    RegisterCommonResources();
    commontest::ScopedApp app;
    HideDataTip();
    plat::setCursorPos({40, 40});
    ShowDataTipInfo(0, 0, "旧标题", "旧文本", 0, 0);
    HideDataTip();
    CKtDataTip* tip = FindDataTip();
    ASSERT_NE(tip, nullptr);
    plat::setCursorPos({60, 50});
    ShowDataTipResource(5, 6, 10048, 29999, 0);
    ShowDataTipResource(5, 6, 29999, 10049, 0);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->IsShowPending());
    EXPECT_EQ(tip->Title(), "旧标题");

    ShowDataTipResource(5, 6, 10048, 10049, 0x0100);
    EXPECT_TRUE(tip->IsShowPending());  // shown when the mouse rests
    EXPECT_EQ(tip->Title(), "开盘");
    EXPECT_EQ(tip->Text(), "现价");
    // Not anchored: the tip is asked for at the cursor.
    EXPECT_EQ(tip->Anchor().x, 60);
    EXPECT_EQ(tip->Anchor().y, 50);
    EXPECT_EQ(tip->Flags(), 0x0100u);
    HideDataTip();
    EXPECT_FALSE(tip->IsShowPending());
}

} // namespace
