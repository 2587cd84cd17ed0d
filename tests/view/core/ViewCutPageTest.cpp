// The page in its child frame: registration, links both ways, the page's timers and automatic
// paging, the key tables after a page goes.
#include "view/ViewCutPage.h"

#include "chart/CutTechAnalysis.h"
#include "common/settings/PublicData.h"
#include "app/mainframe/MainFrame.h"
#include "frame/FrameTestSupport.h"
#include "host/CommandIds.h"
#include "platform/ui/TestSupport.h"
#include "dialogs/settings/KeyTables.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

namespace viewcutpagetest_local {

using namespace frametest;

class TimerPage : public CViewCutPage {
public:
    ~TimerPage() override { destroy(); }
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        keys.push_back(key);
        return 1;
    }
    int IsNewTradingDay() override { return tradingDay ? 1 : 0; }
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override
    {
        selected.push_back(key);
        return 1;
    }
    // Gives the page a current pane (the paging needs one).
    void GivePane()
    {
        Panes().SetOwn(ViewPane::TechAnalysis, std::make_unique<CCutTechAnalysis>());
        SetCurrentPane(Panes().Own(ViewPane::TechAnalysis));
    }
    std::vector<std::uint32_t> keys;
    std::vector<int> selected;
    bool tradingDay = false;
};

class PageTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        plat::test::useSimulatedTimers(true);
        frame = Open("pages", plat::Rect{0, 0, 900, 700});
        ASSERT_NE(frame, nullptr);
        CPublicData* data = GetPublicData();
        if (!data->LookupSetting(kOptionAutoPaging)) data->LoadSettings();
        option = data->LookupSetting(kOptionAutoPaging);
        if (option) saved = option->strValue;
        SetMinuteFlag(1);
    }
    void TearDown() override
    {
        if (option) option->strValue = saved;
        plat::test::useSimulatedTimers(false);
        ClearKeyTables();
        FrameTest::TearDown();
    }
    std::unique_ptr<TimerPage> MakePage(std::uint32_t id = plat::AFX_IDW_PANE_FIRST)
    {
        auto page = std::make_unique<TimerPage>();
        EXPECT_TRUE(page->createView(*frame, plat::Rect{0, 0, 400, 300}, id, nullptr));
        return page;
    }
    CKtChildFrame* frame = nullptr;
    OstSettingProperty* option = nullptr;
    std::string saved;
};

} // namespace viewcutpagetest_local
using namespace viewcutpagetest_local;

TEST_F(PageTest, APageJoinsItsFrameOnceAndLeavesItWhenItGoes)
{
    auto first = MakePage();
    auto second = MakePage(plat::AFX_IDW_PANE_FIRST + 1);
    ASSERT_NE(frame->GetSplitViews(), nullptr);
    EXPECT_EQ(*frame->GetSplitViews(), (std::vector<CViewCutPage*>{first.get(), second.get()}));
    EXPECT_EQ(ChildFrameProbe::GetMainPage(*frame), first.get());
    EXPECT_EQ(first->GetStockManager(), static_cast<CKtBaseMainFrame*>(frame));
    EXPECT_EQ(first->GetFramePages(), frame->GetSplitViews());
    frame->AddPage(first.get(), false);
    EXPECT_EQ(frame->GetSplitViews()->size(), 2u);

    frame->SetFocusView(second.get());
    EXPECT_TRUE(second->IsOwnerPageValid());
    EXPECT_FALSE(first->IsOwnerPageValid());
    first.reset();
    EXPECT_EQ(*frame->GetSplitViews(), (std::vector<CViewCutPage*>{second.get()}));
    EXPECT_EQ(ChildFrameProbe::GetMainPage(*frame), nullptr);
    // A page going tells the frame to forget its active page.
    EXPECT_FALSE(second->IsOwnerPageValid());
}

TEST_F(PageTest, APageOutsideAFrameTouchesNoFrame)
{
    TimerPage page;
    ASSERT_TRUE(page.createView(main, plat::Rect{0, 0, 100, 100}, 7, nullptr));
    EXPECT_EQ(page.GetChildFrame(), nullptr);
    EXPECT_EQ(page.GetFramePages(), nullptr);
    EXPECT_EQ(page.GetStockManager(), nullptr);
    page.destroy();
    EXPECT_TRUE(frame->GetSplitViews()->empty());
}

TEST_F(PageTest, LinksAreMutualAndAPageGoingClearsThePartnersLink)
{
    auto a = MakePage();
    auto b = MakePage(plat::AFX_IDW_PANE_FIRST + 1);
    auto sub = MakePage(plat::AFX_IDW_PANE_FIRST + 2);
    a->Links().Link(b.get());
    EXPECT_EQ(b->Links().Partner(), a.get());
    EXPECT_EQ(a->Links().Target(), b.get());
    b->Links().AddSub(sub.get());
    EXPECT_EQ(sub->Links().Partner(), b.get());
    b.reset();
    EXPECT_EQ(a->Links().Partner(), nullptr);
    EXPECT_EQ(sub->Links().Partner(), nullptr);
    EXPECT_EQ(a->Links().Target(), nullptr);
    // A sub-page going leaves its page's list.
    auto owner = MakePage(plat::AFX_IDW_PANE_FIRST + 3);
    owner->Links().AddSub(sub.get());
    sub.reset();
    EXPECT_TRUE(owner->Links().Subs().empty());
}

TEST_F(PageTest, TakeItemByIdRemovesTheFirstPageWithTheKey)
{
    auto a = MakePage();
    auto b = MakePage(plat::AFX_IDW_PANE_FIRST + 1);
    std::vector<CViewCutPage*> pages{a.get(), b.get(), a.get()};
    EXPECT_EQ(TakeItemById(b.get(), &pages), b.get());
    EXPECT_EQ(pages, (std::vector<CViewCutPage*>{a.get(), a.get()}));
    EXPECT_EQ(TakeItemById(&pages, &pages), nullptr);
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(TakeItemById(a.get(), nullptr), nullptr);
}

TEST_F(PageTest, ChartKindsOfThePage)
{
    TimerPage page;
    for (int kind = 0; kind <= 22; ++kind) {
        page.SetViewKind(kind);
        const bool chart = (kind >= 3 && kind <= 7) || kind == 9 || kind == 15 || kind == 17;
        EXPECT_EQ(page.IsChartKind(), chart) << kind;
    }
}

TEST_F(PageTest, PagingRunsAtTheOptionsIntervalAndPagesDownOncePerTick)
{
    if (!option) GTEST_SKIP() << "the option table has no paging interval";
    auto page = MakePage();
    page->AutoPaging().Set(true);
    EXPECT_FALSE(page->AutoPaging().IsOn()) << "without a pane nothing happens";
    EXPECT_FALSE(plat::test::hasSimulatedTimer(page->id(), kPageTimerAutoPaging));
    page->GivePane();

    option->strValue = "0.5";
    page->AutoPaging().Set(true);
    EXPECT_TRUE(page->AutoPaging().IsOn());
    EXPECT_EQ(plat::test::simulatedTimerInterval(page->id(), kPageTimerAutoPaging), 500u);
    plat::test::advanceSimulatedTime(500);
    EXPECT_EQ(page->keys, (std::vector<std::uint32_t>{plat::VK_NEXT}));
    plat::test::advanceSimulatedTime(500);
    EXPECT_EQ(page->keys.size(), 2u) << "the timer keeps running";
    EXPECT_EQ(plat::test::simulatedTimerInterval(page->id(), kPageTimerAutoPaging), 500u);

    page->AutoPaging().Set(false);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(page->id(), kPageTimerAutoPaging));
    for (const char* text : {"", "0", "abc", "-2"}) {
        option->strValue = text;
        page->AutoPaging().Set(true);
        EXPECT_EQ(plat::test::simulatedTimerInterval(page->id(), kPageTimerAutoPaging), 1000u) << text;
        EXPECT_EQ(option->strValue, "1") << text;
    }
    option->strValue = "3";
    page->AutoPaging().Set(true);
    EXPECT_EQ(plat::test::simulatedTimerInterval(page->id(), kPageTimerAutoPaging), 3000u);
}

TEST_F(PageTest, TradingDayTimerSendsOnceUntilAMinuteRanOut)
{
    auto page = MakePage();
    page->setTimer(kPageTimerTradingDay, kPageMinuteTimerMs);
    auto sent = [this] {
        return std::count(ChildFrameProbe::GetReceivedCommands(*frame).begin(), ChildFrameProbe::GetReceivedCommands(*frame).end(),
                          kCmdReinitialise);
    };
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(sent(), 0) << "the trading-day test does not hold";
    page->tradingDay = true;
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(GetMinuteFlag(), 0);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(page->id(), kPageTimerMinute));
    // The next tick falls due with the minute timer but was armed first: it finds no flag.
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(sent(), 1);
    EXPECT_EQ(GetMinuteFlag(), 1);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(page->id(), kPageTimerMinute));
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(sent(), 2);

    // Without a minute gone by the test alone does not send.
    page->killTimer(kPageTimerMinute);
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(sent(), 2);
}

TEST_F(PageTest, ThePendingSelectionTimerIsAHandleThatSelectsOnce)
{
    auto page = MakePage();
    const std::uint32_t id = page->Pending().Start(nullptr, 200);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, std::uint32_t(reinterpret_cast<std::uintptr_t>(page->Pending().Find(id))));
    ASSERT_NE(page->Pending().Find(id), nullptr);
    EXPECT_EQ(page->Pending().Find(id)->running, 1);
    plat::test::advanceSimulatedTime(200);
    EXPECT_EQ(page->selected, (std::vector<int>{34}));
    EXPECT_EQ(page->Pending().Find(id)->running, 0);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_EQ(page->selected.size(), 1u);
    // Another page's id selects nothing here.
    auto other = MakePage(plat::AFX_IDW_PANE_FIRST + 1);
    EXPECT_EQ(other->Pending().Find(id), nullptr);
}

TEST_F(PageTest, TheFormulaTimerStopsItself)
{
    auto page = MakePage();
    page->GivePane();
    page->setTimer(kPageTimerFormula, 1000);
    plat::test::advanceSimulatedTime(1000);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(page->id(), kPageTimerFormula));
}

TEST_F(PageTest, AHotKeyStillWorksAfterAPageWent)
{
    SetHotKey(0, 'Q', 15);
    auto page = MakePage();
    SetLastClickedPage(page.get());
    page->AutoPaging().Set(true);
    page.reset();
    EXPECT_EQ(FindHotKeyKind(MakeKeyCode(0, 'Q')), 15);
    EXPECT_EQ(GetLastClickedPage(), nullptr);
    // A page going leaves another's last click alone.
    auto kept = MakePage();
    SetLastClickedPage(kept.get());
    MakePage(plat::AFX_IDW_PANE_FIRST + 1).reset();
    EXPECT_EQ(GetLastClickedPage(), kept.get());
    SetLastClickedPage(nullptr);
}
