// What clicks on title buttons do.
#include "app/title/SelfButton.h"

#include "TitleFrameSupport.h"
#include "app/title/SelfButtonBar.h"
#include "common/settings/TitleButtonFile.h"
#include "app/title/TitleServices.h"
#include "platform/base/ClassRegistry.h"
#include "common/settings/FormulaLinks.h"
#include "platform/base/Profile.h"
#include "platform/frame/DialogBar.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/Menu.h"
#include "platform/paint/Dc.h"
#include "view/MarketTabAction.h"
#include "view/TabManagerGroups.h"
#include "frame/ChildFrameProbe.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace selfbuttonactions_local {

const plat::ClassRegistration<plat::MdiChild, titletest::TitleChild> g_titleChild("TitleChild");

class SelfButtonActionsTest : public titletest::TitleFrameTest {
protected:
    void TearDown() override
    {
        plat::setMenuTrackHook(nullptr);
        SetTitleViewOpener(nullptr);
        titletest::TitleFrameTest::TearDown();
    }
    SelfDrawSettings advanced = titletest::Advanced();
};

// Scripted input while a drag runs its own loop: one step a timer tick.
class DragScript : public plat::Window {
public:
    std::vector<std::function<void()>> steps;

protected:
    void onTimer(std::uint32_t) override
    {
        if (next_ < steps.size()) steps[next_++]();
        else killTimer(1);
    }

private:
    std::size_t next_ = 0;
};

} // namespace selfbuttonactions_local
using namespace selfbuttonactions_local;

TEST_F(SelfButtonActionsTest, ALayoutButtonOpensItsLayoutOrClosesAndLeavesTheStrip)
{
    WriteButtonFile("[Right]\n1=,256,1,我的版面,,,我的版面\n2=,256,2,别的,,,别的\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("Right", kTitleButtonFileName, &advanced, 1), 2);
    CSelfButton& layout = *strip.GetAt(0);
    QImage image(200, 30, QImage::Format_RGB32);
    plat::Dc dc(image);
    layout.m_dwFlags |= kSelfHot;
    layout.Draw(dc, plat::Rect{0, 0, 120, 22}, &advanced, false);
    ASSERT_FALSE(layout.m_rcClose.isEmpty());
    // Outside the close box: the layout opens.
    const plat::Point outside{2, 5};
    EXPECT_EQ(layout.OnClick(child, 0, 0, &outside), 1);
    ASSERT_EQ(child->layouts.size(), 1u);
    EXPECT_EQ(child->layouts[0], (std::pair<std::string, int>{"我的版面", 1}));
    EXPECT_TRUE(ChildFrameProbe::GetReceivedCommands(*child).empty());
    // On the close box: open, close the page, and ask to remove the button.
    std::string asked;
    plat::pushModalAnswer([&](const plat::ModalRequest& r) {
        asked = r.text;
        return plat::IDYES;
    });
    const plat::Point onClose{layout.m_rcClose.left + 2, layout.m_rcClose.top + 2};
    EXPECT_EQ(layout.OnClick(child, 0, 0, &onClose), 0);
    EXPECT_EQ(child->layouts.back(), (std::pair<std::string, int>{"我的版面", 0}));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{40507}));
    EXPECT_EQ(asked, "是否从工具条里删除?");
    ASSERT_EQ(strip.GetCount(), 1);
    EXPECT_EQ(plat::profile::sectionEntries("Right", GetTitleButtonFilePath()),
              (std::vector<std::pair<std::string, std::string>>{{"1", ",256,2,别的,,,别的"}}));
    // A layout that does not open changes nothing.
    child->layoutOpens = false;
    CSelfButton& other = *strip.GetAt(0);
    EXPECT_EQ(other.OnClick(child, 0, 0, nullptr), 0);
    EXPECT_EQ(strip.GetCount(), 1);
}

TEST_F(SelfButtonActionsTest, TheMoreMenuTakesItsCaptionsFromTheFile)
{
    WriteButtonFile(
        "[行情2]\n1=,32768,9,列表,,,更多\n"
        "[列表]\n1=,0,1,,,,一\n2=,0,2,,,,二\n3=,0,3,,,,三\n4=,256,4,版面甲,,,深证成份指数\n5=,128,5,100,http://a/,,网页\n"
        "[更多行情]\n1=,0,1,,,,上证\n2=,0,2,,,,深证\n3=,0,3,,,,创业\n");
    CSelfButtonBar strip;
    ASSERT_EQ(strip.Load("行情2", kTitleButtonFileName, &advanced, 0), 1);
    CSelfButton& more = *strip.GetAt(0);
    ASSERT_EQ(more.m_aySubButtons.size(), 5u);
    std::vector<std::string> shown;
    plat::Color background = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) {
        shown.clear();
        for (const auto& item : menu.items()) shown.push_back(item.text);
        background = menu.popupBackground();
        return 0u;
    });
    EXPECT_EQ(more.OnClick(child, 10, 10, nullptr), 0);  // dismissed
    EXPECT_EQ(shown, (std::vector<std::string>{"上证", "深证", "创业", "深证成份..", "网页"}));
    EXPECT_EQ(background, 0x404040u);
    // Choosing the layout opens it and adds it to the strip.
    plat::setMenuTrackHook([](const plat::Menu&) { return 4u; });
    EXPECT_EQ(more.ShowMoreMenu(10, 10, child), 1);
    EXPECT_EQ(child->layouts.back(), (std::pair<std::string, int>{"版面甲", 1}));
    ASSERT_EQ(strip.GetCount(), 2);
    EXPECT_EQ(strip.GetAt(0)->m_strName, "版面甲");
    EXPECT_EQ(plat::profile::readString("Right", "1", "", GetTitleButtonFilePath()), ",256,4,版面甲,,,深证成份指数");
    // A button without a list shows nothing.
    CSelfButton empty;
    empty.m_dwFlags = kSelfMore;
    EXPECT_EQ(empty.ShowMoreMenu(0, 0, child), 0);
}

TEST_F(SelfButtonActionsTest, EscapeDuringADragOverTheTargetStillDrops)
{
    child->show(plat::SW_SHOW);
    child->setFocus();
    CSelfButton drag;
    drag.m_dwFlags = kSelfDrag;
    drag.m_nId = 77;
    drag.m_bmpImage = titletest::Filled(20, 10, 0x00FF00);
    DragScript script;
    script.steps = {[&] { plat::test::injectMouse(*child, plat::WM_MOUSEMOVE, {60, 40}); },
                    [&] { plat::test::injectKey(*child, plat::WM_KEYDOWN, plat::VK_ESCAPE); }};
    ASSERT_TRUE(script.createPopup(0, plat::Rect{0, 0, 1, 1}));
    script.setTimer(1, 20);
    plat::test::injectMouse(*child, plat::WM_LBUTTONDOWN, {50, 30});
    const plat::Point start = child->clientToScreen(plat::Point{50, 30});
    EXPECT_EQ(drag.OnClick(child, start.x, start.y, nullptr), 9);
    EXPECT_EQ(child->notifies, (std::vector<plat::LParam>{77}));
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(SelfButtonActionsTest, PlainNotifyAndPageButtons)
{
    std::vector<std::pair<std::uint16_t, std::size_t>> opened;
    SetTitleViewOpener([&](std::uint16_t type) {
        opened.emplace_back(type, ChildFrameProbe::GetReceivedCommands(*child).size());
        return nullptr;
    });
    CSelfButton plain;
    plain.m_nId = 28768;
    plain.OnClick(child, 0, 0, nullptr);
    EXPECT_EQ(opened, (std::vector<std::pair<std::uint16_t, std::size_t>>{{26201, 0}}));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{28768}));
    // Another id goes straight to the target; id 0 and no target do nothing. (An id that is no
    // command of the frame: 30000 opens the settings once another test registered its opener.)
    plain.m_nId = 33333;
    plain.OnClick(child, 0, 0, nullptr);
    EXPECT_EQ(opened.size(), 1u);
    plain.m_nId = 0;
    EXPECT_EQ(plain.OnClick(child, 0, 0, nullptr), 0);
    plain.m_nId = 5;
    EXPECT_EQ(plain.OnClick(nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*child), (std::vector<std::uint32_t>{28768, 33333}));
    // A notify button sends 1124 with its id; a page command runs its text in the frame.
    CSelfButton notify;
    notify.m_dwFlags = kSelfNotify;
    notify.m_nId = 12;
    EXPECT_EQ(notify.OnClick(child, 0, 0, nullptr), 9);
    EXPECT_EQ(child->notifies, (std::vector<plat::LParam>{12}));
    CSelfButton page;
    page.m_dwFlags = kSelfPageCommand;
    page.m_strName = "个股资料";
    EXPECT_EQ(page.OnClick(child, 0, 0, nullptr), 0);
    EXPECT_EQ(ChildFrameProbe::GetRecordedCommands(*child), (std::vector<std::string>{"个股资料"}));
    // A hypertext button is only acknowledged.
    CSelfButton hyper;
    hyper.m_dwFlags = kSelfHypertext;
    EXPECT_EQ(hyper.OnClick(child, 0, 0, nullptr), 1);
}

TEST_F(SelfButtonActionsTest, NoticesOpenOnceAndOnlyForPlainNames)
{
    std::vector<std::string> paths;
    SetNoticePopupFactory([&](plat::Window& parent, const std::string& path) {
        paths.push_back(path);
        auto w = std::make_unique<plat::Window>();
        w->createPopup(parent.id(), plat::Rect{0, 0, 80, 40});
        return w;
    });
    CSelfButton notice;
    notice.m_dwFlags = kSelfNotice;
    notice.m_nId = 7;
    notice.m_strName = "../../etc/passwd";
    EXPECT_EQ(notice.OnClick(child, 0, 0, nullptr), 0);
    EXPECT_TRUE(paths.empty());
    notice.m_strName = "公告.htm";
    notice.m_rect = plat::Rect{10, 10, 30, 20};
    EXPECT_EQ(notice.OnClick(child, 0, 0, nullptr), 1);
    EXPECT_EQ(paths, (std::vector<std::string>{plat::programDir() + "Face/1/7/公告.htm"}));
    EXPECT_EQ(notice.OnClick(child, 0, 0, nullptr), 1);  // still open: not made again
    EXPECT_EQ(paths.size(), 1u);
    SetNoticePopupFactory(nullptr);
}

namespace selfbuttonactions_local {

// A bar that notes the registered messages posted to it.
class NotedBar : public plat::DialogBar {
public:
    std::vector<std::pair<plat::MsgId, plat::WParam>> posted;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg >= plat::kRegisteredMessageFirst) posted.emplace_back(msg, w);
        return plat::DialogBar::onMessage(msg, w, l);
    }
};

} // namespace selfbuttonactions_local

TEST_F(SelfButtonActionsTest, ADropOutsideTheTargetSendsNothing)
{
    child->show(plat::SW_SHOW);
    CSelfButton drag;
    drag.m_dwFlags = kSelfDrag;
    drag.m_nId = 78;
    drag.m_bmpImage = titletest::Filled(20, 10, 0x00FF00);
    // A move outside the target, then the release.
    DragScript script;
    script.steps = {[&] { plat::test::injectMouse(*child, plat::WM_MOUSEMOVE, {900, 900}); },
                    [&] { plat::test::injectMouse(*child, plat::WM_LBUTTONUP, {900, 900}); }};
    ASSERT_TRUE(script.createPopup(0, plat::Rect{0, 0, 1, 1}));
    script.setTimer(1, 20);
    plat::test::injectMouse(*child, plat::WM_LBUTTONDOWN, {50, 30});
    EXPECT_EQ(drag.OnClick(child, 0, 0, nullptr), 0);
    EXPECT_TRUE(child->notifies.empty());
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(SelfButtonActionsTest, HoveringAsksTheMainWindowForTheTip)
{
    static std::vector<TipRequestRecord> tips;
    tips.clear();
    SetMainWindowSenderForTests([](const char* name, int offset, void* l) -> intptr_t {
        EXPECT_STREQ(name, "OST_GET_OSTMAIN");
        EXPECT_EQ(offset, 500);
        tips.push_back(*static_cast<TipRequestRecord*>(l));
        return 0;
    });
    CSelfButton b;
    b.m_nId = 3;
    b.m_strTip = "提示文字";
    b.m_rect = plat::Rect{10, 10, 30, 20};
    b.m_hOwnerWnd = child->id();
    EXPECT_EQ(b.OnMouseOver(15, 15, child), 1);
    EXPECT_TRUE(b.IsHot());
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].code, 1000);
    EXPECT_EQ(tips[0].title, "提示文字");
    const plat::Rect screen = child->clientToScreen(b.m_rect);
    EXPECT_EQ(tips[0].rect[0], screen.left);
    EXPECT_EQ(tips[0].rect[3], screen.bottom);
    EXPECT_EQ(tips[0].value, static_cast<std::int32_t>(child->id()));
    // Still inside: hot already (the tip is asked for again); outside: the bit goes.
    EXPECT_EQ(b.OnMouseOver(16, 15, child), 0);
    EXPECT_EQ(tips.size(), 2u);
    EXPECT_EQ(b.OnMouseOver(50, 50, child), 0);
    EXPECT_FALSE(b.IsHot());
    EXPECT_EQ(b.OnMouseOver(15, 15, nullptr), 0);
    // Without a tip nothing is asked.
    b.m_strTip.clear();
    EXPECT_EQ(b.OnMouseOver(15, 15, child), 1);
    EXPECT_EQ(tips.size(), 2u);
    SetMainWindowSenderForTests(nullptr);
}

TEST_F(SelfButtonActionsTest, TheInfoTreeButtonsOpenTheLeftBarOnTheirPage)
{
    NotedBar bar;
    std::vector<int> pages;
    SetInfoTreeBarHandlers([&](plat::ControlBar&, int page) { pages.push_back(page); },
                           [&](CMainFrame& main) -> plat::ControlBar* {
                               if (!bar.exists())
                                   bar.createBar(main, 30883, plat::CBRS_ALIGN_LEFT, 4101, plat::Size{120, 300});
                               return &bar;
                           });
    CSelfButton tree;
    tree.m_nId = 28508;
    EXPECT_EQ(tree.OnClick(child, 0, 0, nullptr), 0);  // the bar had to be made
    tree.m_nId = 28514;
    tree.OnClick(child, 0, 0, nullptr);
    EXPECT_EQ(pages, (std::vector<int>{1, 0}));
    plat::App::processEvents(0);
    const plat::MsgId commData = plat::registerMessage("OST Comm Data");
    ASSERT_EQ(bar.posted.size(), 2u);
    EXPECT_EQ(bar.posted[0], (std::pair<plat::MsgId, plat::WParam>{commData, commData}));
    // A tab-group button without a tab manager does nothing.
    CSelfButton group;
    group.m_dwFlags = kSelfTabGroup | kSelfInfoTree;
    group.m_nId = 28508;
    group.m_strParam = "3";
    EXPECT_EQ(group.OnClick(child, 0, 0, nullptr), 0);
    EXPECT_EQ(pages.size(), 2u);
    SetInfoTreeBarHandlers(nullptr, nullptr);
}

TEST_F(SelfButtonActionsTest, TabStripAndTabGroupButtons)
{
    std::vector<std::string> actions;
    SetMarketTabActionHandler([&](plat::Window* w, int x, int y, int id, int, std::uint32_t flags, const std::string& text) {
        actions.push_back(std::to_string(id) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" + text);
        EXPECT_EQ(w, child);
        EXPECT_EQ(flags, kSelfTabStrip);
        return id == 128 ? 1 : 0;
    });
    CSelfButton tab;
    tab.m_dwFlags = kSelfTabStrip;
    tab.m_nId = 128;
    tab.m_strName = "排名";
    EXPECT_EQ(tab.OnClick(child, 5, 6, nullptr), 1);
    tab.m_nId = 129;
    EXPECT_EQ(tab.OnClick(child, 5, 6, nullptr), 0);
    EXPECT_EQ(actions, (std::vector<std::string>{"128@5,6:排名", "129@5,6:排名"}));
    // Without a target the tab-strip bit is passed over (a plain id with no target: nothing).
    EXPECT_EQ(tab.OnClick(nullptr, 5, 6, nullptr), 0);
    EXPECT_EQ(actions.size(), 2u);
    SetMarketTabActionHandler(nullptr);

    // A tab group: the tab manager switches, and the info-tree form opens the left bar's page.
    std::vector<std::string> groups;
    SetTabGroupSwitch([&](const std::string& group, int flag) {
        groups.push_back(group + ":" + std::to_string(flag));
        return 1;
    });
    std::vector<int> pages;
    SetInfoTreeBarHandlers([&](plat::ControlBar&, int page) { pages.push_back(page); }, nullptr);
    CSelfButton group;
    group.m_dwFlags = kSelfTabGroup | kSelfInfoTree;
    group.m_nId = 28508;
    group.m_strName = "资讯分组";
    group.m_strParam = "3";
    EXPECT_EQ(group.OnClick(child, 0, 0, nullptr), 0);  // no left bar to make
    EXPECT_EQ(groups, (std::vector<std::string>{"资讯分组:1"}));
    group.m_dwFlags = kSelfTabGroup;
    EXPECT_EQ(group.OnClick(child, 0, 0, nullptr), 0);
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_TRUE(pages.empty());
    SetTabGroupSwitch(nullptr);
    SetInfoTreeBarHandlers(nullptr, nullptr);
}
