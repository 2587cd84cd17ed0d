// The tabbed page container: tab titles of one family, the strip shown from two tabs on,
// closing tabs, keypad paging and instrument changes with the paired instruments.
#include "host/Messages.h"
#include "view/containers/KtTabManagerView.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "host/CommandIds.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/controls/Menu.h"
#include "platform/ui/DeferredDelete.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "view/containers/ContainerTestSupport.h"
#include "view/views/ViewTopPage.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <span>

namespace ktabmanagerviewtest_local {

using namespace containertest;

// A container that records message 1044.
class RecordingContainer : public CKtTabManagerView {
public:
    ~RecordingContainer() override { destroy(); }
    int lastTabClosed = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == kMsgLastTabClosed) ++lastTabClosed;
        return CKtTabManagerView::onMessage(msg, w, l);
    }
};

class TabManagerTest : public UnitFrameTest {
protected:
    void SetUp() override
    {
        UnitFrameTest::SetUp();
        ASSERT_TRUE(tabs.createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST + 5, nullptr));
    }
    void TearDown() override
    {
        tabs.destroy();
        ResetStockPairs();
        ClearAllBourses();
        UnitFrameTest::TearDown();
    }
    std::vector<std::string> Titles()
    {
        std::vector<std::string> out;
        COstCoolTab* strip = tabs.GetTabCtrl();
        for (int i = 0; strip && i < strip->GetItemCount(); ++i) out.push_back(strip->GetItemPtr(i)->text);
        return out;
    }
    void LoadMarkets()
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {{"指数", 0x1100, 1, 0}, {"A股", 0x1101, 1, 1}},
                                                        {{"上证指数", 0x1100, "000001", 3000, 0}, {"浦发银行", 0x1101, "600000", 1000, 0}})),
                  nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20051215, 1, {{"A股", 0x1201, 1, 0}},
                                                        {{"平安银行", 0x1201, "000001", 1200, 0}})),
                  nullptr);
    }
    StockUserInfo* Stock(std::uint16_t market, const std::string& code)
    {
        const CodeInfo key(market, code);
        return FindStockByCodeInfo(&key, false);
    }
    void WritePairs(const std::string& body)
    {
        std::ofstream(dir / "Setting" / "StockToStock.ini") << "[code]\n" << body;
    }
    RecordingContainer tabs;
};

} // namespace ktabmanagerviewtest_local
using namespace ktabmanagerviewtest_local;

TEST(TabTitleFamily, TheTitleOrTheTitleColonANumber)
{
    struct Case {
        const char* text;
        const char* title;
        bool family;
    } const cases[] = {
        {"日线", "日线", true},   {"日线:1", "日线", true},  {"日线:12", "日线", true}, {"报价", "价", false},
        {"日线:", "日线", false}, {"日线:a", "日线", false}, {"日线图", "日线", false}, {"价:2", "价", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTabTitleOfFamily(c.text, c.title), c.family) << c.text << " / " << c.title;
}

TEST_F(TabManagerTest, EqualTitlesAreNumberedAndOthersStayAsTheyAre)
{
    for (int i = 0; i < 3; ++i) ASSERT_NE(AddPage(tabs, "日线"), nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"日线:1", "日线:2", "日线:3"}));
    ASSERT_NE(AddPage(tabs, "报价"), nullptr);
    ASSERT_NE(AddPage(tabs, "价"), nullptr);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"日线:1", "日线:2", "日线:3", "报价", "价"}));
    EXPECT_EQ(tabs.GetActiveIndex(), 4);
}

TEST_F(TabManagerTest, TheStripShowsFromTwoTabsOnAndTheLastCloseSends1044)
{
    COstCoolTab* strip = tabs.GetTabCtrl();
    ASSERT_NE(strip, nullptr);
    ProbePage* first = AddPage(tabs, "分时");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FALSE(tabs.TestViewStyle(kTabViewStyleStrip));
    ProbePage* second = AddPage(tabs, "日线");
    EXPECT_TRUE(strip->isVisible());
    EXPECT_TRUE(tabs.TestViewStyle(kTabViewStyleStrip));
    // The shown page fills the room above the strip (tabs at the bottom until style 8).
    EXPECT_EQ(second->rectInParent().bottom, tabs.clientRect().bottom - COstCoolTab::kStripHeight);
    EXPECT_EQ(strip->rectInParent().top, tabs.clientRect().bottom - COstCoolTab::kStripHeight);
    tabs.UpdateTabStrip(kTabViewStyleTop);
    EXPECT_EQ(second->rectInParent().top, COstCoolTab::kStripHeight);
    EXPECT_EQ(strip->GetStyle() & 0xF0000u, 0x20000u);
    tabs.UpdateTabStrip(kTabViewStyleTop);
    EXPECT_EQ(strip->GetStyle() & 0xF0000u, 0x80000u);
    EXPECT_FALSE(first->isVisible());

    EXPECT_TRUE(tabs.CloseActiveTab());
    EXPECT_EQ(tabs.GetActiveView(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(tabs.lastTabClosed, 0);

    EXPECT_FALSE(tabs.CloseActiveTab());
    EXPECT_EQ(tabs.lastTabClosed, 1);
    EXPECT_TRUE(tabs.GetInnerViews().empty());
    EXPECT_EQ(tabs.GetActiveView(), nullptr);
    EXPECT_EQ(strip->GetItemCount(), 0);
    EXPECT_EQ(plat::flushDeferredDeletes(), 2);
}

TEST_F(TabManagerTest, KeypadPlusAndMinusWrapAround)
{
    for (const char* title : {"a", "b", "c"}) AddPage(tabs, title);
    ASSERT_EQ(tabs.GetActiveIndex(), 2);
    struct Step {
        std::uint32_t vk;
        int expected;
    } const steps[] = {{107, 0}, {107, 1}, {109, 0}, {109, 2}, {107, 0}};
    for (const Step& s : steps) {
        tabs.OnKeyDown(s.vk, 1, 0);
        EXPECT_EQ(tabs.GetTabCtrl()->GetCurSel(), s.expected) << s.vk;
        EXPECT_EQ(tabs.GetActiveIndex(), s.expected) << s.vk;
    }
}

TEST_F(TabManagerTest, PairLinkGivesTheShownPageThePairOrNothing)
{
    LoadMarkets();
    WritePairs("1100.600000=1200.000001\n1100.BAD=1200.000001\nnot-a-pair=1\n");
    ProbePage* hidden = AddPage(tabs, "a");
    ProbePage* shown = AddPage(tabs, "b");
    tabs.AddViewStyle(kTabViewStylePairLink, false);
    StockUserInfo* pufa = Stock(0x1101, "600000");
    StockUserInfo* pingan = Stock(0x1201, "000001");
    ASSERT_NE(pufa, nullptr);
    ASSERT_NE(pingan, nullptr);

    tabs.ShowStock(pufa, 34, 0, 0);
    ASSERT_EQ(shown->shown.size(), 1u);
    EXPECT_EQ(shown->shown[0]->key.market, 0x1201);
    EXPECT_EQ(std::string(shown->shown[0]->key.code, 6), "000001");
    EXPECT_EQ(shown->kinds[0], 34u | 0x10000u);
    ASSERT_EQ(hidden->shown.size(), 1u);
    EXPECT_EQ(hidden->shown[0], pufa);

    // And back: the value's code maps to the key's instrument.
    tabs.ShowStock(pingan, 34, 0, 0);
    ASSERT_EQ(shown->shown.size(), 2u);
    EXPECT_EQ(std::string(shown->shown[1]->key.code, 6), "600000");
}

TEST_F(TabManagerTest, WithoutAPairTheShownPageKeepsItsInstrument)
{
    LoadMarkets();
    ProbePage* hidden = AddPage(tabs, "a");
    ProbePage* shown = AddPage(tabs, "b");
    tabs.AddViewStyle(kTabViewStylePairLink, false);
    tabs.ShowStock(Stock(0x1101, "600000"), 34, 0, 0);  // no StockToStock.ini at all
    EXPECT_TRUE(shown->shown.empty());
    EXPECT_EQ(hidden->shown.size(), 1u);
    // The file appears later: it is read on the next change.
    WritePairs("1100.600000=1200.000001\n");
    tabs.ShowStock(Stock(0x1101, "600000"), 34, 0, 0);
    EXPECT_EQ(shown->shown.size(), 1u);
}

TEST_F(TabManagerTest, AnIndexReachesOnlyTheShownPage)
{
    LoadMarkets();
    ProbePage* hidden = AddPage(tabs, "a");
    ProbePage* shown = AddPage(tabs, "b");
    StockUserInfo* index = Stock(0x1100, "000001");
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(CKtTabManagerView::IsIndexMarket(0x1100));
    EXPECT_TRUE(CKtTabManagerView::IsIndexMarket(0x110E));
    EXPECT_FALSE(CKtTabManagerView::IsIndexMarket(0x1101));
    EXPECT_FALSE(CKtTabManagerView::IsIndexMarket(0x4100));
    tabs.ShowStock(index, 34, 0, 0);
    EXPECT_TRUE(hidden->shown.empty());
    ASSERT_EQ(shown->shown.size(), 1u);
    EXPECT_EQ(shown->shown[0], index);
}

TEST_F(TabManagerTest, MovingTabsHandsEveryPageToTheTarget)
{
    ProbePage* a = AddPage(tabs, "日线");
    ProbePage* b = AddPage(tabs, "日线");
    tabs.ActivateTab(0);
    RecordingContainer target;
    ASSERT_TRUE(target.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST + 6, nullptr));
    ASSERT_TRUE(tabs.MoveTabsTo(&target));
    EXPECT_TRUE(tabs.GetInnerViews().empty());
    EXPECT_EQ(tabs.GetTabCtrl()->GetItemCount(), 0);
    EXPECT_EQ(target.GetInnerViews(), (std::vector<plat::View*>{a, b}));
    EXPECT_EQ(a->parent(), &target);
    EXPECT_EQ(target.GetActiveView(), a);
    std::vector<std::string> titles;
    for (int i = 0; i < target.GetTabCtrl()->GetItemCount(); ++i) titles.push_back(target.GetTabCtrl()->GetItemPtr(i)->text);
    EXPECT_EQ(titles, (std::vector<std::string>{"日线:1", "日线:2"}));
    target.destroy();
}

TEST_F(TabManagerTest, TheStripsMenuMovesTheTabsOrPassesTheCommandToTheFrame)
{
    AddPage(tabs, "a");
    AddPage(tabs, "b");
    TabStripNotification note;
    note.nCode = kTabCodeRButtonUp;
    note.pStrip = tabs.GetTabCtrl();
    const plat::MsgId rbutton = plat::registerMessage(kMsgTabRButtonUp);
    std::vector<std::uint32_t> checked;
    std::uint32_t answer = kCmdTabsOnTop;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        checked.push_back(menu.getMenuState(kCmdTabsOnTop, plat::MF_BYCOMMAND) & plat::MF_CHECKED);
        return answer;
    });
    // Only the split analysis frames have the menu.
    tabs.send(rbutton, 1, reinterpret_cast<plat::LParam>(&note));
    EXPECT_TRUE(checked.empty());
    frame->SetViewTypeId(kSplitAnalysisViewType);
    tabs.send(rbutton, 1, reinterpret_cast<plat::LParam>(&note));
    EXPECT_TRUE(tabs.TestViewStyle(kTabViewStyleTop));
    answer = 40508;
    ChildFrameProbe::ClearReceivedCommands(*frame);
    tabs.send(rbutton, 1, reinterpret_cast<plat::LParam>(&note));
    plat::setMenuTrackHook(nullptr);
    EXPECT_EQ(checked, (std::vector<std::uint32_t>{0, plat::MF_CHECKED}));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{40508}));
}

// A class the page file may name, made here as the probe page.
constexpr const char* kLayoutPageClass = "CViewTopPage";

TEST_F(TabManagerTest, TheStripWritesItsContainersPagesAndTheContainerMakesThemAgain)
{
    // The program's own page of that name is put back afterwards.
    struct Restore {
        bool registered = plat::ClassRegistry::contains<plat::View>(kLayoutPageClass);
        ~Restore()
        {
            plat::ClassRegistry::remove(kLayoutPageClass);
            if (registered) plat::ClassRegistry::add<plat::View, CViewTopPage>(kLayoutPageClass);
        }
    } restore;
    plat::ClassRegistry::remove(kLayoutPageClass);
    plat::ClassRegistry::add<plat::View, ProbePage>(kLayoutPageClass);
    SetPageFileVersion(kPageFileVersion);
    auto* first = dynamic_cast<ProbePage*>(tabs.AddInnerPage(kLayoutPageClass, "甲", true, -1));
    auto* second = dynamic_cast<ProbePage*>(tabs.AddInnerPage(kLayoutPageClass, "乙", true, -1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    formula::FormulaParamInfo code;
    code.first = 130;
    code.market = 0x1101;
    first->SetCurrentCode(&code);
    // A tab whose data is not one of the container's pages.
    COstCoolTab* strip = tabs.GetTabCtrl();
    strip->InsertItem(0, -1, "外", -1, std::uintptr_t(0x1234));
    ASSERT_EQ(strip->GetItemCount(), 3);
    for (int i = 0; i < strip->GetItemCount(); ++i)
        if (strip->GetItemPtr(i)->text == "乙") strip->SetCurSel(i, 1);
    ASSERT_EQ(strip->GetItemPtr(strip->GetCurSel())->text, "乙");

    plat::Archive out;
    ASSERT_TRUE(tabs.GetTabCtrl()->Serialize(out));
    const std::vector<std::uint8_t> bytes(out.data().begin(), out.data().end());
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 2);  // every tab but the selected one

    RecordingContainer copy;
    ASSERT_TRUE(copy.createView(*frame, plat::Rect{0, 0, 300, 300}, plat::AFX_IDW_PANE_FIRST + 6, nullptr));
    plat::Archive in{std::span<const std::uint8_t>(bytes)};
    ASSERT_TRUE(copy.GetTabCtrl()->Serialize(in));
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(copy.GetInnerViews().size(), 1u);
    auto* made = dynamic_cast<ProbePage*>(copy.GetInnerViews()[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCurrentCode()->market, 0x1101);
    ASSERT_EQ(copy.GetTabCtrl()->GetItemCount(), 1);
    EXPECT_EQ(copy.GetTabCtrl()->GetItemPtr(0)->text, "甲");

    // Under a parent that is no container the page record can't be read.
    COstCoolTab loose;
    plat::Archive again{std::span<const std::uint8_t>(bytes)};
    EXPECT_FALSE(loose.Serialize(again));
    copy.destroy();
}
