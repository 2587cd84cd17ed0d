// The page-tab strip of the main frame: made at start by the settings, shown and hidden by
// 窗口 > 页面管理条 with its room cut off the MDI client, one tab per open page a second after
// the frames changed, the active page's tab selected, and a click on a tab bringing its page up.
#include "app/mainframe/MainFrame.h"

#include "app/AppTestSupport.h"
#include "app/resources/AppResources.h"
#include "common/FileUtils.h"
#include "common/settings/IniFile.h"
#include "common/settings/PublicData.h"
#include "frame/ChildFrame.h"
#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/base/Profile.h"
#include "platform/controls/Button.h"
#include "platform/controls/CmdTarget.h"
#include "platform/frame/MdiClient.h"
#include "platform/ui/TestSupport.h"
#include "host/PageOpen.h"
#include "common/instruments/StockUserInfo.h"
#include "view/TabManagerGroups.h"
#include "view/OstCoolTab.h"
#include "view/TabManagerWnd.h"
#include "view/ViewCutPage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace page_tab_strip_test {

class StripChild : public CChildFrame {};
class StripPage : public CViewCutPage {
public:
    std::vector<std::string> selected;  // the codes handed over
    StockUserInfo* GetCurrentStock(int, int) override { return shown; }
    int OnCodeSelected(int key, const StockUserInfo* record, int, int) override
    {
        if (key == 13 && record) selected.push_back(record->key.codeText());
        return 1;
    }
    StockUserInfo* shown = nullptr;
};
const plat::ClassRegistration<plat::MdiChild, StripChild> g_stripChild("PageStripChild");
const plat::ClassRegistration<plat::View, StripPage> g_stripPage("PageStripPage");

class PageTabStripTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
        m_switch = GetPublicData()->GetPageStyle().bShowWindowTab;
    }
    void TearDown() override
    {
        GetPublicData()->GetPageStyle().bShowWindowTab = m_switch;
        plat::test::useSimulatedTimers(false);
        ProgramDirTest::TearDown();
    }
    void WriteAdvance(const std::string& text) { std::ofstream(dir / "Setting/AdvanceFile.cfg") << text; }
    bool Load(CMainFrame& frame)
    {
        if (!frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle)) return false;
        frame.show(plat::SW_SHOW);
        plat::App::processEvents(0);
        return true;
    }
    StripChild* NewPage(CMainFrame& frame, const std::string& name)
    {
        auto* child = dynamic_cast<StripChild*>(frame.createChildFrame("PageStripChild", name, {0, 0, 300, 200}));
        if (!child) return nullptr;
        PageRecord record;
        record.m_strName = name;
        child->SetPageAttributes(&record, false);
        child->setActiveView(child->createView("PageStripPage", nullptr), false);
        child->activate();
        return child;
    }
    static COstCoolTab* Strip()
    {
        CTabManagerWnd* manager = GetTabManager();
        return manager ? manager->GetTabStrip() : nullptr;
    }
    // The captions, the selected one marked with '*'.
    static std::vector<std::string> Tabs()
    {
        std::vector<std::string> out;
        COstCoolTab* strip = Strip();
        for (int i = 0; strip && i < strip->GetItemCount(); ++i)
            out.push_back((i == strip->GetCurSel() ? "*" : "") + strip->GetItemPtr(i)->text);
        return out;
    }
    // The menu item's check, as the route sets it.
    static int Checked(CMainFrame& frame)
    {
        plat::CmdUi ui(kCmdPageTabs);
        frame.routeUpdate(ui);
        return ui.checkSet() ? ui.check() : -1;
    }
    std::uint8_t m_switch = 1;
};

TEST_F(PageTabStripTest, TheSettingsDecideAtStartAndTheMenuItemFlipsWhatShows)
{
    struct Case {
        const char* advance;
        int windowSwitch;
        bool shownAtStart;
    };
    const Case cases[] = {
        {"", 1, false},                                   // no setting: none
        {"[Tab设置]\n页面管理是否显示=1\n", 1, true},    // asked for
        {"[Tab设置]\n页面管理是否显示=1\n", 0, false},   // the menu's switch turned it off
    };
    for (const Case& c : cases) {
        WriteAdvance(c.advance);
        GetPublicData()->GetPageStyle().bShowWindowTab = std::uint8_t(c.windowSwitch);
        CMainFrame frame;
        ASSERT_TRUE(Load(frame)) << c.advance;
        // The item is a page frame's command.
        ASSERT_NE(NewPage(frame, "动态显示牌"), nullptr);
        plat::MdiClient* client = frame.mdiClient();
        int shownTop = -1, hiddenTop = -1;
        bool shown = c.shownAtStart;
        for (int click = 0; click < 3; ++click) {
            ASSERT_EQ(Strip() != nullptr, shown) << c.advance << " click " << click;
            EXPECT_EQ(frame.IsPageTabStripShown(), shown);
            EXPECT_EQ(Checked(frame), shown ? 1 : 0);
            (shown ? shownTop : hiddenTop) = frame.clientWindowRect().top;
            if (shown) {
                // At the top, the client right below it.
                EXPECT_EQ(Strip()->windowRect().height(), COstCoolTab::kStripHeight + 12);
                EXPECT_EQ(Strip()->windowRect().bottom, client->windowRect().top);
                EXPECT_TRUE(Strip()->isVisible());
            }
            frame.send(plat::WM_COMMAND, kCmdPageTabs, 0);
            shown = !shown;
            // What shows now is what the next start shows.
            EXPECT_EQ(GetPublicData()->GetPageStyle().bShowWindowTab & 1, shown ? 1 : 0);
            EXPECT_EQ(IniGetIntDef("Tab设置", "页面管理是否显示", -1, GetAdvanceFilePath()), shown ? 1 : 0);
        }
        // The strip's room comes off the client and back.
        EXPECT_EQ(shownTop - hiddenTop, COstCoolTab::kStripHeight + 12) << c.advance;
        frame.destroy();
        EXPECT_EQ(GetTabManager(), nullptr);
        std::error_code ec;
        std::filesystem::remove(dir / "Setting/AdvanceFile.cfg", ec);
    }
}

TEST_F(PageTabStripTest, TabsFollowThePagesAndAClickBringsItsPageUp)
{
    WriteAdvance("[Tab设置]\n页面管理是否显示=1\n");
    GetPublicData()->GetPageStyle().bShowWindowTab = 1;
    CMainFrame frame;
    ASSERT_TRUE(Load(frame));
    ASSERT_NE(Strip(), nullptr);
    StripChild* first = NewPage(frame, "动态显示牌");
    StripChild* second = NewPage(frame, "股票技术");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(Tabs().empty());  // a second after the change, not before
    plat::test::advanceSimulatedTime(CTabManagerWnd::kSyncDelayMs);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"动态显示牌", "*股票技术"}));

    // The active frame's tab is selected.
    frame.mdiActivate(first);
    plat::test::advanceSimulatedTime(CTabManagerWnd::kSyncDelayMs);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"*动态显示牌", "股票技术"}));

    // A click on the other tab brings its page up.
    COstCoolTab* strip = Strip();
    strip->RecalcItemRects();
    const plat::Rect r = strip->GetItemPtr(1)->rect;
    ASSERT_FALSE(r.isEmpty());
    const plat::Point at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(plat::test::injectMouse(*strip, plat::WM_LBUTTONDOWN, at));
    plat::test::injectMouse(*strip, plat::WM_LBUTTONUP, at);
    EXPECT_EQ(frame.activeChild(), second);
    plat::test::advanceSimulatedTime(CTabManagerWnd::kSyncDelayMs);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"动态显示牌", "*股票技术"}));

    // A closed page's tab goes with it.
    second->destroy();
    plat::App::processEvents(0);
    plat::test::advanceSimulatedTime(CTabManagerWnd::kSyncDelayMs);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"*动态显示牌"}));
    frame.destroy();
}

// A group switched to (the title buttons' way) shows its tabs and opens its first page with the
// instrument the current page showed; a group whose page is gone opens nothing.
TEST_F(PageTabStripTest, SwitchingTheGroupOpensItsFirstPageWithTheCurrentInstrument)
{
    WriteAdvance("[Tab设置]\n页面管理是否显示=1\n");
    GetPublicData()->GetPageStyle().bShowWindowTab = 1;
    std::filesystem::create_directories(dir / "SelfDir");
    std::ofstream(dir / "SelfDir/页面设置.cfg") << "[甲页]\n页面ID=26201\n[乙页]\n页面ID=26201\n[丢页]\n页面ID=26201\n";
    std::ofstream(dir / "SelfDir/甲页.qte") << "page";
    std::ofstream(dir / "Setting/WindowTab.ini") << "[组]\n甲页=甲页\n乙页=乙页\n[坏组]\n丢页=丢页\n";
    CMainFrame frame;
    ASSERT_TRUE(Load(frame));
    std::vector<std::string> opened;
    SetPageFileOpener([&](const std::string& path) -> CKtChildFrame* {
        opened.push_back(std::filesystem::path(path).filename().string());
        return NewPage(frame, "甲页");
    });
    StripChild* table = NewPage(frame, "动态显示牌");
    ASSERT_NE(table, nullptr);
    StockUserInfo stock;
    stock.key = CodeInfo(0x1101, "600007");
    dynamic_cast<StripPage*>(table->GetActivePage())->shown = &stock;

    EXPECT_EQ(SwitchTabManagerGroup("坏组", 1), 1);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(frame.activeChild(), table);
    EXPECT_EQ(GetCurrentTabGroup(), "坏组");

    EXPECT_EQ(SwitchTabManagerGroup("组", 1), 1);
    ASSERT_EQ(opened, (std::vector<std::string>{"甲页.qte"}));
    auto* first = dynamic_cast<StripChild*>(frame.activeChild());
    ASSERT_TRUE(first && first != table);
    EXPECT_EQ(first->GetPageRecord().m_strName, "甲页");
    EXPECT_EQ(dynamic_cast<StripPage*>(first->GetActivePage())->selected, (std::vector<std::string>{"600007"}));
    plat::test::advanceSimulatedTime(CTabManagerWnd::kSyncDelayMs);
    // The group's tabs, the open first page's selected, the table's own after them.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"*甲页", "乙页", "动态显示牌"}));
    EXPECT_EQ(GetCurrentTabGroup(), "组");
    SetPageFileOpener(nullptr);
    frame.destroy();
}

} // namespace page_tab_strip_test

namespace page_tab_strip_test {

// Showing or hiding the strip moves the page frames: the keyboard stays on the page that had it,
// not on the next window that takes it (a button at the bottom, as the ticker's), so a digit
// typed after 页面管理条 still opens the lookup.
TEST_F(PageTabStripTest, TheKeyboardStaysOnThePageWhenTheStripComesAndGoes)
{
    WriteAdvance("");
    GetPublicData()->GetPageStyle().bShowWindowTab = 1;
    CMainFrame frame;
    ASSERT_TRUE(Load(frame));
    plat::Button button;
    ASSERT_TRUE(button.create("", plat::WS_CHILD | plat::WS_VISIBLE | plat::BS_PUSHBUTTON, plat::Rect{0, 560, 20, 580},
                              frame, 4097));
    StripChild* child = NewPage(frame, "动态显示牌");
    ASSERT_NE(child, nullptr);
    plat::Window* page = child->activeView();
    ASSERT_NE(page, nullptr);
    page->setFocus();
    plat::App::processEvents(0);
    ASSERT_EQ(plat::Window::focus(), page->id());
    for (int click = 0; click < 2; ++click) {
        frame.send(plat::WM_COMMAND, kCmdPageTabs, 0);
        plat::App::processEvents(0);
        EXPECT_EQ(frame.IsPageTabStripShown(), click == 0);
        EXPECT_EQ(plat::Window::focus(), page->id()) << "click " << click;
    }
    button.destroy();
    frame.destroy();
}

} // namespace page_tab_strip_test
