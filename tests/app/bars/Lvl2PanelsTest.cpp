// The level-2 side bars: their views and tabs, their sizes per market category in the profile
// section shared with the right-hand bar, the title button's option, and the empty bottom bar.
#include "app/bars/Lvl2Bottom.h"
#include "app/bars/Lvl2Right.h"
#include "app/bars/Lvl2Simple.h"

#include "frame/ChildFrames.h"
#include "app/bars/DlgToolBarRight.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/frame/MdiFrame.h"
#include "tests/app/AppTestSupport.h"
#include "view/TabRight.h"
#include "view/ViewRight.h"

#include <gtest/gtest.h>

namespace lvl2panelstest_local {

class Lvl2Panels : public apptest::ProgramDirTest {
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
        futures.key = CodeInfo(0x4101, "IF0701");
        futures2.key = CodeInfo(0x4201, "CU0705");
        shanghai.key = CodeInfo(0x1101, "600000");
    }
    void TearDown() override
    {
        GetPublicData()->ClearOptions(kOptRightPanelShown | kOptKeepRightPanel, 0);
        SetMainFrameWindow(nullptr);
        main.destroy();
        ProgramDirTest::TearDown();
    }
    // The tab ids of a view's strip, in order.
    static std::vector<int> TabIds(CViewRight* view)
    {
        std::vector<int> ids;
        CTabRight* tab = view ? view->GetRightTab() : nullptr;
        for (int i = 0; tab && i < tab->GetItemCount(); ++i) ids.push_back(int(tab->GetItemPtr(i)->data));
        return ids;
    }

    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
    StockUserInfo futures, futures2, shanghai;
};

class SimpleBar : public CLvl2Simple {
public:
    using CLvl2Simple::ApplySizeChange;
    // The bar's layout as a resize leaves it.
    void Resize(int width)
    {
        SetSize(plat::Size{width, 200});
        ApplySizeChange();
    }
};

} // namespace lvl2panelstest_local
using namespace lvl2panelstest_local;

TEST_F(Lvl2Panels, AWidthPerCategoryComesBackAndSurvivesARestart)
{
    {
        SimpleBar bar;
        EXPECT_EQ(bar.GetSize(), (plat::Size{226, 200}));
        ASSERT_TRUE(bar.Create(child, kDialogBarTemplate, 0x4108, kDialogBarTemplate));
        ASSERT_NE(bar.GetView(), nullptr);
        EXPECT_EQ(bar.GetView()->GetViewKind(nullptr), kLvl2SimplePageKind);
        bar.GetView()->SetPageStock(&futures);
        bar.OnInstrumentChanged(futures.key.market);
        bar.Resize(300);
        bar.GetView()->SetPageStock(&shanghai);
        bar.OnInstrumentChanged(shanghai.key.market);
        EXPECT_EQ(bar.GetSize().cx, 300) << "a new category learns the current size";
        bar.Resize(200);
        bar.GetView()->SetPageStock(&futures2);
        bar.OnInstrumentChanged(futures2.key.market);
        EXPECT_EQ(bar.GetSize().cx, 300);
        EXPECT_EQ(bar.GetLastCategory(), std::int16_t(0x4000));
        // The same category again changes nothing.
        bar.Resize(250);
        bar.OnInstrumentChanged(futures.key.market);
        EXPECT_EQ(bar.GetSize().cx, 250);
        bar.Resize(300);
        bar.GetView()->SetPageStock(nullptr);
    }
    const std::string file = CBarSizeTable::File();
    EXPECT_EQ(IniGetStringDef(kRightSizeSection, "16384", "", file), "MCBAAAAA9>AAAAAA");
    IniWriteString(kRightSizeSection, "0", "MCBAAAAA9>AAAAAA", file);
    CLvl2Right again;
    EXPECT_EQ(again.GetSize(), (plat::Size{226, 200}));
    ASSERT_EQ(again.GetStoredSizes().count(0x4000), 1u);
    EXPECT_EQ(again.GetStoredSizes().at(0x4000), (plat::Size{300, 200}));
    EXPECT_EQ(again.GetStoredSizes().at(0x1000), (plat::Size{200, 200}));
    EXPECT_EQ(again.GetStoredSizes().count(0), 0u) << "key 0 is ignored";
    EXPECT_EQ(again.GetSizeForMarket(0x8101), (plat::Size{226, 200})) << "unknown: the current size";
    EXPECT_EQ(again.GetStoredSizes().count(0x8000), 1u);
    EXPECT_EQ(again.SetSizeForMarket(0, plat::Size{9, 9}), 0) << "no instrument shown";
}

TEST_F(Lvl2Panels, ACollapsedSideBarClearsTheTitleButtonsOption)
{
    CPublicData* pd = GetPublicData();
    for (std::uint32_t side : {kBarDockRight, kBarDockLeft}) {
        SimpleBar bar;
        ASSERT_TRUE(bar.Create(child, kDialogBarTemplate, 0x0108 | side, kDialogBarTemplate));
        pd->SetOptions(kOptRightPanelShown, 0);
        bar.Resize(1);
        EXPECT_FALSE(pd->HasOptions(kOptRightPanelShown, 0)) << side;
        pd->SetOptions(kOptRightPanelShown, 0);
        bar.Resize(180);
        EXPECT_TRUE(pd->HasOptions(kOptRightPanelShown, 0)) << side;
    }
}

TEST_F(Lvl2Panels, TheSimpleBarShowsTheTickAndMoneyFlowTabsFirst)
{
    SimpleBar bar;
    ASSERT_TRUE(bar.Create(child, kDialogBarTemplate, 0x4108, kDialogBarTemplate));
    const std::vector<int> ids = TabIds(bar.GetView());
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids[0], 40054);
    EXPECT_EQ(ids[1], 40035);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 40001), 0);
    CTabRight* tab = bar.GetView()->GetRightTab();
    EXPECT_EQ(tab->GetCurSel(), 0);
    EXPECT_EQ(tab->GetItemPtr(0)->text, "逐");
    EXPECT_EQ(tab->GetItemPtr(1)->text, "龙");
    EXPECT_EQ(tab->GetOwnerView(), bar.GetView());
    // The view fills the bar but for the pixel on the docked side.
    bar.Resize(240);
    const plat::Rect client = bar.clientRect();
    EXPECT_EQ(bar.GetView()->rectInParent(), (plat::Rect{client.left + 1, client.top, client.right, client.bottom}));
}

TEST_F(Lvl2Panels, ShowingTheSimpleBarClearsTheOptionAndHidingItSetsIt)
{
    CPublicData* pd = GetPublicData();
    SimpleBar bar;
    ASSERT_TRUE(bar.Create(child, kDialogBarTemplate, 0x4108, kDialogBarTemplate));
    bar.Resize(200);
    bar.ShowBar(0);
    EXPECT_FALSE(bar.IsBarVisible());
    EXPECT_TRUE(pd->HasOptions(kOptRightPanelShown, 0));
    bar.ShowBar(5);
    EXPECT_TRUE(bar.IsBarVisible());
    EXPECT_FALSE(pd->HasOptions(kOptRightPanelShown, 0));
    // Page types 3, 4 and 15 shown set it; 8 follows the keep option.
    bar.OnPageTypeChanged(1, 3, &shanghai);
    EXPECT_TRUE(pd->HasOptions(kOptRightPanelShown, 0));
    pd->ClearOptions(kOptKeepRightPanel, 0);
    bar.OnPageTypeChanged(0, 8, &shanghai);
    EXPECT_FALSE(pd->HasOptions(kOptRightPanelShown, 0));
    pd->SetOptions(kOptKeepRightPanel, 0);
    bar.OnPageTypeChanged(0, 8, &shanghai);
    EXPECT_TRUE(pd->HasOptions(kOptRightPanelShown, 0));
}

TEST_F(Lvl2Panels, TheRightBarHostsPageKind18AndTheBottomBarIsEmpty)
{
    CLvl2Right right;
    ASSERT_TRUE(right.Create(child, kDialogBarTemplate, 0x4108, kDialogBarTemplate));
    ASSERT_NE(right.GetView(), nullptr);
    EXPECT_EQ(right.GetView()->GetViewKind(nullptr), kLvl2RightPageKind);
    EXPECT_EQ(right.GetView()->controlId(), kLvl2ViewId);

    CLvl2Bottom bottom;
    EXPECT_EQ(bottom.GetSize(), (plat::Size{226, 200}));
    EXPECT_EQ(bottom.GetDefaultSize(), (plat::Size{226, 200}));
    ASSERT_TRUE(bottom.Create(child, kDialogBarTemplate, 0x8208, kDialogBarTemplate));
    EXPECT_TRUE(bottom.children().empty());
}

TEST_F(Lvl2Panels, TheRegistryMakesOneBarPerLevel2Type)
{
    BarMap& map = child->GetBarMap();
    plat::ControlBar* right = CreateDialogBar(&map, child, nullptr, kBarTypeLevel2Right);
    plat::ControlBar* simple = CreateDialogBar(&map, child, nullptr, kBarTypeLevel2Simple);
    plat::ControlBar* bottom = CreateDialogBar(&map, child, nullptr, kBarTypeLevel2Bottom);
    EXPECT_NE(dynamic_cast<CLvl2Right*>(right), nullptr);
    EXPECT_NE(dynamic_cast<CLvl2Simple*>(simple), nullptr);
    EXPECT_EQ(dynamic_cast<CLvl2Right*>(simple), nullptr);
    EXPECT_NE(dynamic_cast<CLvl2Bottom*>(bottom), nullptr);
    EXPECT_EQ(CreateDialogBar(&map, child, nullptr, kBarTypeLevel2Simple), simple);
    EXPECT_TRUE(static_cast<CDlgToolBarBase*>(simple)->TestStyle(kBarDockRight));
    EXPECT_TRUE(static_cast<CDlgToolBarBase*>(bottom)->TestStyle(kBarDockBottom));
    DestroyAllDialogBars(&map, true);
}
