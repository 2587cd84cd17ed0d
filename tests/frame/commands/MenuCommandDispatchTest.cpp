// The main menu's command handler: the home page without a page, the fall-through to the page,
// the ids that do nothing, the keys a page gets, the option switches and the multi-day commands.
#include "frame/commands/MenuCommandTestSupport.h"

#include "common/settings/PublicData.h"
#include "frame/commands/MenuCommandState.h"
#include "info/web/KtHtmlView.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

namespace menucommanddispatchtest_local {

using namespace menutest;

class ProbeHtmlView : public CKtHtmlView {
public:
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_COMMAND) commands.push_back(std::uint32_t(w));
        return CKtHtmlView::windowProc(msg, w, l);
    }
    std::vector<std::uint32_t> commands;
};

class MenuDispatchTest : public MenuCommandTest {
protected:
    void TearDown() override
    {
        if (html.exists()) html.destroy();
        for (std::uint32_t bits : {0x80u, 0x200u, 0x20000000u}) SetMenuOption(bits, false);
        MenuCommandTest::TearDown();
    }
    std::vector<std::pair<plat::MsgId, plat::WParam>> Got() const
    {
        std::vector<std::pair<plat::MsgId, plat::WParam>> out;
        for (const Received& r : page.received) out.emplace_back(r.msg, r.w);
        return out;
    }
    ProbeHtmlView html;
};

} // namespace menucommanddispatchtest_local
using namespace menucommanddispatchtest_local;

TEST_F(MenuDispatchTest, WithoutAPageTheChartCommandsReachTheHomePage)
{
    ASSERT_TRUE(html.createChild(*frame, plat::Rect{0, 0, 100, 100}, 2, plat::WS_CHILD));
    ChildFrameProbe::SetHtmlView(*frame, &html);
    for (std::uint32_t id : {30012u, 30013u, 30038u, 30024u}) Command(id);
    EXPECT_EQ(html.commands, (std::vector<std::uint32_t>{30012, 30013, 30038}));
}

TEST_F(MenuDispatchTest, WithAPageTheChartCommandsGoToThePageNotTheHomePage)
{
    ASSERT_TRUE(html.createChild(*frame, plat::Rect{0, 0, 100, 100}, 2, plat::WS_CHILD));
    ChildFrameProbe::SetHtmlView(*frame, &html);
    ShowPage(4);
    Command(30012);
    EXPECT_TRUE(html.commands.empty());
    EXPECT_EQ(Got(), (std::vector<std::pair<plat::MsgId, plat::WParam>>{{plat::WM_COMMAND, 30012}}));
}

TEST_F(MenuDispatchTest, AnUnknownIdReachesThePageAsACommandTheIdleOnesNothing)
{
    ShowPage(4);
    for (std::uint32_t id : {29819u, 29877u, 29864u, 29865u, 29866u, 29867u, 30018u, 30035u, 30185u}) Command(id);
    EXPECT_TRUE(page.received.empty());
    Command(30100);
    Command(29794);
    EXPECT_EQ(Got(), (std::vector<std::pair<plat::MsgId, plat::WParam>>{{plat::WM_COMMAND, 30100},
                                                                         {plat::WM_COMMAND, 29794}}));
}

TEST_F(MenuDispatchTest, KeysOfTheTableReachThePage)
{
    ShowPage(4);
    struct Case {
        std::uint32_t id;
        plat::WParam key;
        plat::LParam l;
    };
    const Case cases[] = {{29975, plat::VK_UP, 0},     {29976, plat::VK_DOWN, 0},    {29979, plat::VK_PRIOR, 0},
                          {29980, plat::VK_NEXT, 0},   {30015, plat::VK_F9, 0},
                          {30014, plat::VK_F10, 0x1000}, {30073, plat::VK_DELETE, -1}, {29882, plat::VK_DELETE, 0}};
    for (const Case& c : cases) {
        page.received.clear();
        Command(c.id);
        ASSERT_EQ(page.received.size(), 1u) << c.id;
        EXPECT_EQ(page.received[0].msg, plat::WM_KEYDOWN) << c.id;
        EXPECT_EQ(page.received[0].w, c.key) << c.id;
        EXPECT_EQ(page.received[0].l, c.l) << c.id;
        EXPECT_EQ(page.received[0].swallow, 0) << c.id;
    }
}

TEST_F(MenuDispatchTest, HistorySyncSetsTheSwallowFlagOnlyDuringTheSend)
{
    ShowPage(4);
    Command(30050);
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0].w, plat::VK_SPACE);
    EXPECT_EQ(page.received[0].swallow, 1);
    EXPECT_EQ(GetSwallowNextChar(), 0);
}

TEST_F(MenuDispatchTest, AltF10SendsBackwardAdjustmentEvenWithoutAPage)
{
    ChildFrameProbe::ClearReceivedCommands(*frame);
    Command(29929);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{29929, 29926}));
    // Without a page the adjustment itself changes nothing.
    EXPECT_FALSE(HasMenuOption(0x80000));
}

TEST_F(MenuDispatchTest, RightBarKeepsTheMirrorBitEqualToTheHiddenBit)
{
    ShowPage(4);
    Command(29974);
    EXPECT_TRUE(HasMenuOption(0x80));
    EXPECT_TRUE(HasMenuOption(0x20000000));
    Command(29974);
    EXPECT_FALSE(HasMenuOption(0x80));
    EXPECT_FALSE(HasMenuOption(0x20000000));
    EXPECT_EQ(page.steps, (std::vector<std::string>{"right 1", "right 0"}));
}

TEST_F(MenuDispatchTest, CrossHairWithoutAPageOnlyTogglesTheOption)
{
    Command(29801);
    EXPECT_TRUE(HasMenuOption(0x200));
    EXPECT_TRUE(page.received.empty());
    Command(29801);
    EXPECT_FALSE(HasMenuOption(0x200));
}

TEST_F(MenuDispatchTest, CrossHairWithAPageSendsLeftThenRefreshes)
{
    ShowPage(4);
    Command(29801);
    Command(29801);
    EXPECT_EQ(Got(), (std::vector<std::pair<plat::MsgId, plat::WParam>>{{plat::WM_KEYDOWN, plat::VK_LEFT}}));
    EXPECT_EQ(page.steps, (std::vector<std::string>{"refresh -1"}));
}

TEST_F(MenuDispatchTest, MultiDayOnAKLinePageSwitchesToIntradayThenPassesTheDays)
{
    ProbeFigure figure;
    page.figure = &figure;
    ShowPage(4);
    Command(29938);
    EXPECT_EQ(page.steps, (std::vector<std::string>{"intraday 0", "rebuild"}));
    ASSERT_EQ(figure.keys.size(), 1u);
    EXPECT_EQ(figure.keys[0], std::make_tuple(18u, 29938u, 0u));
    // Already intraday: only the days.
    page.steps.clear();
    Command(29858);
    EXPECT_TRUE(page.steps.empty());
    EXPECT_EQ(figure.keys.size(), 2u);
    page.figure = nullptr;
}

TEST_F(MenuDispatchTest, LayoutCommandWithoutTheOptionChangesNothing)
{
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    OstSettingProperty* option = data->LookupSetting(26187);
    ShowPage(4);
    ChildFrameProbe::ClearReceivedCommands(*frame);
    if (!option) {
        Command(29948);
        EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{29948}));
        EXPECT_TRUE(page.received.empty());
        return;
    }
    const std::string before = option->strValue;
    Command(29949);
    EXPECT_EQ(option->strValue, "3*3");
    option->strValue = before;
}

TEST_F(MenuDispatchTest, PeriodCommandsSetTheChartPeriodAndMultiDayAsksFirst)
{
    ShowPage(6);
    Command(29845);
    EXPECT_EQ(page.GetPeriod(), 2);
    Command(29908);
    EXPECT_EQ(page.GetPeriod(), 12);
    menuServices.dialogAnswer = plat::IDCANCEL;
    Command(29852);
    EXPECT_EQ(page.GetPeriod(), 12);
    EXPECT_EQ(menuServices.calls, (std::vector<std::string>{"dialog CInputMultiPeriod"}));
    SetMultiPeriodInputSwitch(false);
    Command(29852);
    SetMultiPeriodInputSwitch(true);
    EXPECT_EQ(page.GetPeriod(), 9);
}

TEST_F(MenuDispatchTest, DrawingShortcutsSendTheirToolsWhenAMainFrameExists)
{
    ShowPage(4);
    Command(30079);
    Command(30074);
    Command(30140);
    EXPECT_EQ(Got(), (std::vector<std::pair<plat::MsgId, plat::WParam>>{
                         {plat::WM_COMMAND, 30157}, {plat::WM_COMMAND, 30160}, {plat::WM_COMMAND, 30140}}));
}
