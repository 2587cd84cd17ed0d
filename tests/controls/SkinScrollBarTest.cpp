// The skinned scroll bar: part geometry, its own scroll information, thumb dragging, the
// held-part repeat and what it paints from a skin.
#include "tests/controls/ControlsTestApp.h"

#include "controls/MyScrollBar.h"
#include "controls/SkinScrollBar.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Resources.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <vector>

namespace skinscrollbartest_local {

constexpr int kCell = 13;

struct Heard {
    plat::MsgId msg;
    int code;
    int pos;
    plat::LParam from;
};

// The bar's parent: hears the scrolling, and adopts the thumb position when told to.
class BarParent : public plat::Window {
public:
    BarParent()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 200, 200};
        create(p);
    }
    std::vector<Heard> heard;
    bool adopt = false;
    CSkinScrollBar* bar = nullptr;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg != plat::WM_VSCROLL && msg != plat::WM_HSCROLL) return 0;
        heard.push_back({msg, int(plat::loWord(w)), int(plat::hiWord(w)), l});
        if (adopt && bar && plat::loWord(w) == plat::SB_THUMBPOSITION) {
            plat::ScrollInfo si;
            si.mask = plat::SIF_POS;
            si.nPos = int(plat::hiWord(w));
            bar->send(plat::SBM_SETSCROLLINFO, 1, reinterpret_cast<plat::LParam>(&si));
        }
        return 0;
    }
};

// A skin of three rows whose cells each have their own colour; the thumb cells have darker
// 3-px caps.
plat::Color CellColour(int column, int row) { return plat::rgb(20 + column * 25, 40 + row * 70, 100); }
constexpr plat::Color kCapColour = plat::rgb(0, 0, 255);

plat::Bitmap TestSkin(int rows)
{
    plat::Bitmap bmp(9 * kCell, rows * kCell);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 9; ++column)
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) {
                    const bool thumb = column == 2 || column == 6;
                    const int along = column == 2 ? y : x;
                    const bool cap = thumb && (along < 3 || along >= kCell - 3);
                    bmp.setPixel(column * kCell + x, row * kCell + y, cap ? kCapColour : CellColour(column, row));
                }
    return bmp;
}

QRgb Q(plat::Color c) { return qRgb(plat::redOf(c), plat::greenOf(c), plat::blueOf(c)); }

class SkinBar : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        skin = TestSkin(3);
        ASSERT_TRUE(bar.Create(plat::WS_VISIBLE | plat::SBS_VERT, {0, 0, 40, 100}, &parent, 77));
        parent.bar = &bar;
        const plat::Rect r = bar.SetSkinBitmap(&skin);
        EXPECT_EQ(r, (plat::Rect{0, 0, kCell, 100}));
        bar.moveWindow(r);
        SetInfo(0, 99, 10, 45);
        plat::test::renderWindow(bar);  // the first paint, as a shown bar has had
    }
    void SetInfo(int min, int max, unsigned page, int pos, bool redraw = true)
    {
        plat::ScrollInfo si;
        si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
        si.nMin = min;
        si.nMax = max;
        si.nPage = page;
        si.nPos = pos;
        EXPECT_EQ(bar.send(plat::SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<plat::LParam>(&si)), 1);
    }
    plat::ScrollInfo Info()
    {
        plat::ScrollInfo si;
        si.mask = plat::SIF_ALL;
        bar.send(plat::SBM_GETSCROLLINFO, 0, reinterpret_cast<plat::LParam>(&si));
        return si;
    }
    void Mouse(plat::MsgId msg, int x, int y) { bar.windowProc(msg, msg == plat::WM_LBUTTONUP ? 0 : plat::MK_LBUTTON, plat::makeLParam(x, y)); }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Heard& h : parent.heard) codes.push_back(h.code);
        return codes;
    }

    plat::Bitmap skin;
    BarParent parent;
    CSkinScrollBar bar;
};

TEST_F(SkinBar, PartsLieAlongTheBarByTheScrollInformation)
{
    struct Case {
        int part;
        int from, to;
    } cases[] = {
        {plat::SB_LINEUP, 0, 13},   {plat::SB_PAGEUP, 13, 46},    {plat::SB_THUMBTRACK, 46, 53},
        {plat::SB_PAGEDOWN, 53, 87}, {plat::SB_LINEDOWN, 87, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(bar.GetPartRect(c.part), (plat::Rect{0, c.from, kCell, c.to}));
        EXPECT_EQ(bar.PartFromPoint({5, c.from}), c.part);
        EXPECT_EQ(bar.PartFromPoint({5, c.to - 1}), c.part);
    }
    EXPECT_EQ(bar.PartFromPoint({5, -1}), CSkinScrollBar::kPartNone);
    EXPECT_EQ(bar.GetSkinCell(plat::SB_THUMBTRACK, 1), (plat::Rect{26, 13, 39, 26}));
}

TEST_F(SkinBar, AShortBarHasHalfArrowsAndNoTrack)
{
    bar.moveWindow({0, 0, kCell, 20});
    EXPECT_EQ(bar.GetPartRect(plat::SB_LINEUP), (plat::Rect{0, 0, kCell, 10}));
    EXPECT_EQ(bar.GetPartRect(plat::SB_LINEDOWN), (plat::Rect{0, 10, kCell, 20}));
    EXPECT_TRUE(bar.GetPartRect(plat::SB_THUMBTRACK).isEmpty());
    EXPECT_TRUE(bar.GetPartRect(plat::SB_PAGEUP).isEmpty());
    // Both arrow cells are squeezed into their halves.
    const QImage img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(6, 2), Q(CellColour(0, 0)));
    EXPECT_EQ(img.pixel(6, 17), Q(CellColour(1, 0)));
}

TEST_F(SkinBar, ScrollInformationIsStoredAsItComes)
{
    SetInfo(5, 3, 50, 200);  // nothing checked or clamped
    const plat::ScrollInfo si = Info();
    EXPECT_EQ(si.nMin, 5);
    EXPECT_EQ(si.nMax, 3);
    EXPECT_EQ(si.nPage, 50u);
    EXPECT_EQ(si.nPos, 200);
    EXPECT_EQ(si.nTrackPos, -1);
    // A range of no size has no thumb instead of dividing by zero.
    SetInfo(0, -1, 10, 0);
    EXPECT_TRUE(bar.GetPartRect(plat::SB_THUMBTRACK).isEmpty());
    EXPECT_NE(bar.PartFromPoint({5, 50}), plat::SB_THUMBTRACK);
}

TEST_F(SkinBar, APageCoveringTheRangeDrawsNoThumb)
{
    SetInfo(0, 99, 100, 0);
    EXPECT_TRUE(bar.GetPartRect(plat::SB_THUMBTRACK).isEmpty());
    const QImage img = plat::test::renderWindow(bar);
    for (int y = 13; y < 87; ++y) ASSERT_EQ(img.pixel(6, y), Q(CellColour(3, 0))) << y;
    // A press there still drags, without changing the position, and the release reports it.
    Mouse(plat::WM_LBUTTONDOWN, 5, 50);
    Mouse(plat::WM_MOUSEMOVE, 5, 70);
    Mouse(plat::WM_LBUTTONUP, 5, 70);
    EXPECT_EQ(Codes(), (std::vector<int>{plat::SB_THUMBPOSITION}));
    EXPECT_EQ(parent.heard[0].pos, 0);
}

TEST_F(SkinBar, DraggingTheThumbTracksClampsAndSnapsBackUnlessAdopted)
{
    Mouse(plat::WM_LBUTTONDOWN, 5, 48);
    EXPECT_TRUE(parent.heard.empty());
    Mouse(plat::WM_MOUSEMOVE, 5, 58);
    ASSERT_EQ(parent.heard.size(), 1u);
    EXPECT_EQ(parent.heard[0].code, plat::SB_THUMBTRACK);
    EXPECT_EQ(parent.heard[0].pos, 58);
    EXPECT_EQ(parent.heard[0].msg, plat::WM_VSCROLL);
    EXPECT_EQ(parent.heard[0].from, static_cast<plat::LParam>(bar.id()));
    Mouse(plat::WM_MOUSEMOVE, 5, 58);  // no change: nothing sent
    EXPECT_EQ(parent.heard.size(), 1u);
    Mouse(plat::WM_MOUSEMOVE, 5, 400);
    EXPECT_EQ(parent.heard.back().pos, 90);
    Mouse(plat::WM_MOUSEMOVE, 5, -300);
    EXPECT_EQ(parent.heard.back().pos, 0);
    Mouse(plat::WM_MOUSEMOVE, 5, 58);
    EXPECT_EQ(Info().nTrackPos, 58);
    Mouse(plat::WM_LBUTTONUP, 5, 58);
    EXPECT_EQ(parent.heard.back().code, plat::SB_THUMBPOSITION);
    EXPECT_EQ(parent.heard.back().pos, 58);
    EXPECT_EQ(Info().nTrackPos, -1);
    for (const Heard& h : parent.heard) EXPECT_NE(h.code, plat::SB_ENDSCROLL);

    // The parent kept 45: the thumb is drawn back there and its dragged place is track again.
    const QImage img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(6, 49), Q(CellColour(2, 0)));
    EXPECT_EQ(img.pixel(6, 60), Q(CellColour(3, 0)));

    // A parent that adopts it sees the thumb stay.
    parent.adopt = true;
    Mouse(plat::WM_LBUTTONDOWN, 5, 48);
    Mouse(plat::WM_MOUSEMOVE, 5, 58);
    Mouse(plat::WM_LBUTTONUP, 5, 58);
    EXPECT_EQ(Info().nPos, 58);
    EXPECT_EQ(bar.GetPartRect(plat::SB_THUMBTRACK).top, 13 + 58 * 67 / 90);
}

TEST_F(SkinBar, HoldingAnArrowRepeatsAfterTheDelay)
{
    // 0 ms: the press; 500 ms: the delay timer; then every 100 ms the repeat timer.
    Mouse(plat::WM_LBUTTONDOWN, 5, 95);
    EXPECT_EQ(Codes(), (std::vector<int>{plat::SB_LINEDOWN}));
    bar.windowProc(plat::WM_TIMER, kSkinScrollDelayTimer, 0);
    bar.windowProc(plat::WM_TIMER, kSkinScrollRepeatTimer, 0);
    bar.windowProc(plat::WM_TIMER, kSkinScrollRepeatTimer, 0);
    EXPECT_EQ(Codes(), (std::vector<int>(4, plat::SB_LINEDOWN)));
    EXPECT_TRUE(bar.m_bRepeating);
    // The held arrow shows pressed; outside it the repeat pauses, back inside it resumes.
    EXPECT_EQ(plat::test::renderWindow(bar).pixel(6, 92), Q(CellColour(1, 2)));
    Mouse(plat::WM_MOUSEMOVE, 5, 50);
    EXPECT_TRUE(bar.m_bPaused);
    bar.windowProc(plat::WM_TIMER, kSkinScrollRepeatTimer, 0);
    EXPECT_EQ(parent.heard.size(), 4u);
    EXPECT_EQ(plat::test::renderWindow(bar).pixel(6, 92), Q(CellColour(1, 0)));
    Mouse(plat::WM_MOUSEMOVE, 5, 95);
    bar.windowProc(plat::WM_TIMER, kSkinScrollRepeatTimer, 0);
    EXPECT_EQ(parent.heard.size(), 5u);
    Mouse(plat::WM_LBUTTONUP, 5, 95);
    EXPECT_FALSE(bar.m_bRepeating);
    EXPECT_EQ(bar.m_nPressedPart, CSkinScrollBar::kPartNone);

    // The up arrow stops at the minimum.
    parent.heard.clear();
    SetInfo(0, 99, 10, 0);
    Mouse(plat::WM_LBUTTONDOWN, 5, 5);
    bar.windowProc(plat::WM_TIMER, kSkinScrollDelayTimer, 0);
    EXPECT_EQ(Codes(), (std::vector<int>{plat::SB_LINEUP}));
    Mouse(plat::WM_LBUTTONUP, 5, 5);
}

TEST_F(SkinBar, HoldingTheTrackStopsOnceTheThumbIsUnderTheCursor)
{
    Mouse(plat::WM_LBUTTONDOWN, 5, 80);
    plat::setCursorPos(bar.clientToScreen(plat::Point{5, 80}));
    bar.windowProc(plat::WM_TIMER, kSkinScrollDelayTimer, 0);
    EXPECT_EQ(Codes(), (std::vector<int>(2, plat::SB_PAGEDOWN)));
    // The parent moves the thumb under the cursor: the repeat ends.
    SetInfo(0, 99, 10, 85);
    ASSERT_TRUE(bar.GetPartRect(plat::SB_THUMBTRACK).contains({5, 80}));
    bar.windowProc(plat::WM_TIMER, kSkinScrollRepeatTimer, 0);
    EXPECT_EQ(parent.heard.size(), 2u);
    Mouse(plat::WM_LBUTTONUP, 5, 80);
}

TEST_F(SkinBar, PaintsArrowsThumbWithCapsAndTrackFromTheSkin)
{
    const QImage img = plat::test::renderWindow(bar);
    EXPECT_EQ(img.pixel(6, 6), Q(CellColour(0, 0)));     // up arrow, column 0
    EXPECT_EQ(img.pixel(6, 93), Q(CellColour(1, 0)));    // down arrow, column 1
    EXPECT_EQ(img.pixel(6, 30), Q(CellColour(3, 0)));    // track
    EXPECT_EQ(img.pixel(6, 46), Q(kCapColour));          // the thumb's top cap: 46 ... 48
    EXPECT_EQ(img.pixel(6, 48), Q(kCapColour));
    EXPECT_EQ(img.pixel(6, 49), Q(CellColour(2, 0)));    // its middle
    EXPECT_EQ(img.pixel(6, 52), Q(kCapColour));          // its bottom cap: 50 ... 52
    EXPECT_EQ(img.pixel(6, 53), Q(CellColour(3, 0)));

    // Hovering draws the thumb hot, leaving draws it normal again.
    bar.windowProc(plat::WM_MOUSEMOVE, 0, plat::makeLParam(5, 49));
    EXPECT_EQ(plat::test::renderWindow(bar).pixel(6, 49), Q(CellColour(2, 1)));
    bar.windowProc(plat::WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(plat::test::renderWindow(bar).pixel(6, 49), Q(CellColour(2, 0)));
}

TEST_F(SkinBar, ASkinWithoutHotAndPressedRowsUsesItsNormalRow)
{
    plat::Bitmap flat = TestSkin(1);
    bar.SetSkinBitmap(&flat);
    EXPECT_EQ(bar.GetSkinCell(plat::SB_LINEUP, CSkinScrollBar::kStatePressed), (plat::Rect{0, 0, 13, 13}));
    Mouse(plat::WM_LBUTTONDOWN, 5, 5);
    EXPECT_EQ(plat::test::renderWindow(bar).pixel(6, 6), Q(CellColour(0, 0)));
    Mouse(plat::WM_LBUTTONUP, 5, 5);
    // The table skin is of that kind: 117 x 13.
    const plat::Bitmap* table = CSkinScrollBar::TableSkin();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->width(), 117);
    EXPECT_EQ(table->height(), 13);
}

TEST_F(SkinBar, TheTableBarReportsToItsBoundGrid)
{
    BarParent grid;
    CMyScrollBar table;
    ASSERT_TRUE(table.Create(plat::WS_VISIBLE | plat::SBS_HORZ, {0, 0, 100, 13}, &parent, 5));
    table.SetSkinBitmap(&skin);
    plat::ScrollInfo si;
    si.nMin = 0;
    si.nMax = 500;
    si.nPage = 100;
    si.nPos = 30;
    si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
    ASSERT_TRUE(table.SetScrollInfo(si, false));
    plat::ScrollInfo out;
    ASSERT_TRUE(table.GetScrollInfo(&out, plat::SIF_POS | plat::SIF_RANGE));
    EXPECT_EQ(out.nPos, 30);
    EXPECT_EQ(out.nMax, 500);
    table.SetGridWnd(&grid);
    plat::test::renderWindow(table);  // presses find the parts of the last paint
    table.windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(95, 5));
    table.windowProc(plat::WM_LBUTTONUP, 0, plat::makeLParam(95, 5));
    ASSERT_EQ(grid.heard.size(), 1u);
    EXPECT_EQ(grid.heard[0].msg, plat::WM_HSCROLL);
    EXPECT_EQ(grid.heard[0].code, plat::SB_LINERIGHT);
    EXPECT_TRUE(parent.heard.empty());
}

}  // namespace skinscrollbartest_local
using namespace skinscrollbartest_local;
