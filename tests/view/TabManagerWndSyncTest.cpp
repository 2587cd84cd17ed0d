// The tab manager on an MDI frame: groups from WindowTab.ini, tabs kept or dropped when their
// frames go, the one-shot sync timer and the strip's edge.
#include "view/TabManagerWnd.h"

#include "common/TempProgramDir.h"
#include "common/settings/PublicData.h"
#include "view/core/PageInfo.h"
#include "platform/base/File.h"
#include "platform/base/Profile.h"
#include "platform/frame/MdiChild.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/App.h"
#include "view/OstCoolTab.h"
#include "view/ViewTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace tabmanagerwndsynctest_local {

class TabManagerSyncTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewtest::EnsureApp(); }
    void SetUp() override
    {
        std::filesystem::create_directories(m_dir / "SelfDir");
        std::filesystem::create_directories(m_dir / "Setting");
        ASSERT_TRUE(m_main.createMain("main", plat::Rect{0, 0, 800, 600}));
        ASSERT_TRUE(m_tabs.createChild(m_main, plat::Rect{0, 0, 300, 20}, 77));
    }
    void TearDown() override
    {
        m_tabs.Uninstall();
        m_tabs.destroy();
        m_main.destroy();
    }
    std::string TabFile() const { return m_dir / "Setting/WindowTab.ini"; }
    void WritePages(const std::string& text) { std::ofstream(m_dir / "SelfDir/页面设置.cfg") << text; }
    void WriteTabs(const std::string& text) { std::ofstream(TabFile()) << text; }
    int TabCount() { return m_tabs.GetTabStrip() ? m_tabs.GetTabStrip()->GetItemCount() : -1; }

    TempProgramDir m_dir;
    plat::MdiFrame m_main;
    CTabManagerWnd m_tabs;
};

TEST_F(TabManagerSyncTest, NoFileAndNoStoredGroupGiveTheDefaultGroupAndNoTab)
{
    ASSERT_TRUE(m_tabs.Install(&m_main, true));
    EXPECT_EQ(GetCurrentTabGroup(), "当前打开分组");
    EXPECT_EQ(TabCount(), 0);
    EXPECT_FALSE(m_tabs.Install(&m_main, true));  // installed once
    EXPECT_TRUE(m_tabs.Uninstall());
    EXPECT_FALSE(m_tabs.Uninstall());
}

TEST_F(TabManagerSyncTest, InstallTakesTheDefaultGroupAndTheFirstSectionOnlyForAnEmptyStoredOne)
{
    WritePages("[页面A]\n页面ID=26201\n");
    WriteTabs("[组]\n页面A=页面A\n");
    const std::string profile = CPublicData::MainProfilePath();
    // Nothing stored: the default group, stored from now on, and none of the file's tabs.
    ASSERT_TRUE(m_tabs.Install(&m_main, true));
    EXPECT_EQ(plat::profile::readString(kTabGroupSection, kTabGroupKey, "-", profile), "当前打开分组");
    EXPECT_EQ(TabCount(), 0);
    ASSERT_TRUE(m_tabs.Uninstall());
    EXPECT_EQ(m_tabs.GetTabStrip(), nullptr);  // the own strip goes with the installation
    // Stored as empty: the first section.
    plat::profile::writeString(kTabGroupSection, kTabGroupKey, "", profile);
    ASSERT_TRUE(m_tabs.Install(&m_main, true));
    EXPECT_EQ(GetCurrentTabGroup(), "组");
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(m_tabs.GetTabStrip()->GetItemPtr(0)->pageName, "页面A");
}

TEST_F(TabManagerSyncTest, InstalledWithoutAStripItLoadsNoGroupAndAddsNothing)
{
    WritePages("[页面A]\n页面ID=26201\n");
    WriteTabs("[组]\n标题=页面A\n");
    plat::profile::writeString(kTabGroupSection, kTabGroupKey, "组", CPublicData::MainProfilePath());
    ASSERT_TRUE(m_tabs.Install(&m_main, false));
    EXPECT_TRUE(m_tabs.IsInstalled());
    EXPECT_EQ(m_tabs.GetTabStrip(), nullptr);
    EXPECT_FALSE(m_tabs.IsSyncTimerPending());
    m_tabs.LoadGroup("组", false);
    m_tabs.AddTab("页面B", "页面B", 0, CTabManagerWnd::kTabNotStored, true);
    EXPECT_EQ(plat::profile::keyNames("组", TabFile()), (std::vector<std::string>{"标题"}));
}

TEST_F(TabManagerSyncTest, TheStripGetsTheFormulaTreeItemAtTopOrLeftAndTheDynamicItems)
{
    struct Case {
        int edge;
        bool formulaItem;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
    plat::profile::writeString("TopTabDynamicItem", "动态", "内容", CPublicData::MainProfilePath());
    plat::profile::writeString("TopTabDynamicItem", "空的", "", CPublicData::MainProfilePath());
    for (const Case& c : cases) {
        std::ofstream(m_dir / "Setting/AdvanceFile.cfg")
            << "[Tab设置]\n是否显示公式树项=1\n页面页签管理排列=" << c.edge << "\n";
        CTabManagerWnd tabs;
        ASSERT_TRUE(tabs.CreateTabStrip());
        std::vector<std::pair<std::uint32_t, std::string>> items;
        for (int i = 0; i < tabs.GetTabStrip()->GetFixedItemCount(); ++i) {
            const COstCoolTab::OstTCItem* item = tabs.GetTabStrip()->GetFixedItemPtr(i);
            items.emplace_back(std::uint32_t(item->id), item->text + "|" + item->command);
        }
        std::vector<std::pair<std::uint32_t, std::string>> expected;
        if (c.formulaItem) expected.emplace_back(0x8000u, "左|");
        expected.emplace_back(0x40000000u, "动态|内容");
        EXPECT_EQ(items, expected) << c.edge;
    }
}

TEST_F(TabManagerSyncTest, AGroupOfUnknownPagesEndsEmptyAndItsEntriesLeaveTheFile)
{
    WritePages("[页面A]\n页面ID=26201\n");
    WriteTabs("[组]\n甲=没有的页面\n乙=也没有\n[别组]\n页面A=页面A\n");
    ASSERT_TRUE(m_tabs.CreateTabStrip());
    m_tabs.LoadGroup("组", false);
    EXPECT_EQ(TabCount(), 0);
    EXPECT_TRUE(plat::profile::keyNames("组", TabFile()).empty());
    EXPECT_EQ(GetCurrentTabGroup(), "组");
    m_tabs.LoadGroup("别组", false);
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(m_tabs.GetTabStrip()->GetItemPtr(0)->pageName, "页面A");
}

TEST_F(TabManagerSyncTest, WithoutTheAttributesFileNoEntryIsDropped)
{
    WriteTabs("[组]\n甲=页面甲\n乙=页面乙\n");
    ASSERT_TRUE(m_tabs.CreateTabStrip());
    m_tabs.LoadGroup("组", false);
    EXPECT_EQ(TabCount(), 0);
    EXPECT_EQ(plat::profile::keyNames("组", TabFile()).size(), 2u);
}

TEST_F(TabManagerSyncTest, AStoredTabStaysWithoutItsWindowAndATemporaryOneGoes)
{
    ASSERT_TRUE(m_tabs.Install(&m_main, true));
    plat::MdiChild* stored = m_main.createChildFrame("", "A");
    plat::MdiChild* temporary = m_main.createChildFrame("", "B");
    ASSERT_TRUE(stored && temporary);
    m_tabs.AddTab("页面A", "页面A", stored->id(), 0, false);
    m_tabs.AddTab("页面B", "页面B", temporary->id(), CTabManagerWnd::kTabNotStored, false);
    ASSERT_EQ(TabCount(), 2);
    stored->destroy();
    temporary->destroy();
    plat::App::processEvents(10);
    ASSERT_EQ(TabCount(), 1);
    EXPECT_EQ(m_tabs.GetTabStrip()->GetItemPtr(0)->pageName, "页面A");
    EXPECT_EQ(m_tabs.GetTabStrip()->GetItemPtr(0)->window, 0u);
}

TEST_F(TabManagerSyncTest, ABurstOfMdiChangesArmsOneTimerAndSyncsOnce)
{
    ASSERT_TRUE(m_tabs.Install(&m_main, true));
    // Let the timer armed by the installation run out first.
    for (int i = 0; i < 40 && m_tabs.IsSyncTimerPending(); ++i) {
        plat::App::processEvents(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(m_tabs.IsSyncTimerPending());
    const int before = m_tabs.GetSyncCount();
    plat::MdiChild* a = m_main.createChildFrame("", "A");
    const std::uint32_t timer = m_tabs.GetSyncTimerId();
    EXPECT_NE(timer, 0u);
    plat::MdiChild* b = m_main.createChildFrame("", "B");
    m_main.mdiActivate(a);
    m_main.mdiActivate(b);
    b->destroy();
    EXPECT_EQ(m_tabs.GetSyncTimerId(), timer);  // one timer, not postponed
    EXPECT_FALSE(m_tabs.StartSyncTimer());
    for (int i = 0; i < 40 && m_tabs.IsSyncTimerPending(); ++i) {
        plat::App::processEvents(50);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(m_tabs.IsSyncTimerPending());
    EXPECT_EQ(m_tabs.GetSyncCount(), before + 1);
}

TEST_F(TabManagerSyncTest, EdgeCodesGivePlacementStylesAndAnUnknownEdgeReservesNoRoom)
{
    EXPECT_EQ(CTabManagerWnd::EdgeStyle(0), 0x20000u);
    EXPECT_EQ(CTabManagerWnd::EdgeStyle(1), 0x80000u);
    EXPECT_EQ(CTabManagerWnd::EdgeStyle(2), 0x10000u);
    EXPECT_EQ(CTabManagerWnd::EdgeStyle(3), 0x40000u);
    EXPECT_EQ(CTabManagerWnd::EdgeStyle(4), 4u);
    std::filesystem::create_directories(m_dir / "Setting");
    std::ofstream(m_dir / "Setting/AdvanceFile.cfg") << "[Tab设置]\n页面页签管理排列=4\n页面页签管理项=8\n";
    ASSERT_TRUE(m_tabs.CreateTabStrip());
    plat::Rect rc{0, 0, 800, 600};
    m_tabs.CalcWindowRect(&rc);
    EXPECT_EQ(rc, (plat::Rect{0, 0, 800, 600}));
}

TEST_F(TabManagerSyncTest, ATopStripTakesItsHeightAndTwelvePixels)
{
    std::ofstream(m_dir / "Setting/AdvanceFile.cfg") << "[Tab设置]\n页面页签管理排列=0\n";
    ASSERT_TRUE(m_tabs.CreateTabStrip());
    plat::Rect rc{0, 0, 800, 600};
    m_tabs.CalcWindowRect(&rc);
    EXPECT_EQ(rc.top, COstCoolTab::kStripHeight + 12);
    EXPECT_EQ(rc.bottom, 600);
}

} // namespace tabmanagerwndsynctest_local

namespace tabmanagerwndsynctest_local {

TEST_F(TabManagerSyncTest, GroupWritersNeedACurrentGroupAndMakeTheFile)
{
    ASSERT_FALSE(plat::fileExists(TabFile()));
    PageInfo page;
    page.m_strName = "页面A";
    plat::profile::writeString(kTabGroupSection, kTabGroupKey, "", CPublicData::MainProfilePath());
    EXPECT_EQ(AddPageToCurrentGroup(&page), 0);
    EXPECT_EQ(AddPageToCurrentGroup(nullptr), 0);
    EXPECT_FALSE(plat::fileExists(TabFile()));
    plat::profile::writeString(kTabGroupSection, kTabGroupKey, "组", CPublicData::MainProfilePath());
    EXPECT_EQ(AddPageToCurrentGroup(&page), 1);
    EXPECT_EQ(plat::profile::readString("组", "页面A", "", TabFile()), "页面A");
    EXPECT_EQ(CTabManagerWnd::AddToGroup("页面B"), 1);
    EXPECT_EQ(plat::profile::keyNames("组", TabFile()), (std::vector<std::string>{"页面A", "页面B"}));
}

} // namespace tabmanagerwndsynctest_local
