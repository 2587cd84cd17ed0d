// The status strip's hypertext strips and status window from FilterMenu.cfg, and the right
// panel's sizes per market category with their profile section.
#include "app/bars/DlgToolBarRight.h"
#include "app/bars/DlgToolBarStatus.h"
#include "app/bars/TitlePanelMaker.h"

#include "app/AppTestSupport.h"
#include "frame/ChildFrames.h"
#include "app/mainframe/IndexStrip.h"
#include "app/mainframe/KtStatusWnd.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "view/ViewRight.h"

#include <gtest/gtest.h>

namespace dlgtoolbarstatusrighttest_local {

class BarsFixture : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景")) pd->LoadSettings();
        ASSERT_TRUE(main.createMain("main", plat::Rect{0, 0, 1000, 700}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 900, 600}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
        SetTitlePanelMaker([](plat::Window& parent, const TitlePanelSpec& spec) {
            TitlePanel panel;
            auto w = std::make_unique<plat::Window>();
            if (!w->createChild(parent, plat::Rect{}, spec.id)) return panel;
            w->setText(spec.pageName);
            panel.window = std::move(w);
            return panel;
        });
    }
    void TearDown() override
    {
        SetTitlePanelMaker({});
        SetMainFrameWindow(nullptr);
        main.destroy();
        DestroyIndexStrip();
        ProgramDirTest::TearDown();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents(0);
    }
    void WriteStripOptions(int top, int bottom)
    {
        apptest::WriteFile(dir / "Setting/FilterMenu.cfg",
                           "[选项]\n是否使用超文本状态条_顶部=" + std::to_string(top) + "\n是否使用超文本状态条_底部=" +
                               std::to_string(bottom) + "\n");
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
};

class RightBar : public CDlgToolBarRight {
public:
    using CDlgToolBarRight::ApplySizeChange;
};

} // namespace dlgtoolbarstatusrighttest_local
using namespace dlgtoolbarstatusrighttest_local;

using DlgToolBarStatusTest = BarsFixture;
using DlgToolBarRightTest = BarsFixture;

TEST_F(DlgToolBarStatusTest, TwoHypertextStripsStackAndHideTheStatusWindow)
{
    WriteStripOptions(22, 18);
    CDlgToolBarStatus bar;
    EXPECT_EQ(bar.GetSize().cy, 40);
    ASSERT_TRUE(bar.Create(&main, 30883, 0x8230, 30883));
    CKtStatusWnd* holder = nullptr;
    CKtStatusWnd* wnd = bar.CreateStatusChildren(&holder);
    holder = wnd;
    ASSERT_NE(wnd, nullptr);
    Settle();
    EXPECT_EQ(bar.clientRect().height(), 40);
    ASSERT_NE(bar.GetTopStrip(), nullptr);
    ASSERT_NE(bar.GetBottomStrip(), nullptr);
    EXPECT_EQ(bar.GetTopStrip()->text(), "status_top.htm");
    const int w = bar.clientRect().width();
    EXPECT_EQ(bar.GetTopStrip()->rectInParent(), (plat::Rect{0, 0, w, 22}));
    EXPECT_EQ(bar.GetBottomStrip()->rectInParent(), (plat::Rect{0, 22, w, 40}));
    EXPECT_EQ(wnd->GetStyleWord(), kStatusStyleStandard | kStatusStyleNoLayout);
    EXPECT_FALSE(wnd->isVisible());
    EXPECT_EQ(wnd->GetStripWindow(0), bar.GetTopStrip());
    EXPECT_EQ(wnd->GetStripWindow(1), bar.GetBottomStrip());
    // The children go with the bar, and the caller's pointer is cleared.
    bar.destroy();
    EXPECT_EQ(holder, nullptr);
}

TEST_F(DlgToolBarStatusTest, WithoutHypertextStripsTheStatusWindowFillsTheStrip)
{
    WriteStripOptions(0, 0);
    CDlgToolBarStatus bar;
    EXPECT_EQ(bar.GetSize().cy, 20);
    ASSERT_TRUE(bar.Create(&main, 30883, 0x8230, 30883));
    CKtStatusWnd* wnd = bar.CreateStatusChildren(nullptr);
    ASSERT_NE(wnd, nullptr);
    Settle();
    EXPECT_EQ(bar.GetTopStrip(), nullptr);
    EXPECT_EQ(bar.GetBottomStrip(), nullptr);
    EXPECT_TRUE(wnd->isVisible());
    EXPECT_EQ(wnd->GetStyleWord(), kStatusStyleStandard);
    const plat::Rect r = bar.clientRect();
    EXPECT_EQ(r.height(), 20);
    EXPECT_EQ(wnd->rectInParent(), (plat::Rect{0, -3, r.width(), 23}));
    // The status bar's menu offers no left or right side.
    plat::Menu menu;
    bar.BuildContextMenu(menu);
    std::vector<int> ids;
    for (int i = 0; i < menu.getMenuItemCount(); ++i) ids.push_back(menu.getMenuItemId(i));
    EXPECT_EQ(ids, (std::vector<int>{100, 0, 106, 107}));
}

TEST_F(DlgToolBarStatusTest, OneStripFillsTheBar)
{
    WriteStripOptions(0, 30);
    CDlgToolBarStatus bar;
    ASSERT_TRUE(bar.Create(&main, 30883, 0x8230, 30883));
    CKtStatusWnd* wnd = bar.CreateStatusChildren(nullptr);
    ASSERT_NE(wnd, nullptr);
    Settle();
    ASSERT_NE(bar.GetBottomStrip(), nullptr);
    EXPECT_EQ(bar.GetBottomStrip()->rectInParent(), bar.clientRect());
    EXPECT_FALSE(wnd->isVisible());
}

TEST_F(DlgToolBarRightTest, TheWidthFollowsTheCategoryWhenTheUserKeepsThePanel)
{
    CPublicData* pd = GetPublicData();
    StockUserInfo shanghai, hongKong;
    shanghai.key = CodeInfo(0x1100, "600000");
    hongKong.key = CodeInfo(0x2100, "00700 ");
    for (bool keep : {true, false}) {
        if (keep)
            pd->SetOptions(kOptKeepRightPanel, 0);
        else
            pd->ClearOptions(kOptKeepRightPanel, 0);
        RightBar bar;
        ASSERT_TRUE(bar.Create(child, 30883, 0x4100, 30883));
        ASSERT_NE(bar.GetView(), nullptr);
        bar.GetView()->SetPageStock(&shanghai);
        bar.OnInstrumentChanged(0x1100);
        bar.ApplySizeChange();  // the layout learns 255 for the stocks
        bar.GetView()->SetPageStock(&hongKong);
        bar.OnInstrumentChanged(0x2100);
        bar.SetSize(plat::Size{320, 200});
        bar.ApplySizeChange();
        EXPECT_EQ(bar.GetStoredSizes().at(0x2000).cx, 320);
        bar.GetView()->SetPageStock(&shanghai);
        bar.OnInstrumentChanged(0x1100);
        EXPECT_EQ(bar.GetSize().cx, keep ? 255 : 320) << keep;
        bar.GetView()->SetPageStock(nullptr);
    }
    pd->ClearOptions(kOptKeepRightPanel, 0);
}

TEST_F(DlgToolBarRightTest, SizesAreWrittenAsLetterBlocksAndReadBack)
{
    StockUserInfo shanghai;
    shanghai.key = CodeInfo(0x1100, "600000");
    {
        RightBar bar;
        ASSERT_TRUE(bar.Create(child, 30883, 0x4100, 30883));
        bar.GetView()->SetPageStock(&shanghai);
        bar.ApplySizeChange();
        bar.GetView()->SetPageStock(nullptr);
    }
    const std::string file = CDlgToolBarRight::SizesFile();
    EXPECT_EQ(IniGetStringDef(kRightSizeSection, "4096", "", file), "@AAAAAAA9>AAAAAA");
    RightBar again;
    ASSERT_EQ(again.GetStoredSizes().count(0x1000), 1u);
    EXPECT_EQ(again.GetStoredSizes().at(0x1000).cx, 255);
    EXPECT_EQ(again.GetStoredSizes().at(0x1000).cy, 200);

    // Values of another length, of no width, and the key 0 are not taken.
    IniWriteString(kRightSizeSection, "8192", "AAAA", file);
    IniWriteString(kRightSizeSection, "32768", "AAAAAAAA9>AAAAAA", file);
    IniWriteString(kRightSizeSection, "0", "@AAAAAAA9>AAAAAA", file);
    RightBar third;
    EXPECT_EQ(third.GetStoredSizes().size(), 1u);
}

TEST_F(DlgToolBarRightTest, PageTypesSetTheShownOption)
{
    CPublicData* pd = GetPublicData();
    RightBar bar;
    ASSERT_TRUE(bar.Create(child, 30883, 0x4100, 30883));
    pd->ClearOptions(kOptRightPanelShown, 0);
    bar.OnPageTypeChanged(1, 3, nullptr);
    EXPECT_TRUE(pd->HasOptions(kOptRightPanelShown, 0));
    pd->ClearOptions(kOptKeepRightPanel, 0);
    bar.OnPageTypeChanged(0, 8, nullptr);
    EXPECT_FALSE(pd->HasOptions(kOptRightPanelShown, 0));
    // Another type asks the view to hide its panes, stopping at the first without a window.
    bar.OnPageTypeChanged(1, 5, nullptr);
    EXPECT_EQ(bar.GetView()->GetPaneCommands(), std::vector<std::uint32_t>{kRightPaneFirst});
    // Show 2 only tells the content object.
    StockUserInfo index;
    index.key = CodeInfo(0x1100, "000001");
    bar.OnPageTypeChanged(2, 4, &index);
    EXPECT_EQ(bar.GetView()->GetLastNotice().flag, 1);
    EXPECT_EQ(bar.GetView()->GetLastNotice().type, 4);
    EXPECT_EQ(bar.GetView()->GetLastNotice().market, 0x1100);
    bar.OnPageTypeChanged(2, 4, nullptr);
    EXPECT_EQ(bar.GetView()->GetLastNotice().market, 0x1000);
    // ShowBar leaves the option telling whether the panel is shown.
    bar.ShowBar(-1);
    EXPECT_EQ(bar.IsBarVisible(), pd->HasOptions(kOptRightPanelShown, 0));
    bar.ShowBar(-1);
    EXPECT_EQ(bar.IsBarVisible(), pd->HasOptions(kOptRightPanelShown, 0));
}
