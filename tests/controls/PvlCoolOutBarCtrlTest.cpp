// The folder bar: header layout, maximising, header and item presses, the context menu and
// the scroll arrows.
#include "controls/PvlCoolOutBarCtrl.h"

#include "platform/controls/Menu.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageList.h"
#include "platform/ui/TestSupport.h"
#include "tests/controls/grid/GridTestSupport.h"

#include "tests/controls/ScriptWindow.h"

#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>

namespace pvlcooloutbarctrltest_local {

// The owner: records the bar's notifications.
class BarOwner : public plat::Window {
public:
    std::vector<std::pair<plat::WParam, plat::LParam>> notes;
    plat::LParam answer = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != CPvlCoolOutBarCtrl::kNotifyMessage) return 0;
        notes.push_back({w, l});
        return answer;
    }
};

class FolderBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridtest::TheApp();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = plat::Rect{30, 30, 250, 450};
        ASSERT_TRUE(owner.create(p));
        ASSERT_TRUE(bar.Create(plat::WS_VISIBLE, plat::Rect{0, 0, 200, 400}, owner, 77, 0));
        for (const char* name : {"常用", "资讯", "工具"}) bar.AddFolder(name, 0);
        bar.SetSelFolder(1);
        owner.notes.clear();
    }
    void TearDown() override
    {
        owner.destroy();
        plat::setMenuTrackHook(nullptr);
        plat::test::resetInjectedState();
    }
    plat::Rect Header(int i)
    {
        plat::Rect r;
        EXPECT_TRUE(bar.GetFolderRect(i, r)) << i;
        return r;
    }
    static plat::Point Mid(const plat::Rect& r) { return plat::Point{r.left + 40, r.top + r.height() / 2}; }
    // A press that the bar tracks, released at `at` by a script.
    void PressAndRelease(plat::Point press, plat::Point at)
    {
        ctltest::ScriptWindow script;
        script.steps = {[&] { plat::test::injectMouse(bar, plat::WM_MOUSEMOVE, at, plat::MK_LBUTTON); },
                        [&] { plat::test::injectMouse(bar, plat::WM_LBUTTONUP, at); }};
        ASSERT_TRUE(script.Start());
        plat::test::injectMouse(bar, plat::WM_LBUTTONDOWN, press);
        plat::App::processEvents(5);
    }

    BarOwner owner;
    CPvlCoolOutBarCtrl bar;
};

TEST_F(FolderBar, HeadersUpToTheOpenOneStandAtTheTopTheRestAtTheBottom)
{
    const plat::Rect client = bar.clientRect();
    EXPECT_EQ(Header(0).top, client.top - 1);
    EXPECT_EQ(Header(1).top, client.top - 1 + 22);
    EXPECT_EQ(Header(2).bottom, client.bottom);
    EXPECT_EQ(Header(2).height(), 22);
    plat::Rect inside;
    bar.GetInsideRect(inside);
    EXPECT_EQ(inside.top, 2 * 22 - 1);
    EXPECT_EQ(inside.bottom, client.bottom - 22);
}

TEST_F(FolderBar, MaximisingLeavesOnlyTheOpenHeaderAndDisablesOpen)
{
    // The maximise button of the second header.
    const plat::Rect h = Header(1);
    plat::test::injectMouse(bar, plat::WM_LBUTTONDOWN, plat::Point{h.right - 15, h.top + 10});
    plat::test::injectMouse(bar, plat::WM_LBUTTONUP, plat::Point{h.right - 15, h.top + 10});
    EXPECT_FALSE(bar.AllHeadersShown());
    plat::Rect r;
    EXPECT_FALSE(bar.GetFolderRect(0, r));
    EXPECT_FALSE(bar.GetFolderRect(2, r));
    EXPECT_EQ(Header(1).top, bar.clientRect().top - 1);

    // The context menu's items as it opens, answered with `choose`.
    std::vector<std::pair<std::string, std::uint32_t>> items;
    std::uint32_t choose = 0;
    plat::setMenuTrackHook([&](const plat::Menu& menu) -> std::uint32_t {
        for (const auto& it : menu.items()) items.push_back({it.text, it.flags});
        return choose;
    });
    plat::test::injectMouse(bar, plat::WM_RBUTTONDOWN, Mid(Header(1)));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].first, "打开");
    EXPECT_TRUE(items[0].second & plat::MF_GRAYED);
    EXPECT_EQ(items[1].first, "还原");

    // Restored, another folder's "打开" opens it.
    bar.ToggleMaximise(1);
    items.clear();
    choose = CPvlCoolOutBarCtrl::kCmdOpen;
    plat::test::injectMouse(bar, plat::WM_RBUTTONDOWN, Mid(Header(2)));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].second & plat::MF_GRAYED);
    EXPECT_EQ(items[1].first, "最大化");
    EXPECT_EQ(bar.GetSelFolder(), 2);
}

TEST_F(FolderBar, AHeaderPressOpensOnlyTheFolderItIsReleasedOn)
{
    plat::Rect inside;
    bar.GetInsideRect(inside);
    PressAndRelease(Mid(Header(0)), plat::Point{60, inside.top + 50});
    EXPECT_EQ(bar.GetSelFolder(), 1);
    EXPECT_TRUE(owner.notes.empty());

    PressAndRelease(Mid(Header(0)), Mid(Header(2)));
    EXPECT_EQ(bar.GetSelFolder(), 2);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].first, 5u);
    EXPECT_EQ(owner.notes[0].second, 2);
}

TEST_F(FolderBar, AnItemPressSelectsItOnlyWhenReleasedOnIt)
{
    plat::ImageList images(32, 32);
    bar.SetImageList(&images, 2);
    bar.InsertItem(1, -1, "行情", -1, 0);
    bar.InsertItem(1, -1, "资讯", -1, 0);
    plat::App::processEvents(5);
    const plat::Rect label = bar.GetLabelRect(1);
    ASSERT_FALSE(label.isEmpty());
    const plat::Point on{label.left + label.width() / 2, label.top + label.height() / 2};
    PressAndRelease(on, plat::Point{on.x, on.y + 150});
    EXPECT_EQ(bar.GetSelItem(), -1);
    EXPECT_TRUE(owner.notes.empty());
    PressAndRelease(on, on);
    EXPECT_EQ(bar.GetSelItem(), 1);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].first, 1u);
    EXPECT_EQ(owner.notes[0].second, 1);
}

TEST_F(FolderBar, HoldingTheDownArrowScrollsOneItemATick)
{
    plat::ImageList images(32, 32);
    bar.SetImageList(&images, 2);
    for (int i = 0; i < 20; ++i) bar.InsertItem(1, -1, "项目" + std::to_string(i), 0, 0);
    std::filesystem::create_directories(ORVEX_BINARY_DIR "/tests/screenshots");
    plat::test::renderWindowToPng(bar, ORVEX_BINARY_DIR "/tests/screenshots/folder-bar.png");
    ASSERT_TRUE(bar.IsDownArrowShown());
    EXPECT_FALSE(bar.IsUpArrowShown());
    const plat::Rect down = bar.GetDownArrowRect();
    const plat::Point on{down.left + down.width() / 2, down.top + down.height() / 2};

    // Two ticks of the arrow timer while it is held, and the release over it: three items.
    ctltest::ScriptWindow script;
    script.steps = {[&] { plat::test::injectMouse(bar, plat::WM_MOUSEMOVE, on, plat::MK_LBUTTON); },
                    [&] { bar.windowProc(plat::WM_TIMER, CPvlCoolOutBarCtrl::kTimerArrow, 0); },
                    [&] { bar.windowProc(plat::WM_TIMER, CPvlCoolOutBarCtrl::kTimerArrow, 0); },
                    [&] { plat::test::injectMouse(bar, plat::WM_LBUTTONUP, on); }};
    ASSERT_TRUE(script.Start());
    plat::test::injectMouse(bar, plat::WM_LBUTTONDOWN, on);
    EXPECT_EQ(bar.GetFirstItem(), 3);
    plat::test::renderWindow(bar);
    EXPECT_TRUE(bar.IsUpArrowShown());

    // The real timer: 300 ms a step.
    const int before = bar.GetFirstItem();
    ctltest::ScriptWindow release;
    release.steps = {[&] { plat::test::injectMouse(bar, plat::WM_LBUTTONUP, plat::Point{5, 200}); }};
    ASSERT_TRUE(release.Start(700));
    const auto start = std::chrono::steady_clock::now();
    plat::test::injectMouse(bar, plat::WM_LBUTTONDOWN, on);
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const int steps = bar.GetFirstItem() - before;  // released away from the arrow: no extra step
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, static_cast<int>(held.count() / 300));
}

TEST_F(FolderBar, AFolderChangeSlidesTheNewFolderIn)
{
    CPvlCoolOutBarCtrl sliding;
    ASSERT_TRUE(sliding.Create(plat::WS_VISIBLE, plat::Rect{0, 0, 200, 400}, owner, 78));
    EXPECT_EQ(sliding.m_dwFlags, CPvlCoolOutBarCtrl::kStyleDefault);
    for (CPvlCoolOutBarCtrl* b : {&sliding, &bar}) {
        for (const char* name : {"常用", "资讯", "工具"})
            if (b == &sliding) b->AddFolder(name, 0);
        b->m_crBackGroundColor = plat::rgb(0, 0, 80);
        b->m_crTextColor = plat::rgb(255, 255, 255);
        b->InsertItem(2, -1, "委托", -1, 0);
        b->InsertItem(2, -1, "成交", -1, 0);
    }
    bar.m_dwFlags &= ~CPvlCoolOutBarCtrl::kStyleAnimate;
    sliding.SetSelFolder(2);
    bar.SetSelFolder(2);
    EXPECT_EQ(sliding.GetSelFolder(), 2);  // open at once; only the picture slides
    // The folder areas as drawn (inside the one-pixel edge).
    plat::Rect inside;
    bar.GetInsideRect(inside);
    auto area = [&](CPvlCoolOutBarCtrl& b) {
        return plat::test::renderWindow(b).copy(inside.left + 1, inside.top + 1, inside.width(), inside.height());
    };
    const QImage still = area(bar);
    EXPECT_NE(area(sliding), still);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (area(sliding) != still && std::chrono::steady_clock::now() < end) plat::App::processEvents(10);
    EXPECT_EQ(area(sliding), still);
}

// Records the jiggle of the selected item's icon.
class JigglingBar : public CPvlCoolOutBarCtrl {
public:
    std::vector<std::tuple<int, int, int>> drawn;
    void DrawAnimItem(int dx, int dy, int index) override { drawn.emplace_back(dx, dy, index); }
};

TEST_F(FolderBar, TheItemTimerJigglesTheSelectedIconOnceEveryTwelveTicks)
{
    JigglingBar jiggle;
    ASSERT_TRUE(jiggle.Create(plat::WS_VISIBLE, plat::Rect{0, 0, 200, 400}, owner, 79));
    jiggle.AddFolder("常用", 0);
    jiggle.InsertItem(0, -1, "行情", 0, 0);
    auto tick = [&] { jiggle.windowProc(plat::WM_TIMER, CPvlCoolOutBarCtrl::kTimerItemAnim, 0); };
    tick();
    EXPECT_TRUE(jiggle.drawn.empty());  // nothing selected
    jiggle.m_iSelItem = 0;
    for (int i = 0; i < 24; ++i) tick();
    using D = std::tuple<int, int, int>;
    const std::vector<D> once{D{-1, 1, 0}, D{0, 0, 0}, D{1, 1, 0}, D{0, 0, 0}};
    std::vector<D> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(jiggle.drawn, twice);
}

TEST_F(FolderBar, AHeaderUnderTheMouseIsRaisedUntilTheMouseLeaves)
{
    bar.m_crHilight = plat::rgb(250, 250, 0);
    const plat::Rect h = Header(2);
    plat::test::injectMouse(bar, plat::WM_MOUSEMOVE, plat::Point{h.left + 57, h.top + 9});
    EXPECT_EQ(bar.m_iLastFolderHighlighted, 2);
    QImage img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(h.left + 1 + 30, h.top + 1), qRgb(250, 250, 0));  // inside the 1-pixel edge
    plat::test::injectMouse(owner, plat::WM_MOUSEMOVE, plat::Point{210, 10});
    bar.windowProc(plat::WM_TIMER, CPvlCoolOutBarCtrl::kTimerHover, 0);
    EXPECT_EQ(bar.m_iLastFolderHighlighted, -1);
    img = plat::test::renderWindow(bar);
    EXPECT_NE(img.pixel(h.left + 1 + 30, h.top + 1), qRgb(250, 250, 0));
}

TEST_F(FolderBar, AChildWindowFillsItsFolderAreaAndHidesWithIt)
{
    plat::Window child;
    ASSERT_TRUE(child.createChild(bar, plat::Rect{0, 0, 10, 10}, 5));
    const int index = bar.AddFolderBar("列表", &child, 42);
    EXPECT_EQ(bar.GetFolderData(index), 42u);
    EXPECT_EQ(bar.GetFolderChild(index), &child);
    EXPECT_FALSE(child.isVisible());
    bar.SetSelFolder(index);
    plat::Rect inside;
    bar.GetInsideRect(inside);
    EXPECT_TRUE(child.isVisible());
    EXPECT_EQ(child.rectInParent(), inside);
    bar.SetSelFolder(0);
    EXPECT_FALSE(child.isVisible());
    EXPECT_EQ(bar.GetFolderChild(-1), nullptr);
}

TEST_F(FolderBar, TheMaximiseButtonLeavesOutItsKeyColour)
{
    plat::Bitmap picture(4, 1);
    picture.setPixel(0, 0, plat::rgb(214, 211, 206));
    picture.setPixel(1, 0, plat::rgb(10, 20, 30));
    picture.setPixel(2, 0, plat::rgb(214, 211, 206));
    picture.setPixel(3, 0, plat::rgb(40, 50, 60));
    plat::Bitmap target(4, 1);
    target.fill(plat::rgb(1, 2, 3));
    plat::Dc dc;
    dc.selectBitmap(target);
    CPvlCoolOutBarCtrl::DrawBitmapTransparent(dc, picture, 0, 0, plat::rgb(214, 211, 206));
    EXPECT_EQ(target.pixel(0, 0), plat::rgb(1, 2, 3));
    EXPECT_EQ(target.pixel(1, 0), plat::rgb(10, 20, 30));
    EXPECT_EQ(target.pixel(2, 0), plat::rgb(1, 2, 3));
    EXPECT_EQ(target.pixel(3, 0), plat::rgb(40, 50, 60));
}

TEST_F(FolderBar, RenamesNeedTheOwnersConsent)
{
    bar.InsertItem(1, -1, "旧", -1, 0);
    CPvlCoolOutBarCtrl::RenameInfo info{"新", 0};
    owner.answer = 0;
    bar.send(CPvlCoolOutBarCtrl::kNotifyMessage, CPvlCoolOutBarCtrl::kNotifyItemRenamed,
             reinterpret_cast<plat::LParam>(&info));
    EXPECT_EQ(bar.m_arFolder[1]->arItems[0]->strName, "旧");
    owner.answer = 1;
    bar.send(CPvlCoolOutBarCtrl::kNotifyMessage, CPvlCoolOutBarCtrl::kNotifyItemRenamed,
             reinterpret_cast<plat::LParam>(&info));
    EXPECT_EQ(bar.m_arFolder[1]->arItems[0]->strName, "新");
    CPvlCoolOutBarCtrl::RenameInfo folder{"文件夹", 2};
    bar.send(CPvlCoolOutBarCtrl::kNotifyMessage, CPvlCoolOutBarCtrl::kNotifyFolderRenamed,
             reinterpret_cast<plat::LParam>(&folder));
    EXPECT_EQ(bar.m_arFolder[2]->strName, "文件夹");
    EXPECT_EQ(owner.notes.size(), 3u);
}

}  // namespace pvlcooloutbarctrltest_local
using namespace pvlcooloutbarctrltest_local;
