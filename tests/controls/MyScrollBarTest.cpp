// The quote table's grey scroll bar: its part geometry from its own scroll information, one
// message per press, thumb drags clamped to the last page, the release notice and its paint.
#include "tests/controls/ControlsTestApp.h"

#include "controls/MyScrollBar.h"
#include "controls/MyScrollBarLook.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <vector>

namespace myscrollbartest_local {

constexpr int kThick = 13;               // arrow boxes 16 pixels long
constexpr int kArrow = kThick + 3;
constexpr int kTrack = 200;

struct HeardMsg {
    plat::MsgId msg;
    int code;
    int pos;
    plat::LParam l;
};

// Hears the bar's scrolling and its release notice.
class Listener : public plat::Window {
public:
    Listener()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 300, 300};
        create(p);
    }
    std::vector<HeardMsg> heard;
    plat::LParam windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_VSCROLL || msg == plat::WM_HSCROLL || msg == plat::WM_LBUTTONUP) {
            heard.push_back({msg, int(plat::loWord(w)), int(plat::hiWord(w)), l});
            return 0;
        }
        return plat::Window::windowProc(msg, w, l);
    }
};

QRgb Q(plat::Color c) { return qRgb(plat::redOf(c), plat::greenOf(c), plat::blueOf(c)); }

class MyBar : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(bar.Create(plat::WS_VISIBLE | plat::SBS_VERT, {0, 0, kThick, kTrack + 2 * kArrow}, &parent, 1633));
        SetInfo(0, 99, 10, 0);
    }
    void SetInfo(int min, int max, unsigned page, int pos)
    {
        plat::ScrollInfo si;
        si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
        si.nMin = min;
        si.nMax = max;
        si.nPage = page;
        si.nPos = pos;
        ASSERT_TRUE(bar.SetScrollInfo(si, true));
    }
    void Mouse(plat::MsgId msg, int x, int y) { bar.windowProc(msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON, plat::makeLParam(x, y)); }
    // Drags the thumb from its middle by dy pixels; the position the bar then holds.
    int DragBy(int dy)
    {
        const plat::Rect t = bar.StoredPartRect(CMyScrollBar::kPartThumb);
        const int y = (t.top + t.bottom) / 2;
        Mouse(plat::WM_LBUTTONDOWN, 5, y);
        Mouse(plat::WM_MOUSEMOVE, 5, y + dy);
        plat::ScrollInfo si;
        bar.GetScrollInfo(&si, plat::SIF_TRACKPOS | plat::SIF_POS);
        Mouse(plat::WM_LBUTTONUP, 5, y + dy);
        EXPECT_EQ(si.nTrackPos, si.nPos);
        return si.nPos;
    }
    Listener parent;
    CMyScrollBar bar;
};

TEST_F(MyBar, TheThumbIsPageTimesTrackOverRangeAndADragEndsOnTheLastPage)
{
    const plat::Rect t = bar.StoredPartRect(CMyScrollBar::kPartThumb);
    EXPECT_EQ(t, (plat::Rect{0, kArrow, kThick, kArrow + 20}));
    EXPECT_EQ(DragBy(1000), 90);
    EXPECT_EQ(DragBy(-1000), 0);
    // Half the travel (180 px) is half the span.
    EXPECT_EQ(DragBy(90), 45);
}

TEST_F(MyBar, ARangeThatDoesNotStartAtZeroPlacesTheThumbAndEndsTheDragFromItsStart)
{
    SetInfo(10, 109, 10, 10);
    EXPECT_EQ(bar.StoredPartRect(CMyScrollBar::kPartThumb).top, kArrow);
    EXPECT_EQ(DragBy(1000), 100);
    EXPECT_EQ(bar.StoredPartRect(CMyScrollBar::kPartThumb).top, kArrow);  // painted before the drag
    SetInfo(10, 109, 10, 100);
    EXPECT_EQ(bar.StoredPartRect(CMyScrollBar::kPartThumb), (plat::Rect{0, kArrow + 180, kThick, kArrow + 200}));
    EXPECT_EQ(DragBy(-1000), 10);
}

TEST_F(MyBar, APageAsLargeAsTheRangeKeepsThePosition)
{
    SetInfo(0, 99, 100, 0);
    EXPECT_EQ(DragBy(50), 0);
    SetInfo(5, 104, 100, 5);
    EXPECT_EQ(DragBy(50), 5);
    // A page past the range neither moves it below min.
    SetInfo(0, 99, 150, 0);
    EXPECT_EQ(DragBy(50), 0);
}

TEST_F(MyBar, ARangeBelowOneHasNoThumb)
{
    SetInfo(5, 3, 10, 4);
    EXPECT_TRUE(bar.StoredPartRect(CMyScrollBar::kPartThumb).isEmpty());
    EXPECT_EQ(bar.StoredPartRect(CMyScrollBar::kPartPageBefore), (plat::Rect{0, kArrow, kThick, kArrow + kTrack}));
}

TEST_F(MyBar, APressSendsOneMessageAndTheReleaseTellsTheParent)
{
    struct Case {
        int y;
        int code;
    } cases[] = {{3, plat::SB_LINEUP},
                 {kTrack + 2 * kArrow - 3, plat::SB_LINEDOWN},
                 {kArrow + 100, plat::SB_PAGEDOWN}};
    for (const Case& c : cases) {
        parent.heard.clear();
        Mouse(plat::WM_LBUTTONDOWN, 5, c.y);
        Mouse(plat::WM_MOUSEMOVE, 5, c.y);
        Mouse(plat::WM_LBUTTONUP, 5, c.y);
        ASSERT_EQ(parent.heard.size(), 2u) << c.y;
        EXPECT_EQ(parent.heard[0].msg, plat::WM_VSCROLL) << c.y;
        EXPECT_EQ(parent.heard[0].code, c.code) << c.y;
        EXPECT_EQ(plat::WindowId(parent.heard[0].l), bar.id());
        EXPECT_EQ(parent.heard[1].msg, plat::WM_LBUTTONUP);
        EXPECT_EQ(parent.heard[1].code, int(plat::MK_LBUTTON));
        EXPECT_EQ(parent.heard[1].l, plat::LParam(-1));
    }
    // A page before the thumb once it has moved down.
    SetInfo(0, 99, 10, 50);
    parent.heard.clear();
    Mouse(plat::WM_LBUTTONDOWN, 5, kArrow + 10);
    ASSERT_FALSE(parent.heard.empty());
    EXPECT_EQ(parent.heard[0].code, plat::SB_PAGEUP);
    Mouse(plat::WM_LBUTTONUP, 5, kArrow + 10);
}

TEST_F(MyBar, ADragReportsThumbTrackWithTheDraggedPosition)
{
    parent.heard.clear();
    Mouse(plat::WM_LBUTTONDOWN, 5, kArrow + 10);  // on the thumb
    Mouse(plat::WM_MOUSEMOVE, 5, kArrow + 10 + 36);
    plat::ScrollInfo si;
    ASSERT_TRUE(bar.GetScrollInfo(&si, plat::SIF_TRACKPOS));
    EXPECT_EQ(si.nTrackPos, 18);
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].code, plat::SB_THUMBTRACK);
    EXPECT_EQ(parent.heard[0].pos, 18);
    // The same place again sends nothing more; no thumb-position or end-scroll follows.
    Mouse(plat::WM_MOUSEMOVE, 5, kArrow + 10 + 36);
    Mouse(plat::WM_LBUTTONUP, 5, kArrow + 10 + 36);
    ASSERT_EQ(parent.heard.size(), 2u);
    EXPECT_EQ(parent.heard[1].msg, plat::WM_LBUTTONUP);
}

TEST_F(MyBar, ADoubleClickIsSwallowed)
{
    parent.heard.clear();
    EXPECT_EQ(bar.windowProc(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(5, 3)), 1);
    EXPECT_TRUE(parent.heard.empty());
}

TEST_F(MyBar, ItPaintsFlatArrowsAndChannelAndAThumbThatLightsUnderThePointer)
{
    QImage img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(1, 2), Q(kScrollFlatFace));              // the up box, clear of its chevron
    EXPECT_EQ(img.pixel(1, kArrow + 100), Q(kScrollFlatFace));    // the channel
    EXPECT_EQ(img.pixel(1, kArrow + 3), Q(kScrollThumbFace));     // the thumb, clear of its grip
    EXPECT_EQ(img.pixel(6, kArrow + 10), Q(kScrollLineColour));   // its middle grip line
    EXPECT_EQ(img.pixel(6, 7), Q(kScrollLineColour));              // the up chevron's tip
    Mouse(plat::WM_MOUSEMOVE, 2, kArrow + 5);
    img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(1, kArrow + 3), Q(kScrollThumbHotFace));
    bar.windowProc(plat::WM_MOUSELEAVE, 0, 0);
    img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(1, kArrow + 3), Q(kScrollThumbFace));
    EXPECT_TRUE(bar.IsVisible());
}

TEST_F(MyBar, AHorizontalBarLaysItsPartsAlongX)
{
    CMyScrollBar h;
    ASSERT_TRUE(h.Create(plat::WS_VISIBLE | plat::SBS_HORZ, {0, 0, kTrack + 2 * kArrow, kThick}, &parent, 1464));
    plat::ScrollInfo si;
    si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
    si.nMax = 99;
    si.nPage = 50;
    si.nPos = 50;
    ASSERT_TRUE(h.SetScrollInfo(si, true));
    EXPECT_EQ(h.StoredPartRect(CMyScrollBar::kPartThumb), (plat::Rect{kArrow + 100, 0, kArrow + 200, kThick}));
    parent.heard.clear();
    h.windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(3, 5));
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].msg, plat::WM_HSCROLL);
    EXPECT_EQ(parent.heard[0].code, plat::SB_LINELEFT);
    h.windowProc(plat::WM_LBUTTONUP, 0, plat::makeLParam(3, 5));
}

}  // namespace myscrollbartest_local
using namespace myscrollbartest_local;

namespace myscrollbartest_local {

TEST_F(MyBar, ABoundGridHearsTheScrollingAndTheParentTheRelease)
{
    Listener grid;
    bar.SetGridWnd(&grid);
    parent.heard.clear();
    Mouse(plat::WM_LBUTTONDOWN, 5, 3);
    Mouse(plat::WM_LBUTTONUP, 5, 3);
    ASSERT_EQ(grid.heard.size(), 1u);
    EXPECT_EQ(grid.heard[0].code, plat::SB_LINEUP);
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].msg, plat::WM_LBUTTONUP);
    EXPECT_EQ(bar.GetGridWnd(), &grid);
}

}  // namespace myscrollbartest_local
