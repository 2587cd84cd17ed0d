// The page title bar: the close and zoom boxes of a tool-bar title, the auto-hiding title's
// place over its pane and its hover, the instrument title text and keys passed to the page.
#include "app/title/SuperTitle.h"

#include "app/AppTestSupport.h"
#include "frame/ChildFrames.h"
#include "frame/resources/ShellBarResources.h"
#include "common/settings/PublicData.h"
#include "host/CommandIds.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "frame/KtChildFrame.h"
#include "platform/controls/Menu.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/TestSupport.h"
#include "view/KtSplitViewBase.h"
#include "view/core/ST_SplitterWnd.h"
#include "frame/ChildFrameProbe.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace SuperTitleTest_local {

// A split pane that records its commands; the zoom hides pane 0 of its splitter.
class RecordingPane : public CKtSplitViewBase {
public:
    std::vector<std::uint32_t> commands;
    std::vector<plat::WParam> queries;
    ST_SplitterWnd* split = nullptr;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != kTitleParentCommandQuery) return CKtSplitViewBase::onMessage(msg, w, l);
        queries.push_back(w);
        return w == 777 ? 1 : 0;
    }
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        commands.push_back(id);
        if (id == kCmdZoomUnit && split) split->TogglePane(0);
        return true;
    }
};

// The active page of the frame: it records the keys it receives.
class KeyPage : public CViewCutPage {
public:
    std::vector<std::uint32_t> keys;

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

class SuperTitleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        apptest::EnsurePlatformApp();
        CPublicData* pd = GetPublicData();
        if (!pd->FindColorEntry("背景")) pd->LoadSettings();
    }
    void SetUp() override
    {
        plat::test::resetInjectedState();
        GetPublicData()->ClearOptions(kAutoHideTitleOption, 0);
        ASSERT_TRUE(main.createMain("main", {0, 0, 1000, 700}));
        main.show(plat::SW_SHOW);
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame("CKtChildFrame", "page", {0, 0, 900, 600}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
        ASSERT_TRUE(split.createStatic(*child, 1, 1));
        split.moveWindow(plat::Rect{0, 0, 600, 400});
        pane.split = &split;
        ASSERT_TRUE(pane.createChild(split, plat::Rect{0, 0, 600, 400}, 1));
        pane.show(plat::SW_SHOW);
        plat::App::processEvents(0);
    }
    void TearDown() override
    {
        GetPublicData()->ClearOptions(kAutoHideTitleOption, 0);
        pane.destroy();
        split.destroy();
        SetMainFrameWindow(nullptr);
        main.destroy();
    }
    void Click(CSuperTitle& title, int fromRight)
    {
        const int x = title.clientRect().right - fromRight;
        title.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(x, 5));
    }

    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;
    ST_SplitterWnd split;
    RecordingPane pane;
};

TEST_F(SuperTitleTest, TheCloseAndZoomBoxes)
{
    CSuperTitle title(&pane, IDD_SPLIT_TITLE, kTitleToolBar);
    ASSERT_TRUE(title.exists());
    EXPECT_FALSE(title.isVisible());  // the pane shows a tool-bar title
    EXPECT_EQ(title.GetOwner(), &pane);
    ASSERT_NE(title.GetTitleButton(kTitleMenuButton), nullptr);
    EXPECT_EQ(title.GetTitleButton(kTitleChartButton)->text(), "图表");
    EXPECT_TRUE(title.GetTitleButton(kTitleWindowButton)->IsMenuAttached());
    title.show(plat::SW_SHOW);

    Click(title, 40);  // neither box
    EXPECT_TRUE(title.isVisible());
    EXPECT_TRUE(pane.commands.empty());

    Click(title, 20);  // zoom: pane 0 is hidden afterwards
    ASSERT_EQ(pane.commands.size(), 1u);
    EXPECT_EQ(pane.commands[0], kCmdZoomUnit);
    EXPECT_EQ(pane.GetTitleUpdateCount(), 1);
    EXPECT_EQ(title.TestStyle(0x3000), kTitleZoomZoomed);
    EXPECT_EQ(CSuperTitle::GetCurrentTitle(), &title);
    Click(title, 20);  // and back
    EXPECT_EQ(title.TestStyle(0x3000), kTitleZoomNormal);

    // Below the top 18 pixels nothing happens; the close box hides the title.
    title.moveWindow(plat::Rect{0, 0, 600, 40});
    title.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(595, 30));
    EXPECT_TRUE(title.isVisible());
    Click(title, 10);
    EXPECT_FALSE(title.isVisible());
    EXPECT_EQ(pane.commands.size(), 2u);
}

TEST_F(SuperTitleTest, TheAutoHidingTitleSitsAtTheRightOfItsPane)
{
    GetPublicData()->SetOptions(kAutoHideTitleOption, 0);
    CSuperTitle title(&pane, IDD_SPLIT_TITLE, kTitleToolBar);
    ASSERT_TRUE(title.exists());
    EXPECT_FALSE(title.isChild());
    EXPECT_EQ(CSuperTitle::FindPaneTitle(pane.id()), &title);
    CSuperTitle::RegisterToolBarResource(41001, {33139, 33140, 0, 33145, 33147, 33146, 33154, 33155, 33138});
    title.ShowToolBar(41001);
    EXPECT_EQ(title.GetShownToolBar(), 41001);
    ASSERT_NE(title.GetToolBar(), nullptr);
    const int w = title.GetToolBar()->contentSize().cx;
    ASSERT_GT(w, 100);
    const plat::Rect r = pane.windowRect();
    ASSERT_EQ(r.width(), 600);
    title.Reposition(&r, true);
    const plat::Rect t = title.windowRect();
    EXPECT_EQ(t.left, r.right - w - 167);
    EXPECT_EQ(t.right, r.right);
    EXPECT_EQ(t.top, r.top);
    EXPECT_EQ(t.height(), 22);
    // The tool bar ends 2 pixels left of the "菜单" box.
    const plat::Rect menuBox = title.GetTitleButton(kTitleMenuButton)->rectInParent();
    EXPECT_EQ(title.GetToolBar()->rectInParent().right, menuBox.left - 2);
    EXPECT_EQ(menuBox.right, title.clientRect().right - 35 - 88);

    // Eight buttons of 25 pixels: a tool bar 200 pixels wide, a title from right - 367.
    CSuperTitle::RegisterToolBarResource(41003, {33139, 33140, 33145, 33147, 33146, 33154, 33155, 33138});
    title.ShowToolBar(41003);
    title.GetToolBar()->setButtonSize(plat::Size{25, 20});
    title.GetToolBar()->autoSize();
    ASSERT_EQ(title.GetToolBar()->contentSize().cx, 200);
    title.Reposition(&r, true);
    EXPECT_EQ(title.windowRect(), (plat::Rect{r.right - 367, r.top, r.right, r.top + 22}));

    // Hiding the tool bar again: the title is 167 pixels wide.
    title.ShowToolBar(-1);
    title.Reposition(&r, true);
    EXPECT_EQ(title.windowRect().left, r.right - 167);
}

TEST_F(SuperTitleTest, TheAutoHidingTitleShowsOverThePanesTopStrip)
{
    GetPublicData()->SetOptions(kAutoHideTitleOption, 0);
    CSuperTitle title(&pane, IDD_SPLIT_TITLE, kTitleToolBar);
    ASSERT_TRUE(title.exists());
    plat::App::processEvents(0);
    EXPECT_FALSE(title.isVisible());
    plat::test::injectMouse(pane, plat::WM_MOUSEMOVE, plat::Point{300, 2});
    EXPECT_EQ(CSuperTitle::GetCurrentTitle(), &title);
    EXPECT_TRUE(title.isVisible());
    plat::test::injectMouse(pane, plat::WM_MOUSEMOVE, plat::Point{300, 200});
    EXPECT_FALSE(title.isVisible());
}

TEST_F(SuperTitleTest, AnInstrumentTitleAndKeysForTheActivePage)
{
    instrtest::Sandbox box;
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {{"A股", 0x1101, 1, 0}},
                                                    {{"浦发银行", 0x1101, "600000", 3, 0}})),
              nullptr);
    CSuperTitle title(&pane, IDD_DETAIL_TITLE, kTitleTextAtLeft);
    ASSERT_TRUE(title.exists());
    EXPECT_TRUE(title.isVisible());
    const std::string code = "600000";
    title.SetTitleText("分时", &code);
    EXPECT_EQ(title.GetTitleText(), "浦发银行[600000]-分时");
    const std::string unknown = "999999";
    title.SetTitleText("分时", &unknown);
    EXPECT_EQ(title.GetTitleText(), "分时");
    plat::Rect r;
    title.CalcTitleRect(&r, nullptr);
    EXPECT_EQ(r, title.clientRect());

    KeyPage page;
    ASSERT_TRUE(page.createChild(*child, plat::Rect{0, 0, 10, 10}, 2));
    child->setActiveView(&page);
    title.setFocus();
    plat::test::injectKey(title, plat::WM_KEYDOWN, 'A');
    ASSERT_EQ(page.keys.size(), 1u);
    EXPECT_EQ(page.keys[0], static_cast<std::uint32_t>('A'));
    EXPECT_EQ(child->activeView(), &page);
}

TEST_F(SuperTitleTest, CommandsHideTheTitleAndShowTheirMenusForTheFrame)
{
    CSuperTitle title(&pane, IDD_SPLIT_TITLE, kTitleToolBar);
    ASSERT_TRUE(title.exists());
    CSuperTitle::RegisterToolBarResource(41002, {33138, 33146});
    title.ShowToolBar(41002);
    title.show(plat::SW_SHOW);
    std::vector<std::string> shown;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        shown.push_back(menu.getMenuString(0, plat::MF_BYPOSITION));
        return static_cast<std::uint32_t>(menu.getMenuItemId(0));
    });
    ChildFrameProbe::ClearReceivedCommands(*child);
    ASSERT_TRUE(title.GetToolBar()->clickButton(33138));
    EXPECT_FALSE(title.isVisible());
    title.show(plat::SW_SHOW);
    title.GetToolBar()->clickButton(33146);
    plat::setMenuTrackHook(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "设置常用指标...");
    EXPECT_EQ(shown[1], "设置...");

    // "菜单" asks the pane for its own menu; another id goes to the frame, whose route starts
    // at the pane the title moved the focus to.
    title.GetTitleButton(kTitleMenuButton)->click();
    EXPECT_EQ(pane.GetPaneMenuCount(), 1);
    EXPECT_EQ(child->activeView(), &pane);
    title.send(plat::WM_COMMAND, plat::makeWParam(29999, 0), 0);
    ASSERT_FALSE(pane.commands.empty());
    EXPECT_EQ(pane.commands.back(), 29999u);
}

TEST_F(SuperTitleTest, APlainTitleDrawsItsTextAcrossTheWidth)
{
    CSuperTitle title(&pane, IDD_DETAIL_TITLE, kTitleTextAtLeft);
    ASSERT_TRUE(title.exists());
    EXPECT_GT(title.clientRect().height(), 0);
    const QImage empty = plat::test::renderWindow(title);
    title.SetTitleText("分时走势图", nullptr);
    const QImage drawn = plat::test::renderWindow(title);
    ASSERT_EQ(empty.size(), drawn.size());
    const QRgb back = empty.pixel(1, 1);
    int changed = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            EXPECT_EQ(empty.pixel(x, y), back);
            if (drawn.pixel(x, y) != back) ++changed;
        }
    EXPECT_GT(changed, 20);
    EXPECT_EQ(title.GetTipControls().size(), 3u);
}

TEST_F(SuperTitleTest, TheReportTitlesTextsTakeTheTitleColours)
{
    CSuperTitle title(&pane, IDD_REPORT_TITLE, kTitleTextAtLeft);
    ASSERT_TRUE(title.exists());
    title.SetItemText(IDC_TITLE_TEXT1, "涨幅排名");
    plat::Window* text = title.childById(IDC_TITLE_TEXT1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "涨幅排名");
    title.SetItemWidth(IDC_TITLE_TEXT1, 50);
    EXPECT_EQ(text->rectInParent().width(), 50);
    // Commands the pane takes count as handled.
    EXPECT_EQ(title.send(plat::WM_COMMAND, plat::makeWParam(777, 0), 0), 1);
    EXPECT_EQ(title.send(plat::WM_COMMAND, plat::makeWParam(778, 0), 0), 0);
    EXPECT_EQ(pane.queries, (std::vector<plat::WParam>{777, 778}));
    title.ShowItem(IDC_TITLE_TEXT2, false);
    EXPECT_FALSE(title.childById(IDC_TITLE_TEXT2)->isVisible());
    const QImage image = plat::test::renderWindow(title);
    const plat::Rect r = title.childById(IDC_TITLE_TEXT3)->rectInParent();
    CPublicData* pd = GetPublicData();
    const plat::Color back = pd->FindColorEntry("背景")->crColor;
    const QRgb pixel = image.pixel(r.left + 1, r.top + 1);
    EXPECT_EQ(plat::rgb(qRed(pixel), qGreen(pixel), qBlue(pixel)), back);
}

} // namespace SuperTitleTest_local
