// The right-hand panel view: its default tabs, panel windows, wheel over a panel and the
// instruments it refuses.
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "view/ViewRight.h"

#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "chart/right/WndPieChart.h"
#include "chart/right/RightDispBase.h"
#include "chart/right/RightPaneRecord.h"
#include "dialogs/trading/WndAlarmList.h"
#include "chart/right/CutRMainManager.h"
#include "chart/right/CutRBottom.h"
#include "platform/ui/Messages.h"
#include "quote/right/DefBuySellOrder.h"
#include "view/TabRight.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

namespace viewrightpaneltest_local {

using namespace pagework;

// A panel host that counts the keys it gets.
class CountingPanel : public CDefRightBase {
public:
    std::vector<std::uint32_t> keys;
    void OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override { keys.push_back(key); }
};

class RightPanel : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("right", plat::Rect{0, 0, 900, 600});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        view.reset();
        if (CPublicData* pd = GetPublicData()) pd->ClearOptions(0x200000, 0);
        PageWorkTest::TearDown();
    }
    void Make()
    {
        view = std::make_unique<CViewRight>();
        ASSERT_TRUE(view->createView(*frame, plat::Rect{0, 0, 300, 500}, plat::AFX_IDW_PANE_FIRST, nullptr));
    }
    std::vector<std::string> TabTexts()
    {
        std::vector<std::string> out;
        CTabRight* tab = view->GetRightTab();
        for (int i = 0; tab && i < tab->GetItemCount(); ++i) out.push_back(tab->GetItemPtr(i)->text);
        return out;
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<CViewRight> view;
};

TEST_F(RightPanel, TheDefaultTabsAndTheirPanelWindows)
{
    Make();
    // A view of kind 0 shows no cost tab.
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"笔", "价", "指", "值", "配", "财"}));
    CTabRight* tab = view->GetRightTab();
    view->SetViewKind(4);
    tab->ClearTabs();
    tab->LoadTabs(view.get(), nullptr);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"笔", "价", "指", "值", "配", "成", "财"}));
    const std::uintptr_t ids[] = {40001, 40002, 40004, 40034, 40032, 40008, 40030};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tab->GetItemPtr(i)->data, ids[i]) << i;
    for (int id : {40030, 40032, 40034}) EXPECT_NE(view->FindPanelWindow(id), nullptr) << id;
    EXPECT_EQ(view->FindPanelWindow(40008), nullptr);
    for (int kind : {0, 3, 6, 7, 15}) {
        view->SetViewKind(kind);
        tab->ClearTabs();
        tab->LoadTabs(view.get(), nullptr);
        EXPECT_EQ(tab->FindTabByData(40008), -1) << kind;
    }
}

// An index's pane takes none of the strip's tabs: the strip goes while the manager shows it (a
// click on 价 there lit the tab and left the panel as it was) and comes back for a share.
TEST_F(RightPanel, TheStripGoesWhileAnIndexsPaneIsShownAndComesBackForAShare)
{
    Make();
    view->show(plat::SW_SHOW);
    CTabRight* tab = view->GetRightTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());
    CKtView& asView = *view;
    asView.ShowTabBar(false);
    EXPECT_FALSE(tab->isVisible());
    asView.ShowTabBar(false);
    EXPECT_FALSE(tab->isVisible());
    asView.ShowTabBar(true);
    EXPECT_TRUE(tab->isVisible());
    // A strip hidden for another reason stays hidden.
    tab->show(plat::SW_HIDE);
    asView.ShowTabBar(false);
    asView.ShowTabBar(true);
    EXPECT_FALSE(tab->isVisible());
}

TEST_F(RightPanel, TheCostTabIsLeftOutUnderItsOption)
{
    ASSERT_NE(GetPublicData(), nullptr);
    GetPublicData()->SetOptions(0x200000, 0);
    Make();
    view->SetViewKind(4);
    view->GetRightTab()->ClearTabs();
    view->GetRightTab()->LoadTabs(view.get(), nullptr);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"笔", "价", "指", "值", "配", "财"}));
}

TEST_F(RightPanel, ThePieChartIsMadeOnceAndASecondWindowForAnIdIsDestroyed)
{
    Make();
    plat::Window* pie = view->GetPanelWindow(40035, nullptr);
    ASSERT_NE(pie, nullptr);
    EXPECT_NE(dynamic_cast<CWndPieChart*>(pie), nullptr);
    EXPECT_EQ(view->GetPanelWindow(40035, nullptr), pie);
    auto second = std::make_unique<CWndPieChart>();
    ASSERT_TRUE(second->Create(view.get(), 40035));
    CWndPieChart* offered = second.get();
    EXPECT_EQ(view->AddPanelWindow(40035, std::move(second)), 0);
    EXPECT_EQ(view->FindPanelWindow(40035), pie);
    (void)offered;
}

TEST_F(RightPanel, WheelNotchesOverThePanelWindowBecomeUpKeys)
{
    Make();
    auto counting = std::make_unique<CountingPanel>();
    ASSERT_TRUE(counting->Create(view.get(), 40031));
    counting->moveWindow(plat::Rect{0, 0, 300, 300});
    CountingPanel* panel = counting.get();
    ASSERT_EQ(view->AddPanelWindow(40031, std::move(counting)), 1);
    view->GetRightTab()->AddPanelTab(view.get(), 40031, -1);
    view->GetRightTab()->SetCurSel(view->GetRightTab()->FindTabByData(40031));
    const plat::Point screen = view->clientToScreen(plat::Point{50, 50});
    view->send(plat::WM_MOUSEWHEEL, plat::makeWParam(0, 360), plat::makeLParam(screen.x, screen.y));
    EXPECT_EQ(panel->keys, (std::vector<std::uint32_t>{plat::VK_UP, plat::VK_UP, plat::VK_UP}));
}

// The function keys are the page's (F1 and F2 open the instrument's details), the arrows the
// shown panel's.
TEST_F(RightPanel, TheFunctionKeysGoToThePagesHandlerAndTheArrowsToThePanel)
{
    Make();
    frame->setActiveView(view.get());
    ASSERT_EQ(frame->GetActivePage(), view.get());
    const formula::FormulaParamInfo record = Record(105, Stock("600000"), 6);
    view->SetCurrentCode(&record);
    auto counting = std::make_unique<CountingPanel>();
    ASSERT_TRUE(counting->Create(view.get(), 40031));
    CountingPanel* panel = counting.get();
    ASSERT_EQ(view->AddPanelWindow(40031, std::move(counting)), 1);
    view->GetRightTab()->AddPanelTab(view.get(), 40031, -1);
    view->GetRightTab()->SetCurSel(view->GetRightTab()->FindTabByData(40031));
    const struct {
        std::uint32_t key;
        bool toPanel;
        bool opensPage;
    } cases[] = {
        {plat::VK_F1, false, true}, {plat::VK_F2, false, true},
        {plat::VK_UP, true, false}, {plat::VK_DOWN, true, false},
    };
    for (const auto& c : cases) {
        panel->keys.clear();
        services.opened.clear();
        view->OnKeyDownDefault(c.key, 1, 0);
        EXPECT_EQ(panel->keys == std::vector<std::uint32_t>{c.key}, c.toPanel) << c.key;
        EXPECT_EQ(!services.opened.empty(), c.opensPage) << c.key;
        if (c.opensPage && !services.opened.empty()) {
            EXPECT_EQ(services.opened.back(), (std::pair<int, bool>{kPaneDetailView, true})) << c.key;
        }
    }
}

TEST_F(RightPanel, AnIndexInstrumentLeavesThePanelAsItWas)
{
    Make();
    StockUserInfo* share = Stock("600000");
    view->ShowPanel(40031);
    auto* book = dynamic_cast<CDefBuySellOrder*>(view->FindPanelWindow(40031));
    ASSERT_NE(book, nullptr);
    view->ShowStock(share, 0, 0, 0);
    EXPECT_EQ(book->GetStock(), share);
    view->ShowStock(Stock("1A0001"), 0, 0, 0);
    EXPECT_EQ(book->GetStock(), share);
}

// The 指 tab shows the market's index in the panel; the panel itself keeps the share, so every
// other tab after it shows the share's form and ticks again.
TEST_F(RightPanel, TheIndexTabLeavesThePanelOnTheShareForTheOtherTabs)
{
    Make();
    StockUserInfo* share = Stock("600000");
    ASSERT_TRUE(view->MakePane().RightPaneManager(share, kViewKindStockTrend));
    view->ShowStock(share, 0, 0, 0);
    CCutRMainManager* manager = view->GetPanelManager();
    ASSERT_NE(manager, nullptr);
    CCutRBottom* pane = manager->GetStockPane();
    ASSERT_NE(pane, nullptr);
    view->ShowPanel(40004);
    ASSERT_EQ(pane->GetCurrentTab(), 40004);
    CKtDrawObj* index = pane->GetSlot(CCutRBottom::kIndexTrend);
    ASSERT_NE(index, nullptr);
    ASSERT_NE(index->GetStock(), nullptr);
    EXPECT_EQ(index->GetStock()->key.codeText(), "1A0001");
    for (int tab : {40001, 40002, 40004, 40001}) {
        view->ShowPanel(tab);
        EXPECT_EQ(pane->GetCurrentTab(), tab);
        ASSERT_NE(pane->CKtDrawObj::GetStock(), nullptr) << tab;
        EXPECT_EQ(pane->CKtDrawObj::GetStock()->key, share->key) << tab;
        if (tab != 40004) {
            ASSERT_NE(pane->GetStock(), nullptr) << tab;
            EXPECT_EQ(pane->GetStock()->key, share->key) << tab;
        }
    }
}

// The bottom pane shows the order-book tab: its host is made in the pane's area with the
// pane's stock, and the pane's request collection gets the host's snapshot request.
TEST_F(RightPanel, TheOrderBookTabOfTheBottomPaneMakesItsHostAndRequest)
{
    Make();
    StockUserInfo* share = Stock("600000");
    const plat::Rect area{0, 0, 200, 300};
    RightPaneViewRecord show;
    show.words[RightPaneViewRecord::kAction] = RightPaneViewRecord::kShow;
    show.words[RightPaneViewRecord::kTab] = 40031;
    show.words[RightPaneViewRecord::kArea] = reinterpret_cast<std::uintptr_t>(&area);
    show.words[RightPaneViewRecord::kStock] = reinterpret_cast<std::uintptr_t>(share);
    EXPECT_EQ(view->DispatchPageMessage(40031, &show), 1);
    auto* book = dynamic_cast<CDefBuySellOrder*>(view->FindPanelWindow(40031));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetStock(), share);
    EXPECT_TRUE(book->isVisible());

    int length = -1;
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    RightPaneViewRecord ask;
    ask.words[RightPaneViewRecord::kAction] = RightPaneViewRecord::kNotice;
    ask.words[RightPaneViewRecord::kTab] = 40031;
    ask.words[RightPaneViewRecord::kLength] = reinterpret_cast<std::uintptr_t>(&length);
    ask.words[RightPaneViewRecord::kStock] = reinterpret_cast<std::uintptr_t>(share);
    ask.words[RightPaneViewRecord::kBuffers] = reinterpret_cast<std::uintptr_t>(&buffers);
    ask.words[RightPaneViewRecord::kLengths] = reinterpret_cast<std::uintptr_t>(&lengths);
    view->DispatchPageMessage(40031, &ask);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(buffers.size(), 1u);
    ASSERT_EQ(lengths, (std::vector<std::uint16_t>{36}));
    EXPECT_EQ(buffers[0][0] | (buffers[0][1] << 8), 0x0602);
    // Hidden again when the pane leaves the tab.
    view->DispatchPageMessage(40031, nullptr);
    EXPECT_FALSE(book->isVisible());
}

} // namespace viewrightpaneltest_local

namespace viewrightpaneltest_local {

TEST_F(RightPanel, TheShortTermEventListGetsThePanesEventObjectAsItsOwner)
{
    Make();
    view->ShowPanel(40038);
    auto* list = dynamic_cast<CWndAlarmList*>(view->FindPanelWindow(40038));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetOwner(), nullptr);
    // The manager of the panel's panes makes the tab's event object when it shows the tab.
    CCutRMainManager manager;
    manager.ShowPanel(40038);
    view->GiveEventListItsOwner(&manager);
    ASSERT_NE(list->GetOwner(), nullptr);
    EXPECT_EQ(list->GetOwner()->GetTab(), 40038);
}

} // namespace viewrightpaneltest_local

namespace viewrightpaneltest_local {

// The strip takes the list the bottom-tab settings keep for the view's page kind and market;
// the default set stays where no usable list is kept.
TEST_F(RightPanel, TheStripTakesTheListKeptForItsPageKindAndMarket)
{
    const std::vector<std::string> defaults{"笔", "价", "指", "值", "配", "财"};
    struct Case {
        const char* file;
        std::int32_t first;
        std::uint16_t market;
        std::vector<std::string> tabs;
    } cases[] = {
        // No code yet: the list of share pages.
        {"[个股]\n0-1000=40001-笔;40038-异;\n", 0, 0, {"笔", "异"}},
        {"[个股]\n0-1000=40001-笔;\n1-1000=40003-势;40038-异;\n", 96, 0x1101, {"势", "异"}},
        {"[个股]\n0-1000=40001-笔;\n0-2000=40013-盘;40002-价;\n", 0, 0x2101, {"盘", "价"}},
        // Ids without a panel and the cost tab on a view of kind 0 are left out.
        {"[个股]\n0-1000=49999-x;40008-成;40034-值;;\n", 0, 0, {"值"}},
        // Every row deleted, nothing usable, or another market's list: the default set.
        {"[个股]\n0-1000=\n", 0, 0, defaults},
        {"[个股]\n0-1000=49999-x;\n", 0, 0, defaults},
        {"[个股]\n0-2000=40013-盘;\n", 0, 0x1101, defaults},
        {"", 0, 0, defaults},
    };
    Make();
    CTabRight* tab = view->GetRightTab();
    for (const Case& c : cases) {
        frametest::WriteFile(dir / "Setting" / "RightTabFile.cfg", c.file);
        view->GetCurrentCode()->first = c.first;
        view->GetCurrentCode()->market = c.market;
        tab->ClearTabs();
        tab->LoadTabs(view.get(), nullptr);
        EXPECT_EQ(TabTexts(), c.tabs) << c.file;
    }
    // The event tab made from a kept list has its list window.
    EXPECT_NE(dynamic_cast<CWndAlarmList*>(view->FindPanelWindow(40038)), nullptr);
}

} // namespace viewrightpaneltest_local

namespace viewrightpaneltest_local {

// Chosen on the strip, the event tab's list gets the pane's event object, so its menu offers
// the event types (only the panel command gave it one).
TEST_F(RightPanel, TheEventTabChosenOnTheStripGivesItsListTheOwner)
{
    frametest::WriteFile(dir / "Setting" / "RightTabFile.cfg", "[个股]\n0-1000=40001-笔;40038-异;\n");
    Make();
    ASSERT_TRUE(view->MakePane().RightPaneManager(Stock("600000"), 0));
    ASSERT_NE(view->GetPanelManager(), nullptr);
    CTabRight* tab = view->GetRightTab();
    ASSERT_EQ(TabTexts(), (std::vector<std::string>{"笔", "异"}));
    auto* list = dynamic_cast<CWndAlarmList*>(view->FindPanelWindow(40038));
    ASSERT_NE(list, nullptr);
    tab->SetCurSel(tab->FindTabByData(40038));
    TabStripNotification note;
    view->send(plat::registerMessage(kMsgChangeActiveTab), 0, reinterpret_cast<plat::LParam>(&note));
    ASSERT_NE(list->GetOwner(), nullptr);
    EXPECT_EQ(list->GetOwner()->GetTab(), 40038);
    EXPECT_EQ(view->GetPanelManager()->GetStockPane()->GetCurrentTab(), 40038);
}

} // namespace viewrightpaneltest_local

namespace viewrightpaneltest_local {

// The strip follows the instrument shown: another market kind takes the list kept for it (or
// the default set), the panel shown stays where its tab is still there, and a strip loaded
// with a given list keeps it.
TEST_F(RightPanel, TheStripFollowsTheMarketOfTheInstrumentShown)
{
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("香港", 0x2100, 20051215, 1, {{"主板", 0x2101, 1, 0}},
                                                    {{"长江实业", 0x2101, "00001", 1, 0}})),
              nullptr);
    StockUserInfo* hk = FindStockByCodeText("00001", 0x2100, kFindByCode, false);
    ASSERT_NE(hk, nullptr);
    frametest::WriteFile(dir / "Setting" / "RightTabFile.cfg",
                         "[个股]\n0-1000=40001-笔;40038-异;\n1-1000=40001-笔;40002-价;40038-异;\n"
                         "1-2000=40013-盘;40002-价;\n");
    const std::vector<std::string> share{"笔", "价", "异"}, hongKong{"盘", "价"};
    Make();
    struct Step {
        StockUserInfo* stock;
        int choose;  // the panel chosen before the step, 0 none
        std::vector<std::string> tabs;
        int shown;  // the panel shown after it
    } steps[] = {
        {Stock("600000"), 40038, share, 40038},
        // The event list has no tab among Hong Kong's: the first tab is shown.
        {hk, 0, hongKong, 40013},
        // 价 is on both strips and stays shown.
        {Stock("600015"), 40002, share, 40002},
        {hk, 0, hongKong, 40002},
        // The same market kind again: nothing changes.
        {hk, 40013, hongKong, 40013},
    };
    for (const Step& step : steps) {
        if (step.choose) view->ShowPanel(step.choose);
        view->ShowStock(step.stock, 0, 0, 0);
        EXPECT_EQ(TabTexts(), step.tabs) << step.stock->key.codeText();
        EXPECT_EQ(view->GetCurrentPanel(), step.shown) << step.stock->key.codeText();
        CTabRight* tab = view->GetRightTab();
        EXPECT_EQ(tab->GetCurSel(), tab->FindTabByData(std::uintptr_t(step.shown))) << step.stock->key.codeText();
    }
    // The chart the panel follows tells its page kind: the shares' K-line list, Hong Kong's
    // intraday one; an index leaves the strip as it was.
    view->OnPanelFollows(Stock("600000"), kViewKindStockTech);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"笔", "异"}));
    view->OnPanelFollows(hk, kViewKindStockTrend);
    EXPECT_EQ(TabTexts(), hongKong);
    view->OnPanelFollows(Stock("1A0001"), kViewKindStockTech);
    EXPECT_EQ(TabTexts(), hongKong);
    // Without a kept list for the market kind: the default set.
    frametest::WriteFile(dir / "Setting" / "RightTabFile.cfg", "[个股]\n1-1000=40001-笔;40038-异;\n");
    view->ShowStock(Stock("600000"), 0, 0, 0);
    view->ShowStock(hk, 0, 0, 0);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"笔", "价", "指", "值", "配", "财"}));
    // A list the caller gave stays.
    const std::vector<int> given{40000};
    view->GetRightTab()->ClearTabs();
    view->GetRightTab()->LoadTabs(view.get(), &given);
    const std::vector<std::string> before = TabTexts();
    view->ShowStock(Stock("600000"), 0, 0, 0);
    EXPECT_EQ(TabTexts(), before);
}

} // namespace viewrightpaneltest_local
