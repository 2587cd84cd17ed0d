// The figure's drag tracker on a base view offscreen, with injected input: the rubber band on
// the window's pixels, the final rectangle, Esc, a release without a move and the cursor clip.
#include "chart/figures/KtMinuteFigure.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "chart/PainterTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/BusyCounterGuard.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/Window.h"
#include "view/ViewTestSupport.h"
#include "view/core/BaseViewTestSupport.h"
#include "view/core/KtBaseView.h"

namespace figuredragtrackertest_local {

constexpr plat::Color kFigureColour = plat::rgb(30, 60, 90);

// Paints its rectangle and records what the tracker reports.
class DragFigure : public CKtMinuteFigure {
public:
    explicit DragFigure(const plat::Rect& rect) : CKtMinuteFigure(rect, plat::Rect{})
    {
        *GetLinear()->GetMarginRef() = plat::Rect{};
        GetLinear()->SetDrawRect(rect);
    }
    void RecalAxisScalePos(int) override {}
    void Draw(plat::Dc* dc, const plat::Rect*) override { dc->fillSolidRect(m_rect, kFigureColour); }
    bool OnDragRect(int x0, int y0, int x1, int y1, int code) override
    {
        rects.push_back({{x0, y0, x1, y1}, code});
        return true;
    }
    int OnDragMove(int, int, int, int, int, int code) override
    {
        moves.push_back(code);
        return 0;
    }
    struct Reported {
        plat::Rect rect;
        int code;
    };
    std::vector<Reported> rects;
    std::vector<int> moves;
};

// Runs one step per timer tick while the tracker's loop runs.
class Script : public plat::Window {
public:
    Script()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {500, 0, 510, 10};
        create(p);
    }
    void Start(std::vector<std::function<void()>> list)
    {
        steps = std::move(list);
        next = 0;
        setTimer(1, 5);
    }

protected:
    void onTimer(std::uint32_t) override
    {
        if (next < steps.size()) {
            steps[next++]();
            return;
        }
        killTimer(1);
    }

private:
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
};

class DragTracker : public viewtest::ProgramDirTest {
protected:
    void SetUp() override
    {
        viewtest::ProgramDirTest::SetUp();
        paintertest::Settings();
        BusyCounter() = 0;
        ASSERT_TRUE(baseviewtest::CreateTestView(view, m_top));
        figure.SetView(&view);
        view.AddDrawObject(&figure);
        before = plat::test::renderWindow(view);
    }
    void TearDown() override
    {
        plat::test::resetInjectedState();
        view.RemoveAllDrawObjects();
        view.destroy();
        viewtest::ProgramDirTest::TearDown();
    }
    plat::Point Device(plat::Point p)
    {
        view.LPtoDPPoint(&p);
        return p;
    }
    // Presses the right button, then runs the tracker from the logical point with the steps.
    int Track(int mode, plat::Point start, std::vector<std::function<void()>> steps)
    {
        plat::test::injectMouse(script, plat::WM_RBUTTONDOWN, {1, 1});
        script.Start(std::move(steps));
        return figure.TrackDrag(mode, start.x, start.y, nullptr);
    }
    std::function<void()> MoveTo(plat::Point device)
    {
        return [this, device] { plat::test::injectMouse(view, plat::WM_MOUSEMOVE, device); };
    }
    std::function<void()> Release(plat::Point device)
    {
        return [this, device] { plat::test::injectMouse(view, plat::WM_RBUTTONUP, device); };
    }
    int Differing(const QImage& a, const QImage& b)
    {
        int n = 0;
        for (int y = 0; y < a.height() && y < b.height(); ++y)
            for (int x = 0; x < a.width() && x < b.width(); ++x)
                if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                    ++n;
        return n;
    }

    CKtBaseView view;
    DragFigure figure{plat::Rect{20, 20, 300, 200}};
    Script script;
    QImage before;
};

TEST_F(DragTracker, ARightButtonBandFromRightToLeftReachesTheFigureOrderedByX)
{
    const plat::Point start = Device({250, 100});
    const plat::Point end = Device({150, 150});
    int bandPixels = -1;
    int suspended = -1;
    plat::Rect clip;
    bool clipped = false;
    const int result = Track(2, {250, 100},
                             {MoveTo(end),
                              [&] {
                                  suspended = BusyCounter();
                                  clipped = plat::getClipCursor(&clip);
                                  const QImage during = plat::test::renderWindow(view);
                                  bandPixels = 0;
                                  for (int x = end.x; x <= start.x; ++x)
                                      if ((during.pixel(x, start.y) & 0xFFFFFF) !=
                                          (before.pixel(x, start.y) & 0xFFFFFF))
                                          ++bandPixels;
                              },
                              Release(end)});
    EXPECT_EQ(result, 4);
    ASSERT_EQ(figure.rects.size(), 1u);
    const plat::Rect r = figure.rects[0].rect;
    EXPECT_EQ(figure.rects[0].code, 13);
    EXPECT_LT(r.left, r.right);
    EXPECT_NEAR(r.left, 150, 2);
    EXPECT_NEAR(r.right, 250, 2);
    EXPECT_NEAR(r.top, 150, 2) << "the left corner is the end point";
    EXPECT_NEAR(r.bottom, 100, 2);
    EXPECT_NEAR(view.Tools().SelectionRect().left, 150, 2);
    EXPECT_NEAR(view.Tools().SelectionRect().right, 250, 2);

    EXPECT_GT(bandPixels, (start.x - end.x) / 4) << "the band's top edge is drawn";
    EXPECT_EQ(suspended, 1) << "invalidations are suspended while the band is drawn";
    ASSERT_TRUE(clipped);
    plat::Rect plot{20, 20, 300, 200};
    view.LPtoDPRect(&plot);
    plot = view.clientToScreen(plot);
    EXPECT_EQ(clip.left, plot.left);
    EXPECT_EQ(clip.right, plot.right);
    EXPECT_EQ(clip.top, 0) << "y is free";
    EXPECT_EQ(clip.bottom, 65535);

    EXPECT_EQ(BusyCounter(), 0);
    EXPECT_FALSE(plat::getClipCursor(&clip)) << "the clip is gone";
    EXPECT_EQ(plat::Window::capture(), 0u);
    EXPECT_EQ(Differing(plat::test::renderWindow(view), before), 0) << "the figure's pixels again";
    EXPECT_TRUE(figure.HasDragged());
}

TEST_F(DragTracker, EscAndAReleaseWithoutAMoveReportNothing)
{
    view.SetCurrentTool(4);
    const int cancelled = Track(2, {250, 100},
                                {MoveTo(Device({150, 150})),
                                 [this] { plat::test::injectKey(view, plat::WM_KEYDOWN, plat::VK_ESCAPE); }});
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(figure.rects.empty());
    EXPECT_EQ(view.GetCurrentTool(), 0);
    EXPECT_EQ(BusyCounter(), 0);
    EXPECT_EQ(Differing(plat::test::renderWindow(view), before), 0);

    EXPECT_EQ(Track(2, {250, 100}, {Release(Device({250, 100}))}), 0);
    EXPECT_TRUE(figure.rects.empty());
    EXPECT_EQ(plat::Window::capture(), 0u);
}

TEST_F(DragTracker, WithoutTheBandTheRectangleIsTheDevicePointsAndTheAnswerStaysZero)
{
    const plat::Point start = Device({250, 100});
    const plat::Point end = Device({150, 150});
    EXPECT_EQ(Track(0, {250, 100}, {MoveTo(end), Release(end)}), 0);
    ASSERT_EQ(figure.rects.size(), 1u);
    EXPECT_EQ(figure.rects[0].rect, (plat::Rect{start.x, start.y, end.x, end.y})) << "unordered";
    EXPECT_EQ(figure.rects[0].code, 0);
}

TEST_F(DragTracker, TheDragToolOnAFigureRunsTheTrackerAndAnswersMinusOne)
{
    view.SetCurrentTool(4);
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN);
    plat::test::injectMouse(script, plat::WM_RBUTTONDOWN, {1, 1});
    script.Start({MoveTo(Device({150, 150})), Release(Device({150, 150}))});
    view.setCapture();
    EXPECT_EQ(figure.HitTest(250, 100, &view, 1, 0), -1);
    ASSERT_EQ(figure.rects.size(), 1u) << "mode 0: the points as they are";
    EXPECT_EQ(view.GetCurrentTool(), 0);
}

TEST_F(DragTracker, InPanModeRightButtonMovesPanTheFigureAndTheDragIsTaken)
{
    CKtDrawObj page(plat::Rect{0, 0, 400, 300});
    page.AddStyle(0x8000);
    view.SetCurrentPane(&page);
    const int result = Track(2, {250, 100}, {MoveTo(Device({200, 100})), MoveTo(Device({150, 110})),
                                             Release(Device({150, 110}))});
    view.SetCurrentPane(nullptr);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(figure.moves, (std::vector<int>{10, 9, 9})) << "the first move starts the pan";
    EXPECT_TRUE(page.HasStyle(0x10000));
    EXPECT_TRUE(figure.rects.empty());
}

TEST_F(DragTracker, ALeftButtonDragOnTheTimeAxisReportsEachMoveWithItsCode)
{
    plat::test::injectMouse(script, plat::WM_LBUTTONDOWN, {1, 1});
    script.Start({MoveTo(Device({200, 210})), MoveTo(Device({200, 210})), MoveTo(Device({180, 212})),
                  [this] { plat::test::injectMouse(view, plat::WM_LBUTTONUP, Device({180, 212})); }});
    std::uint8_t code = 17;
    EXPECT_EQ(figure.TrackDrag(0, 250, 210, &code), 0);
    EXPECT_EQ(figure.moves, (std::vector<int>{17, 17})) << "a move to the same point reports nothing";
    ASSERT_EQ(figure.rects.size(), 1u);
}

TEST_F(DragTracker, TrackingAPressNeedsItsButtonHeldAndAnswersOneForAMoveOrATakenBand)
{
    // A press already over: no loop waits for its release.
    std::uint8_t code = 17;
    EXPECT_EQ(figure.TrackDrawObj(plat::MK_LBUTTON, 250, 210, &code), 0);
    EXPECT_TRUE(figure.moves.empty());
    EXPECT_EQ(plat::Window::capture(), 0u);

    // The left button on the time axis: the tracker itself answers 0, the moves count.
    plat::test::injectMouse(script, plat::WM_LBUTTONDOWN, {1, 1});
    script.Start({MoveTo(Device({200, 210})), MoveTo(Device({180, 212})),
                  [this] { plat::test::injectMouse(view, plat::WM_LBUTTONUP, Device({180, 212})); }});
    EXPECT_EQ(figure.TrackDrawObj(plat::MK_LBUTTON, 250, 210, &code), 1);
    EXPECT_EQ(figure.moves, (std::vector<int>{17, 17}));

    // The right button draws a band; a release where it was pressed moves nothing.
    figure.rects.clear();
    std::uint8_t plain = 1;
    plat::test::injectMouse(script, plat::WM_RBUTTONDOWN, {1, 1});
    script.Start({MoveTo(Device({150, 150})), Release(Device({150, 150}))});
    EXPECT_EQ(figure.TrackDrawObj(plat::MK_RBUTTON, 250, 100, &plain), 1);
    ASSERT_EQ(figure.rects.size(), 1u);
    EXPECT_EQ(figure.rects[0].code, 13);
    plat::test::injectMouse(script, plat::WM_RBUTTONDOWN, {1, 1});
    script.Start({Release(Device({250, 100}))});
    EXPECT_EQ(figure.TrackDrawObj(plat::MK_RBUTTON, 250, 100, &plain), 0);
    EXPECT_EQ(figure.rects.size(), 1u);
}

} // namespace figuredragtrackertest_local
