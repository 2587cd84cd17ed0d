// The figure splitters: the drag range, the drag with injected mouse input, and the
// neighbours following the splitter's edges.
#include "chart/drawing/DrawXSplitter.h"
#include "chart/drawing/DrawYSplitter.h"

#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace drawsplitterstest_local {

using charttest::RecordingView;

class Splitters : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        paintertest::Settings();
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 400, 300};
        ASSERT_TRUE(host.create(p));
        host.setFocus();
        view.window = &host;
    }
    void TearDown() override { plat::test::resetInjectedState(); }

    CKtDrawObj* Figure(const plat::Rect& r)
    {
        figures.push_back(std::make_unique<CKtDrawObj>(r));
        figures.back()->SetView(&view);
        page.AddSubObject(figures.back().get());
        return figures.back().get();
    }
    plat::Rect RectOf(CKtBase* object)
    {
        plat::Rect r;
        object->GetRect(&r);
        return r;
    }
    // Presses at (x, y) and feeds the scripted input from timer ticks.
    bool Drag(CKtDrawObj& splitter, int x, int y, std::vector<std::function<void()>> steps)
    {
        return charttest::RunScripted(std::move(steps), [&] { return splitter.OnLButtonDown(0, x, y, &view); });
    }
    void Move(int x, int y) { plat::test::injectMouse(host, plat::WM_MOUSEMOVE, {x, y}, plat::MK_LBUTTON); }

    plat::Window host;
    RecordingView view;
    CKtBase page;
    std::vector<std::unique_ptr<CKtDrawObj>> figures;
};

TEST_F(Splitters, WithoutFiguresAPressIsNotTaken)
{
    CDrawXSplitter x(plat::Rect{100, 0, 102, 300}, &view, &page);
    CDrawYSplitter y(plat::Rect{0, 100, 400, 102}, &view, &page);
    EXPECT_FALSE(x.OnLButtonDown(0, 101, 50, &view));
    EXPECT_FALSE(y.OnLButtonDown(0, 50, 101, &view));
    EXPECT_FALSE(y.TestAttr(0xFF)) << "no links";
    EXPECT_EQ(x.GetFirstLinkedId(true), -1);
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(Splitters, AnXSplitterStopsWhereTheLeftFigureKeepsTenPixels)
{
    CKtDrawObj* left = Figure({0, 0, 99, 300});
    CKtDrawObj* right = Figure({103, 0, 400, 300});
    CDrawXSplitter splitter(plat::Rect{100, 0, 102, 300}, &view, &page);
    splitter.AddLeftObj(left);
    splitter.AddRightObj(right);
    plat::Rect range;
    ASSERT_TRUE(splitter.GetDragRect(&range, 101, 50));
    const plat::Point origin = host.clientToScreen(plat::Point{0, 0});
    EXPECT_EQ(range, (plat::Rect{origin.x + 10, origin.y, origin.x + 390, origin.y + 300}));
    const bool moved = Drag(splitter, 101, 50, {
        [&] { Move(2, 50); },
        [&] { plat::test::injectMouse(host, plat::WM_LBUTTONUP, {2, 50}); },
    });
    EXPECT_TRUE(moved);
    EXPECT_EQ(RectOf(&splitter), (plat::Rect{9, 0, 11, 300})) << "the cursor was held at 10";
    EXPECT_EQ(RectOf(left), (plat::Rect{0, 0, 8, 300})) << "ends at S.left - 1";
    EXPECT_EQ(RectOf(right), (plat::Rect{12, 0, 400, 300})) << "starts at S.right + 1";
    EXPECT_FALSE(plat::getClipCursor(nullptr));
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(Splitters, ReleasingAtThePressPointChangesNothing)
{
    CKtDrawObj* left = Figure({0, 0, 99, 300});
    CDrawXSplitter splitter(plat::Rect{100, 0, 102, 300}, &view, &page);
    splitter.AddLeftObj(left);
    const bool moved = Drag(splitter, 101, 50, {
        [&] { plat::test::injectMouse(host, plat::WM_LBUTTONUP, {101, 50}); },
    });
    EXPECT_FALSE(moved);
    EXPECT_EQ(RectOf(&splitter), (plat::Rect{100, 0, 102, 300}));
    EXPECT_EQ(RectOf(left), (plat::Rect{0, 0, 99, 300}));
}

TEST_F(Splitters, EscapeAfterAMoveAppliesTheLastOffset)
{
    CKtDrawObj* top = Figure({0, 0, 400, 100});
    CKtDrawObj* bottom = Figure({0, 101, 400, 300});
    CDrawYSplitter splitter(plat::Rect{0, 100, 400, 102}, &view, &page);
    splitter.AddTopObj(top);
    splitter.AddBottomObj(bottom);
    const bool moved = Drag(splitter, 50, 101, {
        [&] { Move(50, 141); },
        [&] { plat::test::injectKey(host, plat::WM_KEYDOWN, plat::VK_ESCAPE); },
    });
    EXPECT_TRUE(moved);
    EXPECT_EQ(RectOf(&splitter), (plat::Rect{0, 140, 400, 142}));
    EXPECT_EQ(RectOf(top), (plat::Rect{0, 0, 400, 140})) << "ends at S.top";
    EXPECT_EQ(RectOf(bottom), (plat::Rect{0, 141, 400, 300})) << "starts at S.top + 1";
    EXPECT_TRUE(splitter.TestAttr(0));
}

TEST_F(Splitters, OnlyTheFirstFigureBelowLimitsAYSplitter)
{
    CKtDrawObj* top = Figure({0, 0, 400, 100});
    CKtDrawObj* near = Figure({0, 101, 400, 200});
    CKtDrawObj* far = Figure({0, 101, 400, 290});
    CDrawYSplitter splitter(plat::Rect{0, 100, 400, 102}, &view, &page);
    splitter.AddTopObj(top);
    splitter.AddBottomObj(near);
    splitter.AddBottomObj(far);
    plat::Rect range;
    ASSERT_TRUE(splitter.GetDragRect(&range, 50, 101));
    EXPECT_EQ(range.bottom - host.clientToScreen(plat::Point{0, 0}).y, 190);
    EXPECT_TRUE(splitter.IsLinked(std::uint32_t(far->GetObjectId()), false));
    EXPECT_FALSE(splitter.IsLinked(std::uint32_t(far->GetObjectId()), true));
    splitter.ResetLinks();
    EXPECT_FALSE(splitter.HasLinks());
    EXPECT_TRUE(RectOf(&splitter).isEmpty());
}

TEST_F(Splitters, TheBackgroundIsWhite)
{
    CDrawXSplitter splitter(plat::Rect{5, 0, 8, 20}, &view, &page);
    QImage image = paintertest::BlackImage(20, 20);
    {
        plat::Dc dc(image);
        splitter.DrawBackground(&dc);
    }
    EXPECT_EQ(paintertest::PixelAt(image, 6, 10), plat::rgb(255, 255, 255));
    EXPECT_EQ(paintertest::PixelAt(image, 2, 10), plat::rgb(0, 0, 0));
}

} // namespace drawsplitterstest_local
