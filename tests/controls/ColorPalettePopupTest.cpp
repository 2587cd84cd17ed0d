// The colour palette pop-up: cells, placement, keys, and what it posts to its notify window.
#include "SettingsControlsTestSupport.h"
#include "controls/FOPopupColorPaletteWnd.h"
#include "platform/paint/Screen.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace colorpalettepopuptest_local {

// Records the palette messages that reach it.
class PaletteNotify : public plat::Window {
public:
    struct Posted {
        plat::MsgId msg;
        plat::WParam w;
    };
    std::vector<Posted> posted;
    int Count(plat::MsgId m) const
    {
        int n = 0;
        for (const Posted& p : posted) n += p.msg == m;
        return n;
    }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam) override
    {
        if (msg >= kPaletteColourChosen && msg <= kPaletteLineStyle) posted.push_back({msg, w});
        return 0;
    }
};

class ColorPalettePopupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(ctltest::MakePopupHost(notify, plat::Rect{50, 50, 350, 250}));
    }
    void Open(plat::Color colour, const plat::Rect& anchor = {100, 100, 160, 120})
    {
        ASSERT_TRUE(palette.Create(0x90000001, anchor, &notify, colour, 300, 200));
    }
    CFODropColorPaletteControl& Control() { return *palette.GetControl(); }
    plat::Point CellCentre(int q) { return Control().GetCell(q).GetRect().center(); }
    void Click(plat::Point p)
    {
        palette.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(p.x, p.y));
        palette.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(p.x, p.y));
    }
    // The pop-up loses activation (a click elsewhere, or the hide after a choice).
    void Deactivate() { palette.send(plat::WM_ACTIVATE, plat::WA_INACTIVE, 0); }
    void Pump()
    {
        for (int i = 0; i < 3; ++i) plat::App::processEvents(5);
    }

    PaletteNotify notify;
    CFOPopupColorPaletteWnd palette;
};

TEST_F(ColorPalettePopupTest, CellsTakeTheDefaultColoursColumnByColumn)
{
    Open(0x0000FF);
    EXPECT_EQ(Control().GetCell(0).GetColor(), 0xFFFFFFu);
    EXPECT_EQ(Control().GetCell(1).GetColor(), 0xC0C0FFu);   // row 0, column 1
    EXPECT_EQ(Control().GetCell(8).GetColor(), 0xE0E0E0u);   // row 1, column 0
    EXPECT_EQ(Control().GetCell(47).GetColor(), 0x400040u);
    EXPECT_EQ(Control().GetSelectedCell(), 2 * 8 + 1);       // 0x0000FF: column 1, row 2
    const plat::Rect area = Control().GetCellArea();
    EXPECT_EQ(Control().GetCell(0).GetRect().left, area.left);
    EXPECT_EQ(Control().GetCell(47).GetRect().right, area.right);
    EXPECT_EQ(Control().GetCell(47).GetRect().bottom, area.bottom);
}

TEST_F(ColorPalettePopupTest, ColourOutsideTheCellsShowsTheSwatch)
{
    const plat::Color odd = plat::rgb(12, 34, 56);
    Open(odd);
    EXPECT_EQ(Control().GetSelectedCell(), -1);
    const QImage img = plat::test::renderWindow(palette);
    const plat::Rect row = Control().GetButtonRect();
    const QColor swatch = img.pixelColor(row.right - 10, (row.top + row.bottom) / 2);
    EXPECT_EQ(plat::rgb(swatch.red(), swatch.green(), swatch.blue()), odd);

    palette.destroy();
    Open(0x000000);
    const QImage img2 = plat::test::renderWindow(palette);
    const QColor noSwatch = img2.pixelColor(row.right - 10, (row.top + row.bottom) / 2);
    EXPECT_NE(plat::rgb(noSwatch.red(), noSwatch.green(), noSwatch.blue()), 0x000000u);
}

TEST_F(ColorPalettePopupTest, PlacementBesideTheAnchor)
{
    const plat::Rect work{0, 0, 1000, 800};
    // Style bit 0 near the bottom-right corner: right edge on the anchor's right, bottom on its top.
    const plat::Rect corner{900, 760, 960, 780};
    const plat::Rect r = CFOPopupColorPaletteWnd::PlaceBeside(1, corner, 300, 200, work);
    EXPECT_EQ(r.right, corner.right);
    EXPECT_EQ(r.bottom, corner.top);
    // Elsewhere its top-left corner is the anchor's bottom-left corner.
    const plat::Rect open{100, 100, 160, 120};
    const plat::Rect r2 = CFOPopupColorPaletteWnd::PlaceBeside(1, open, 300, 200, work);
    EXPECT_EQ(r2.left, open.left);
    EXPECT_EQ(r2.top, open.bottom);
    // Without bit 0 it opens beside the anchor's right edge, or left of its left edge.
    EXPECT_EQ(CFOPopupColorPaletteWnd::PlaceBeside(0, open, 300, 200, work).left, open.right);
    EXPECT_EQ(CFOPopupColorPaletteWnd::PlaceBeside(0, corner, 300, 200, work).right, corner.left);

    const plat::Rect screen = plat::workArea();
    const plat::Rect anchor{screen.right - 40, screen.bottom - 20, screen.right - 10, screen.bottom - 5};
    Open(0, anchor);
    const plat::Rect placed = palette.windowRect();
    EXPECT_EQ(placed.right, anchor.right);
    EXPECT_EQ(placed.bottom, anchor.top);
}

TEST_F(ColorPalettePopupTest, ArrowKeys)
{
    Open(CFODropColorPaletteControl::DefaultColors()[7 * 6 + 5]);  // the last cell
    EXPECT_EQ(Control().GetSelectedCell(), 47);
    palette.send(plat::WM_KEYDOWN, plat::VK_RIGHT, 1);
    EXPECT_EQ(Control().GetSelectedCell(), 0);
    palette.send(plat::WM_KEYDOWN, plat::VK_LEFT, 1);
    EXPECT_EQ(Control().GetSelectedCell(), 0);
    palette.send(plat::WM_KEYDOWN, plat::VK_UP, 1);
    EXPECT_EQ(Control().GetSelectedCell(), 40);
    palette.send(plat::WM_KEYDOWN, plat::VK_DOWN, 1);
    EXPECT_EQ(Control().GetSelectedCell(), 0);
    palette.send(plat::WM_KEYDOWN, plat::VK_RIGHT, 1);
    palette.send(plat::WM_KEYDOWN, plat::VK_LEFT, 1);
    EXPECT_EQ(Control().GetSelectedCell(), 0);
    palette.send(plat::WM_KEYDOWN, plat::VK_DOWN, 1);
    palette.send(plat::WM_KEYDOWN, plat::VK_LEFT, 1);  // column 0: the last column of the row above
    EXPECT_EQ(Control().GetSelectedCell(), 7);
    EXPECT_FALSE(Control().HasPosted());  // arrows only move the selection
    EXPECT_EQ(palette.send(plat::WM_GETDLGCODE), 131);
}

TEST_F(ColorPalettePopupTest, CellClickPostsOneChoice)
{
    Open(0);
    Click(CellCentre(9));
    Deactivate();  // the hide that follows the choice
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteColourChosen);
    EXPECT_EQ(plat::Color(notify.posted[0].w), Control().GetCell(9).GetColor());
    EXPECT_FALSE(palette.isVisible());
}

TEST_F(ColorPalettePopupTest, EnterPostsOneChoiceAndEscOnlyTheCancel)
{
    Open(0);
    palette.send(plat::WM_KEYDOWN, plat::VK_RETURN, 1);
    Deactivate();
    Pump();
    EXPECT_EQ(notify.Count(kPaletteColourChosen), 1);

    notify.posted.clear();
    palette.destroy();
    Open(0);
    palette.send(plat::WM_KEYDOWN, plat::VK_RIGHT, 1);
    palette.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 1);
    Deactivate();
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteCancelled);
}

TEST_F(ColorPalettePopupTest, ButtonsPostTheirMessageOnly)
{
    Open(0);
    const plat::Rect row = Control().GetButtonRect();
    const int y = (row.top + row.bottom) / 2;
    Click(plat::Point{row.left + 5, y});  // the line-style half
    Deactivate();
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteLineStyle);

    notify.posted.clear();
    palette.destroy();
    Open(0);
    Click(plat::Point{row.right - 5, y});  // more colours
    Deactivate();
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteMoreColours);
}

TEST_F(ColorPalettePopupTest, LeavingWithNothingChosenPicksTheCurrentColour)
{
    Open(0x00FF00);
    Deactivate();
    Deactivate();
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteColourChosen);
    EXPECT_EQ(plat::Color(notify.posted[0].w), 0x00FF00u);
}

TEST_F(ColorPalettePopupTest, RealActivationChangeReachesThePopup)
{
    Open(0x00FFFF);
    plat::App::processEvents(10);
    notify.setFocus();  // another window becomes active
    Pump();
    if (notify.posted.empty()) GTEST_SKIP() << "this display does not move the activation";
    EXPECT_EQ(notify.Count(kPaletteColourChosen), 1);
}

TEST_F(ColorPalettePopupTest, LineStyleButtonCanBeHidden)
{
    Open(0);
    palette.SetLineStyleButton(false, true);
    const plat::Rect row = Control().GetButtonRect();
    Click(plat::Point{row.left + 5, (row.top + row.bottom) / 2});
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteMoreColours);
}

TEST_F(ColorPalettePopupTest, HoveringTheButtonRowMarksItHot)
{
    Open(0);
    const plat::Rect row = Control().GetButtonRect();
    const int y = (row.top + row.bottom) / 2;
    palette.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(row.right - 5, y));
    EXPECT_TRUE(Control().IsMoreHot());
    palette.send(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::makeLParam(row.left + 5, y));
    EXPECT_FALSE(Control().IsMoreHot());
    EXPECT_TRUE(Control().IsLineStyleHot());
    palette.send(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::makeLParam(CellCentre(3).x, CellCentre(3).y));
    EXPECT_FALSE(Control().IsLineStyleHot());
    EXPECT_EQ(Control().GetSelectedCell(), 3);  // dragging over the cells follows the pointer
    palette.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(CellCentre(3).x, CellCentre(3).y));
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(plat::Color(notify.posted[0].w), Control().GetCell(3).GetColor());
}

TEST_F(ColorPalettePopupTest, ChildPaletteIgnoresEscapeAndStaysShown)
{
    CFODropColorPaletteWnd child;
    ASSERT_TRUE(child.Create(plat::WS_CHILD | plat::WS_VISIBLE, plat::Rect{0, 0, 200, 150}, &notify, 5, 0, false));
    child.send(plat::WM_KEYDOWN, plat::VK_ESCAPE, 1);
    child.send(plat::WM_KEYDOWN, plat::VK_RETURN, 1);
    EXPECT_FALSE(child.GetControl()->HasPosted());
    child.send(plat::WM_KEYDOWN, plat::VK_TAB, 1);  // more colours
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteMoreColours);
    EXPECT_TRUE(child.isVisible());
}

}  // namespace colorpalettepopuptest_local
using namespace colorpalettepopuptest_local;

// The pop-up holds the mouse while it shows, so its first click is its own; a press outside
// it leaves as losing the activation does: the current colour, once, and the mouse let go.
TEST_F(ColorPalettePopupTest, ThePopupHoldsTheMouseAndAPressOutsideLeavesIt)
{
    Open(0x0000FF);
    EXPECT_EQ(plat::Window::capture(), palette.id());
    palette.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(-20, 5));
    palette.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(-20, 5));
    Deactivate();
    Pump();
    EXPECT_NE(plat::Window::capture(), palette.id());
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(notify.posted[0].msg, kPaletteColourChosen);
    EXPECT_EQ(plat::Color(notify.posted[0].w), 0x0000FFu);
    // Opened again: a click on a cell takes that cell.
    notify.posted.clear();
    Open(0);
    Click(CellCentre(5));
    Pump();
    ASSERT_EQ(notify.posted.size(), 1u);
    EXPECT_EQ(plat::Color(notify.posted[0].w), Control().GetCell(5).GetColor());
}
