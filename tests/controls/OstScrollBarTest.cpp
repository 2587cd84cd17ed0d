// The grids' scroll bar: driven through its six operations, and its notifications passed on to
// the notify window only when its parent hands them back.
#include "tests/controls/ControlsTestApp.h"

#include "controls/OstScrollBar.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"

#include <vector>

namespace ostscrollbar_test {

struct Heard {
    plat::MsgId msg;
    plat::WParam w;
    plat::LParam l;
};

class Popup : public plat::Window {
public:
    Popup()
    {
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 200, 200};
        create(p);
    }
};

// Hears what reaches it; a parent that keeps its scrolling to itself never passes it on.
class Listener : public Popup {
public:
    explicit Listener(bool passOn = true) : passOn(passOn) {}
    bool passOn;
    std::vector<Heard> heard;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::WM_VSCROLL || msg == plat::WM_HSCROLL) {
            heard.push_back({msg, w, l});
            if (!passOn) return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class PressCountingBar : public COstScrollBar {
public:
    int presses = 0;
    plat::Point lastPress;
    void OnBarButtonDown(std::uint32_t, plat::Point p) override
    {
        ++presses;
        lastPress = p;
    }
};

class OstScrollBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void Make(Listener& parent, std::uint32_t style = plat::SBS_VERT)
    {
        ASSERT_TRUE(bar.Create(plat::WS_VISIBLE | style, {0, 0, 13, 100}, &parent, 41));
        bar.SetScrollRange(0, 99, false);
        bar.SetScrollPos(40, false);
    }
    void Press(int x, int y)
    {
        bar.windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(x, y));
        bar.windowProc(plat::WM_LBUTTONUP, 0, plat::makeLParam(x, y));
    }
    Listener notify;
    PressCountingBar bar;
};

TEST_F(OstScrollBarTest, ReflectedNotificationsGoToTheNotifyWindowWithTheBarsAddress)
{
    Listener parent;
    Make(parent);
    Press(5, 2);  // the up arrow
    ASSERT_FALSE(parent.heard.empty());
    EXPECT_TRUE(notify.heard.empty()) << "nothing goes on before a notify window is set";

    parent.heard.clear();
    bar.SetNotifyWindow(notify.id());
    Press(5, 2);
    ASSERT_FALSE(notify.heard.empty());
    EXPECT_EQ(notify.heard.size(), parent.heard.size());
    EXPECT_EQ(notify.heard[0].msg, plat::WM_VSCROLL);
    EXPECT_EQ(plat::loWord(notify.heard[0].w), plat::loWord(parent.heard[0].w));
    EXPECT_EQ(plat::hiWord(notify.heard[0].w), plat::hiWord(parent.heard[0].w));
    EXPECT_EQ(notify.heard[0].l, reinterpret_cast<plat::LParam>(static_cast<COstScrollBar*>(&bar)));
    EXPECT_EQ(bar.presses, 2);
    EXPECT_EQ(bar.lastPress, (plat::Point{5, 2}));
}

TEST_F(OstScrollBarTest, AParentThatKeepsItsScrollingForwardsNothing)
{
    Listener parent(false);
    Make(parent, 0);  // horizontal
    bar.SetNotifyWindow(notify.id());
    Press(2, 5);
    EXPECT_FALSE(parent.heard.empty());
    EXPECT_EQ(parent.heard[0].msg, plat::WM_HSCROLL);
    EXPECT_TRUE(notify.heard.empty());
}

TEST_F(OstScrollBarTest, TheOperationsSetTheBarsOwnInformation)
{
    Listener parent;
    Make(parent);
    EXPECT_EQ(bar.SetScrollPos(55), 40);
    EXPECT_EQ(bar.m_si.nPos, 55);
    EXPECT_EQ(bar.m_si.nMin, 0);
    EXPECT_EQ(bar.m_si.nMax, 99);
    plat::ScrollInfo si;
    si.mask = plat::SIF_PAGE | plat::SIF_POS;
    si.nPage = 10;
    si.nPos = 7;
    EXPECT_EQ(bar.SetScrollInfo(si), 7);
    EXPECT_EQ(bar.m_si.nPage, 10u);

    EXPECT_TRUE(bar.EnableScrollBar(ESB_DISABLE_BOTH));
    EXPECT_FALSE(bar.isEnabled());
    EXPECT_TRUE(bar.EnableScrollBar(ESB_DISABLE_LTUP));
    EXPECT_TRUE(bar.isEnabled());
    bar.ShowScrollBar(false);
    EXPECT_FALSE(bar.isVisible());
    bar.ShowScrollBar(true);
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(OstScrollBarTest, ANotifyWindowThatIsGoneGetsNothing)
{
    Listener parent;
    Make(parent);
    {
        Listener gone;
        bar.SetNotifyWindow(gone.id());
    }
    Press(5, 2);
    EXPECT_FALSE(parent.heard.empty());
}

}  // namespace ostscrollbar_test
