// The title tip: shown only for a text that does not fit its cell, hidden when the pointer
// leaves the cell, which move then goes to the list.
#include "ListsTestSupport.h"

#include "controls/lists/GfxListCtrl.h"
#include "platform/paint/Dc.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace GfxListTipTest_local {

using namespace liststest;

// Records the moves that reach it.
class MoveRecordingList : public CGfxListCtrl {
public:
    std::vector<plat::Point> moves;

protected:
    void onMouseMove(std::uint32_t flags, plat::Point p) override
    {
        moves.push_back(p);
        CGfxListCtrl::onMouseMove(flags, p);
    }
};

class GfxListTipTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        ASSERT_TRUE(owner.Make());
        owner.setFocus();
        ASSERT_TRUE(list.create(plat::LVS_REPORT | plat::LVS_OWNERDRAWFIXED | plat::WS_VISIBLE,
                                plat::Rect{0, 0, 400, 200}, owner, 7, 0));
        auto columns = MakeColumns(2, 80);
        list.SetupList(columns, "", true, 17, false);
        list.InsertItemEx(0, 0);
        list.setFocus();
        QApplication::processEvents();
    }
    int TextWidth(const std::string& text)
    {
        plat::LogFont lf;
        list.GetListFont(&lf);
        plat::Dc dc;
        dc.selectFont(plat::Font(lf));
        return dc.getTextExtent(text).cx;
    }
    CellInfoOwner owner;
    MoveRecordingList list;
};

TEST_F(GfxListTipTest, ATextThatFitsExactlyGetsNoTipALongerOneDoes)
{
    CGfxListTip& tip = list.GetTitleTip();
    ASSERT_TRUE(tip.exists());
    ASSERT_NE(plat::Window::focus(), 0u) << "the test needs a focus window";
    const int offset = 5;
    const int w = TextWidth("abcdef");
    const plat::Rect fits{10, 30, 10 + w + 3 + 2 * offset, 47};
    tip.Show(fits, "abcdef", offset);
    EXPECT_FALSE(tip.IsShown());
    const plat::Rect narrower{10, 30, 10 + w + 2 + 2 * offset, 47};
    tip.Show(narrower, "abcdef", offset);
    ASSERT_TRUE(tip.IsShown());
    const plat::Rect at = tip.windowRect();
    const plat::Point cellOnScreen = list.clientToScreen(plat::Point{narrower.left, narrower.top});
    EXPECT_EQ(at.left, cellOnScreen.x + offset);
    EXPECT_EQ(at.top, cellOnScreen.y);
    EXPECT_EQ(tip.GetText(), "abcdef");
    // Already shown: a second request changes nothing.
    tip.Show(narrower, "other", offset);
    EXPECT_EQ(tip.GetText(), "abcdef");
    tip.Hide();
    EXPECT_FALSE(tip.IsShown());
    tip.Show(plat::Rect{}, "abcdef", offset);
    tip.Show(narrower, "", offset);
    EXPECT_FALSE(tip.IsShown());
}

TEST_F(GfxListTipTest, LeavingTheCellHidesTheTipAndTheListGetsTheMove)
{
    CGfxListTip& tip = list.GetTitleTip();
    ASSERT_NE(plat::Window::focus(), 0u);
    tip.Show(plat::Rect{10, 30, 30, 47}, "a text far too long for its cell", 5);
    ASSERT_TRUE(tip.IsShown());
    // Inside the cell (in the tip's coordinates the cell starts left of the tip): nothing.
    tip.send(plat::WM_MOUSEMOVE, 0, plat::LParam(2 | (2 << 16)));
    EXPECT_TRUE(tip.IsShown());
    list.moves.clear();
    const plat::Point outside = tip.screenToClient(list.clientToScreen(plat::Point{200, 100}));
    tip.send(plat::WM_MOUSEMOVE, 0, plat::LParam(std::uint16_t(outside.x) | (std::uint32_t(std::uint16_t(outside.y)) << 16)));
    EXPECT_FALSE(tip.IsShown());
    QApplication::processEvents();
    ASSERT_FALSE(list.moves.empty());
    EXPECT_EQ(list.moves.back(), (plat::Point{200, 100}));
}

} // namespace GfxListTipTest_local

namespace GfxListTipTest_local {

// Records the mouse messages handed to it.
class MouseRecorder : public plat::Window {
public:
    struct Got {
        plat::MsgId msg;
        plat::WParam w;
        plat::Point pt;
    };
    std::vector<Got> got;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_NCMOUSEMOVE || msg == plat::WM_NCLBUTTONDOWN || msg == plat::WM_MOUSEMOVE ||
            msg == plat::WM_LBUTTONDOWN)
            got.push_back({msg, w, plat::Point{plat::xFromLParam(l), plat::yFromLParam(l)}});
        return plat::Window::onMessage(msg, w, l);
    }
    void onMouseMove(std::uint32_t flags, plat::Point p) override { got.push_back({plat::WM_MOUSEMOVE, flags, p}); }
};

TEST_F(GfxListTipTest, AMoveOntoAnotherWindowsBorderGoesThereAsANonClientMove)
{
    MouseRecorder other;
    plat::CreateParams p;
    p.style = plat::WS_CHILD | plat::WS_BORDER | plat::WS_VISIBLE;
    p.exStyle = plat::WS_EX_CLIENTEDGE;
    p.rect = plat::Rect{420, 200, 480, 260};
    p.parent = &owner;
    ASSERT_TRUE(other.create(p));
    QApplication::processEvents();
    const plat::Rect frame = other.windowRect();
    const plat::Rect client = other.clientToScreen(other.clientRect());
    ASSERT_LT(frame.left, client.left);
    CGfxListTip& tip = list.GetTitleTip();
    tip.Show(plat::Rect{10, 30, 30, 47}, "a text far too long for its cell", 5);
    ASSERT_TRUE(tip.IsShown());
    const plat::Point border{frame.left, client.top + 10};
    const plat::Point at = tip.screenToClient(border);
    tip.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(at.x, at.y));
    EXPECT_FALSE(tip.IsShown());
    QApplication::processEvents();
    ASSERT_EQ(other.got.size(), 1u);
    EXPECT_EQ(other.got[0].msg, plat::WM_NCMOUSEMOVE);
    EXPECT_EQ(other.got[0].w, plat::WParam(plat::HTBORDER));
    EXPECT_EQ(other.got[0].pt, border);
    // Inside its client area the move comes in client coordinates.
    other.got.clear();
    tip.Show(plat::Rect{10, 30, 30, 47}, "a text far too long for its cell", 5);
    const plat::Point inside = tip.screenToClient(plat::Point{client.left + 5, client.top + 6});
    tip.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(inside.x, inside.y));
    QApplication::processEvents();
    ASSERT_EQ(other.got.size(), 1u);
    EXPECT_EQ(other.got[0].msg, plat::WM_MOUSEMOVE);
    EXPECT_EQ(other.got[0].pt, (plat::Point{5, 6}));
}

} // namespace GfxListTipTest_local
