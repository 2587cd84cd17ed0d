// The information text viewer: its page margins from the profile, the automatic scroll on the
// test clock, text from outside refused, and the F10 colours of their own page only.
#include "info/InfoTextCtrl.h"

#include "common/TestAppServices.h"
#include "frame/FrameTestSupport.h"
#include "host/FakeWorkspace.h"
#include "common/settings/PublicData.h"
#include "controls/KtDataTip.h"
#include "controls/MenuXP.h"
#include "info/ViewInfo.h"
#include "info/browser/MemoInfoDataBrowseDlg.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/controls/OwnerDraw.h"
#include "platform/frame/Print.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "view/OstCoolTab.h"
#include "view/core/PageOpenServices.h"
#include "platform/paint/Clipboard.h"
#include "platform/ui/TestSupport.h"

#include "tests/info/news/NewsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace infotextctrltest_local {

class InfoTextCtrlTest : public frametest::FrameTest {
protected:
    static void SetUpTestSuite()
    {
        newstest::EnsureApp();
        frametest::FrameTest::SetUpTestSuite();
    }
    void TearDown() override
    {
        plat::test::useSimulatedTimers(false);
        frametest::FrameTest::TearDown();
    }
    commontest::TestAppServices app;
};

TEST_F(InfoTextCtrlTest, StoredMarginsOfAnyOtherFormGiveTheDefaults)
{
    const plat::Rect defaults {612, 1440, 1179, 1440};
    app.WriteProfileString(kPageMarginSection, kPageMarginKey, "ABC");
    EXPECT_EQ(CInfoTextCtrl().GetPageMargins(), defaults);
    const std::uint8_t eight[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    app.WriteProfileBinary(kPageMarginSection, kPageMarginKey, eight, sizeof eight);
    EXPECT_EQ(CInfoTextCtrl().GetPageMargins(), defaults);
    {
        CInfoTextCtrl viewer;
        viewer.SetPageMargins(plat::Rect {100, 200, 300, 400});
    }
    // What the last viewer kept is read by the next one.
    EXPECT_EQ(CInfoTextCtrl().GetPageMargins(), (plat::Rect {100, 200, 300, 400}));
}

TEST_F(InfoTextCtrlTest, PagingDownATextThatFitsStopsOnTheFirstTickAndPastingChangesNothing)
{
    plat::test::useSimulatedTimers(true);
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.SetInfoText("一行");
    viewer.send(plat::WM_COMMAND, kCmdScrollPageDown, 0);
    EXPECT_GT(viewer.GetScrollStep(), 1);
    ASSERT_TRUE(plat::test::hasSimulatedTimer(viewer.id(), 0x6635));
    plat::test::advanceSimulatedTime(plat::test::simulatedTimerInterval(viewer.id(), 0x6635));
    EXPECT_EQ(viewer.GetScrollStep(), 0);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(viewer.id(), 0x6635));
    // A line step runs every second.
    viewer.send(plat::WM_COMMAND, kCmdScrollLineDown, 0);
    EXPECT_EQ(plat::test::simulatedTimerInterval(viewer.id(), 0x6635), 1000u);
    viewer.send(plat::WM_COMMAND, kCmdScrollStop, 0);
    EXPECT_FALSE(plat::test::hasSimulatedTimer(viewer.id(), 0x6635));

    plat::setClipboardText("粘贴");
    viewer.paste();
    viewer.send(plat::WM_PASTE, 0, 0);
    EXPECT_EQ(viewer.text(), "一行");
}

TEST_F(InfoTextCtrlTest, TheF10ColoursApplyOnlyUnderTheirPage)
{
    app.WriteProfileString("F10前景颜色", "system", "1,2,300");
    FakeWorkspaceScope workspace;
    plat::Window f10;
    plat::Window other;
    workspace.fake.typedFrame = &f10;
    workspace.fake.viewType = kF10PageTemplate;
    const plat::Color fallback = plat::rgb(9, 9, 9);
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(&f10, "F10前景颜色", "system", fallback), plat::rgb(1, 2, 300 & 0xFF));
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(&other, "F10前景颜色", "system", fallback), fallback);
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(nullptr, "F10前景颜色", "system", fallback), fallback);
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(&f10, "F10背景颜色", "system", fallback), fallback);
    app.WriteProfileString("F10前景颜色", "system", "7");
    EXPECT_EQ(CInfoTextCtrl::LookupPageColour(&f10, "F10前景颜色", "system", fallback), plat::rgb(7, 0, 0));
}

// The viewer of the F10 page reads each colour from the section named after it, key "system";
// the same names the other way round are no colour of it.
TEST_F(InfoTextCtrlTest, TheF10ViewerTakesItsColoursFromTheirOwnSections)
{
    FakeWorkspaceScope workspace;
    workspace.fake.typedFrame = &main;  // the viewer sits in the F10 page's frame
    workspace.fake.viewType = kF10PageTemplate;
    app.WriteProfileString("system", "F10前景颜色", "5,5,5");
    app.WriteProfileString("system", "F10背景颜色", "6,6,6");
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 200, 100}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    EXPECT_NE(viewer.GetTextColour(), plat::rgb(5, 5, 5));
    EXPECT_NE(viewer.GetBackColour(), plat::rgb(6, 6, 6));
    app.WriteProfileString("F10前景颜色", "system", "10,20,30");
    app.WriteProfileString("F10背景颜色", "system", "40,50,60");
    viewer.ApplyInfoColours();
    EXPECT_EQ(viewer.GetTextColour(), plat::rgb(10, 20, 30));
    EXPECT_EQ(viewer.GetBackColour(), plat::rgb(40, 50, 60));
    // Black on white still wins when asked for.
    viewer.ApplyInfoTextColour(1);
    viewer.ApplyInfoBackColour(1);
    EXPECT_EQ(viewer.GetTextColour(), plat::rgb(0, 0, 0));
    EXPECT_EQ(viewer.GetBackColour(), plat::rgb(255, 255, 255));
}

// A window that keeps the keys it gets.
class KeyWindow : public plat::Window {
public:
    std::vector<std::uint32_t> keys;
    bool Create()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect {0, 0, 500, 400};
        return create(p);
    }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t, std::uint32_t) override { keys.push_back(vk); }
};

// The page services as the keys ask them: every view type asked and every layout opened.
class RecordingPageServices : public PageOpenServices {
public:
    std::vector<int> frames;
    std::vector<std::string> layouts;
    PageFrame* OpenPageFrame(int viewType, bool) override
    {
        frames.push_back(viewType);
        return nullptr;
    }
    PageFrame* LoadPageLayout(PageFrame*, const std::string& name, const CodeInfo*) override
    {
        layouts.push_back(name);
        return nullptr;
    }
};

TEST_F(InfoTextCtrlTest, TheInformationPageClearsTheTextGivesTheStripItsCodeAndLabelsItsTab)
{
    CViewInfo page;
    std::unique_ptr<COstCoolTab> strip = CreateCoolTab(&main, 0, "");
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->InsertItem(kTabStateFixed, 0, "资讯", kInfoTextTabId), 0);
    CInfoTextCtrl viewer(&page);
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.SetInfoText("旧的");
    const std::string label = "公司公告";
    const CodeInfo code(0x1101, "600000");
    std::uint8_t codeBytes[8];
    code.toBytes(codeBytes);

    // Without a tab strip only the clearing works.
    EXPECT_EQ(viewer.send(kMsgInfoTextClear, 99, plat::LParam(label.c_str())), 0);
    EXPECT_EQ(viewer.send(kMsgInfoTextClear, kMsgInfoTextClear, 0), 0);
    EXPECT_EQ(viewer.text(), "");
    page.m_pTabStrip = strip.get();
    struct Case {
        plat::WParam w;
        plat::LParam l;
        plat::LParam result;
    };
    const Case cases[] = {
        {99, 0, 0},                                    // no text: nothing
        {kInfoTextSetCode, plat::LParam(codeBytes), 0},  // the code record goes to the strip
        {99, plat::LParam(label.c_str()), 1},            // the text labels tab 4096
    };
    for (const Case& c : cases) EXPECT_EQ(viewer.send(kMsgInfoTextClear, c.w, c.l), c.result) << c.w;
    EXPECT_EQ(strip->GetCodeMarket(), 0x1101);
    EXPECT_EQ(strip->GetCodeText(), "600000");
    EXPECT_TRUE(strip->HasFixedItem(kInfoTextTabId, label));
    EXPECT_EQ(viewer.GetLastText(), label);
    page.m_pTabStrip = nullptr;
}

TEST_F(InfoTextCtrlTest, KeysGoToTheParentTheViewFrameOrTheRichEdit)
{
    RecordingPageServices services;
    SetPageOpenServicesForTests(&services);
    KeyWindow parent;
    ASSERT_TRUE(parent.Create());
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, parent, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    // Enter to the parent; Esc is "返回", which presses Esc on a parent without a parent.
    viewer.send(plat::WM_KEYDOWN, plat::VK_RETURN, 0);
    viewer.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    EXPECT_EQ(parent.keys, (std::vector<std::uint32_t> {plat::VK_RETURN, plat::VK_ESCAPE}));
    // F1, F2, F6 and (without a configured page) F5 ask for the view frame; other keys stay here.
    for (std::uint32_t key : {plat::VK_F1, plat::VK_F2, plat::VK_F6, plat::VK_F5}) viewer.send(plat::WM_KEYDOWN, key, 0);
    EXPECT_EQ(services.frames, (std::vector<int> {-1, -1, -1, -1}));
    EXPECT_FALSE(viewer.OnInfoKey(plat::VK_F3));
    EXPECT_FALSE(viewer.OnInfoKey(plat::VK_DOWN));
    EXPECT_TRUE(services.layouts.empty());
    SetPageOpenServicesForTests(nullptr);
    viewer.destroy();
    parent.destroy();
}

TEST_F(InfoTextCtrlTest, TheMenuGreysCopyWithoutASelectionAndTheScrollsThatCannotMove)
{
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.SetInfoText("一行");
    std::optional<plat::Menu> shown;
    plat::setMenuTrackHook([&](const plat::Menu& m) {
        shown = m;
        return 0u;
    });
    viewer.ShowContextMenu(10, 10);
    ASSERT_TRUE(shown);
    const auto greyed = [&](std::uint32_t id) { return (shown->getMenuState(id, plat::MF_BYCOMMAND) & plat::MF_GRAYED) != 0; };
    EXPECT_EQ(shown->getMenuItemId(0), 57636);
    // A text that fits: at the top and at the bottom at once.
    for (std::uint32_t id : {32790u, kCmdScrollLineUp, kCmdScrollPageUp, kCmdScrollLineDown, kCmdScrollPageDown})
        EXPECT_TRUE(greyed(id)) << id;
    EXPECT_FALSE(greyed(32789));
    EXPECT_FALSE(greyed(kCmdScrollStop));

    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "第" + std::to_string(i) + "行\n";
    viewer.SetInfoText(longText);
    viewer.setSel(0, 4);
    shown.reset();
    viewer.ShowContextMenu(10, 10);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(greyed(32790));
    EXPECT_TRUE(greyed(kCmdScrollLineUp));
    EXPECT_FALSE(greyed(kCmdScrollLineDown));
    EXPECT_FALSE(greyed(kCmdScrollPageDown));
    plat::setMenuTrackHook({});
}

TEST_F(InfoTextCtrlTest, InHelpModeAClickShowsTheHelpTextAndEndsHelpMode)
{
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    CPublicData* data = GetPublicData();
    ASSERT_NE(data, nullptr);
    data->SetOptions(kPageHelpModeOption, 0);
    viewer.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(20, 20));
    EXPECT_TRUE(data->HasOptions(kPageHelpModeOption, 0));  // the press does nothing
    viewer.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(20, 20));
    EXPECT_FALSE(data->HasOptions(kPageHelpModeOption, 0));
    HideDataTip();
}

// In the preview the four margins are dotted lines across the page at the margins' pixels.
TEST_F(InfoTextCtrlTest, ThePreviewDrawsTheMarginsAsDottedLines)
{
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.ApplyInfoTextColour(1);
    viewer.SetInfoText("正文");
    for (const bool preview : {false, true}) {
        plat::Bitmap page = plat::Bitmap::create(800, 1100);
        plat::Dc dc;
        dc.selectBitmap(page);
        dc.fillSolidRect(plat::Rect {0, 0, 800, 1100}, plat::rgb(255, 255, 255));
        plat::PrintInfo info;
        info.preview = preview;
        info.drawRect = plat::Rect {200, 300, 600, 800};
        viewer.OnBeginPrinting(dc, info);
        info.curPage = 1;
        viewer.OnPrint(dc, info);
        const int dpi = dc.getDeviceCaps(plat::LOGPIXELSX);
        const int left = kDefaultMarginLeft * dpi / 1440, top = kDefaultMarginTop * dpi / 1440;
        const int right = 800 - kDefaultMarginRight * dpi / 1440;
        int onLeft = 0, onRight = 0, onTop = 0;
        for (int i = 0; i < 40; ++i) {
            onLeft += dc.getPixel(left, i) == plat::rgb(0, 0, 0);
            onRight += dc.getPixel(right, i) == plat::rgb(0, 0, 0);
            onTop += dc.getPixel(i, top) == plat::rgb(0, 0, 0);
        }
        EXPECT_EQ(onLeft > 0, preview);
        EXPECT_EQ(onRight > 0, preview);
        EXPECT_EQ(onTop > 0, preview);
        // Dotted: not every pixel of the line.
        EXPECT_LT(onLeft, 40);
        viewer.OnEndPrinting();
        dc.selectBitmap(plat::Bitmap());
    }
}

TEST_F(InfoTextCtrlTest, TheMemoCommandShowsTheOneMemoBrowser)
{
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.send(plat::WM_COMMAND, 10019, 0);
    CMemoInfoDataBrowseDlg* memo = GetMemoBrowser();
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isVisible());
    memo->show(plat::SW_MINIMIZE);
    viewer.send(plat::WM_COMMAND, 10019, 0);
    EXPECT_EQ(GetMemoBrowser(), memo);
    EXPECT_EQ(memo->style() & plat::WS_MINIMIZE, 0u);
    memo->destroy();  // it frees itself and its slot
    EXPECT_EQ(GetMemoBrowser(), nullptr);
}

TEST_F(InfoTextCtrlTest, TheMemoCommandHandsTheSelectionToTheMemoBrowser)
{
    CInfoTextCtrl viewer;
    ASSERT_TRUE(viewer.Create(plat::Rect {0, 0, 400, 300}, main, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.SetInfoText("公告正文：分红方案");
    viewer.setSel(5, 9);
    viewer.send(plat::WM_COMMAND, 10019, 0);
    CMemoInfoDataBrowseDlg* memo = GetMemoBrowser();
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(memo->GetTextBox(), nullptr);
    EXPECT_EQ(memo->GetTextBox()->text(), "分红方案");
    // Without a selection the boxes are left as the instrument's list shows them.
    viewer.setSel(0, 0);
    viewer.send(plat::WM_COMMAND, 10019, 0);
    EXPECT_EQ(memo->GetTextBox()->text(), "");
    memo->destroy();
}

// A page that keeps the double clicks it gets.
class DoubleClickPage : public CViewInfo {
public:
    std::vector<plat::Point> clicks;
    ~DoubleClickPage() override { destroy(); }
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override
    {
        clicks.push_back({x, y});
        CViewInfo::OnLButtonDblClk(flags, x, y);
    }
};

TEST_F(InfoTextCtrlTest, ADoubleClickGoesToThePageFirstAndMenusAndActivationFollowTheProgram)
{
    FakeWorkspaceScope workspace;
    workspace.fake.frame = &main;  // the page's frame
    DoubleClickPage page;
    ASSERT_TRUE(page.createView(main, plat::Rect {0, 0, 500, 350}, 0xE901, nullptr));
    CInfoTextCtrl viewer(&page);
    ASSERT_TRUE(viewer.Create(plat::Rect {20, 10, 420, 310}, page, plat::WS_CHILD | plat::WS_VISIBLE, 1));
    viewer.SetInfoText("abc def");
    // Outside its list mode the page does not take it: the viewer's own handling follows.
    EXPECT_FALSE(viewer.OfferDoubleClickToPage(0, plat::Point {5, 6}));
    viewer.send(plat::WM_LBUTTONDBLCLK, 0, plat::makeLParam(5, 6));
    ASSERT_EQ(page.clicks.size(), 2u);
    // In the page's own coordinates.
    EXPECT_EQ(page.clicks[1], page.screenToClient(viewer.clientToScreen(plat::Point {5, 6})));
    EXPECT_GT(page.clicks[1].x, 25);

    // The pop-up menus are the program's owner-drawn ones.
    EXPECT_TRUE(MenuXpIsEnabled(&viewer));
    plat::Menu menu;
    menu.appendMenu(plat::MF_STRING, 57636, "查找(&F)...");
    plat::MeasureItemStruct mis;
    mis.ctlType = plat::ODT_MENU;
    mis.itemId = 57636;
    mis.menu = &menu;
    EXPECT_EQ(viewer.send(plat::WM_MEASUREITEM, 0, plat::LParam(&mis)), 1);
    EXPECT_GT(mis.itemWidth, 0);
    EXPECT_EQ(viewer.send(0x2B12, 1, 1), 0);
    EXPECT_EQ(viewer.send(0xBC19, 1, 1), 0);

    // Activation by the mouse only under a view.
    workspace.fake.focus = nullptr;
    EXPECT_EQ(viewer.OnMouseActivate(nullptr, 1, plat::WM_LBUTTONDOWN), 0);
    EXPECT_EQ(viewer.OnMouseActivate(&main, 1, plat::WM_LBUTTONDOWN), 0);
    EXPECT_EQ(workspace.fake.focus, nullptr);
    EXPECT_EQ(viewer.OnMouseActivate(&page, 1, plat::WM_LBUTTONDOWN), 1);
    EXPECT_EQ(workspace.fake.focus, &page);
    viewer.destroy();
}

}  // namespace infotextctrltest_local
