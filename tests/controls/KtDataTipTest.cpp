// The data tip with the clock driven by the test: delayed shows, sizes, staying inside the
// owner, keys and the pin; and the help texts of dialog controls in DialogTip.cfg.
#include "controls/KtDataTip.h"

#include "ControlTestHost.h"
#include "common/UpdateProgramThread.h"
#include "common/settings/IniFile.h"
#include "platform/controls/Button.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

namespace ktdatatiptest_local {

using namespace ctltest;

class DataTipTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        tip = GetDataTip();
        ASSERT_NE(tip, nullptr);
        plat::test::resetInjectedState();
    }
    // The next test gets a fresh tip, and none is left for the end of the process, when Qt is
    // gone.
    void TearDown() override
    {
        if (CKtDataTip* made = FindDataTip())
            made->destroy();
        ControlTest::TearDown();
    }
    // What the show timer does when its time has come.
    void Elapse() { tip->send(plat::WM_TIMER, tip->ShowTimerId()); }
    void ShowAt(plat::Point cursor, const std::string& text, std::uint32_t flags = 0, plat::WindowId owner = 0)
    {
        plat::setCursorPos(cursor);
        ShowDataTip(cursor.x, cursor.y, "标题", text, flags, owner, nullptr);
    }
    CKtDataTip* tip = nullptr;
};

TEST_F(DataTipTest, TwoRequestsAtTheSamePointStartOneDelayedShow)
{
    const int before = tip->ShowTimerStarts();
    ShowAt({300, 300}, "一");
    ShowAt({300, 300}, "一");
    EXPECT_EQ(tip->ShowTimerStarts(), before + 1);
    EXPECT_TRUE(tip->IsShowPending());
    EXPECT_FALSE(tip->IsShown());
    Elapse();
    EXPECT_TRUE(tip->IsShown());
    EXPECT_EQ(CKtDataTip::Current(), tip);
    EXPECT_EQ(tip->Text(), "一");
}

TEST_F(DataTipTest, MovingBeforeTheDelayEndsCancelsTheShow)
{
    ShowAt({310, 300}, "二");
    plat::setCursorPos({311, 300});
    Elapse();
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->IsShowPending());
}

TEST_F(DataTipTest, TwelveLinesShowEightWithAScrollBar)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "第" + std::to_string(i) + "行\r\n";
    text.resize(text.size() - 2);
    ShowAt({320, 300}, text);
    EXPECT_EQ(tip->TextArea().lineCount(), 12);
    EXPECT_NE(tip->TextArea().style() & plat::WS_VSCROLL, 0u);
    EXPECT_EQ(tip->ContentHeight(), 8 * CKtDataTip::LineExtent().cy + kTipTitleHeight);
    ShowAt({321, 300}, "a\r\nb");
    EXPECT_EQ(tip->TextArea().style() & plat::WS_VSCROLL, 0u);
    EXPECT_EQ(tip->ContentHeight(), 2 * CKtDataTip::LineExtent().cy + kTipTitleHeight);
}

TEST_F(DataTipTest, TheWidthIsAtLeast130AndAtMostHalfTheDesktop)
{
    ShowAt({330, 300}, "短");
    EXPECT_EQ(tip->ContentWidth(), kTipMinWidth);
    ShowAt({331, 300}, std::string(2000, 'W'));
    EXPECT_EQ(tip->ContentWidth(), plat::screenSize().cx / 2);
}

TEST_F(DataTipTest, ATipPassingItsOwnersRightEdgeIsShiftedInsideAndKeepsAZoneOnTheRight)
{
    CommandHost owner;
    ASSERT_TRUE(owner.Make({0, 0, 300, 300}));
    ShowAt({250, 50}, "靠右", 0, owner.id());
    Elapse();
    ASSERT_TRUE(tip->IsShown());
    const plat::Rect r = tip->windowRect();
    EXPECT_LE(r.right, owner.windowRect().right);
    EXPECT_LT(tip->Offset().x, 0);
    EXPECT_EQ(tip->HideZone().right, r.right + 10);
    // Inside the owner: the default offset and no extra zone.
    ShowAt({20, 20}, "靠左", 0, owner.id());
    Elapse();
    EXPECT_EQ(tip->Offset().x, 14);
    EXPECT_EQ(tip->HideZone().right, tip->windowRect().right);
    // A move out of the zone hides it.
    plat::test::injectMouse(owner, plat::WM_MOUSEMOVE, {290, 290});
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(DataTipTest, F1AndShiftKeepTheTipAnyOtherKeyHidesItAlsoPinned)
{
    CommandHost keys;
    ASSERT_TRUE(keys.Make({500, 500, 600, 600}));
    keys.setFocus();
    ShowAt({340, 300}, "键", kTipShowNow);
    ASSERT_TRUE(tip->IsShown());
    EXPECT_TRUE(tip->IsPinned());
    plat::test::injectKey(keys, plat::WM_KEYDOWN, plat::VK_F1);
    plat::test::injectKey(keys, plat::WM_KEYUP, plat::VK_F1);
    EXPECT_TRUE(tip->IsShown());
    plat::test::injectKey(keys, plat::WM_KEYDOWN, plat::VK_SHIFT);
    plat::test::injectKey(keys, plat::WM_KEYUP, plat::VK_SHIFT);
    EXPECT_TRUE(tip->IsShown());
    plat::test::injectKey(keys, plat::WM_KEYDOWN, 'A', 0, "a");
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->IsPinned());
    EXPECT_EQ(tip->Flags() & kTipPinned, 0u);
}

TEST_F(DataTipTest, ThePinButtonTogglesThePinnedFlagAndItsTooltip)
{
    COstButton* pin = tip->Button(kTipPinButton);
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(pin->Tooltip(), nullptr);
    EXPECT_EQ(pin->Tooltip()->getText(*pin), "打开总是显示锁定");
    pin->click();
    EXPECT_NE(tip->Flags() & kTipPinned, 0u);
    EXPECT_EQ(pin->Tooltip()->getText(*pin), "取消总是显示锁定");
    pin->click();
    EXPECT_EQ(tip->Flags() & kTipPinned, 0u);
    EXPECT_EQ(pin->Tooltip()->getText(*pin), "打开总是显示锁定");
    // The close button hides a shown tip.
    ShowAt({350, 300}, "关", kTipShowNow);
    ASSERT_TRUE(tip->IsShown());
    tip->Button(kTipCloseButton)->click();
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->IsPinned());
}

TEST_F(DataTipTest, TheOpenDataTipMessageShowsARecordsTextsAtTheCursor)
{
    DataTipInfo info;
    info.title = "题";
    EXPECT_EQ(tip->send(OpenDataTipMessage(), 0, reinterpret_cast<plat::LParam>(&info)), 0);
    EXPECT_EQ(tip->send(OpenDataTipMessage(), 0, 0), 0);
    info.text = "文";
    plat::setCursorPos({360, 300});
    EXPECT_EQ(tip->send(OpenDataTipMessage(), 0, reinterpret_cast<plat::LParam>(&info)), 1);
    EXPECT_EQ(tip->Text(), "文");
    EXPECT_EQ(tip->Anchor().x, 360);
    EXPECT_TRUE(tip->IsShowPending());
}

TEST_F(DataTipTest, ACloseRequestWithoutATipDoesNothing)
{
    int close = 1;
    EXPECT_EQ(ShowDataTip(1, 2, "a", "b", 0, 0, &close), nullptr);
    EXPECT_FALSE(tip->IsShown());
}

TEST_F(DataTipTest, ADelayedShowWaitsTheSetPeriodAndAnAnchoredOneItsOwn)
{
    plat::test::useSimulatedTimers(true);
    CKtDataTip::SetTimerPeriod(50);
    ShowAt({320, 300}, "快");
    EXPECT_EQ(plat::test::simulatedTimerInterval(tip->id(), tip->ShowTimerId()), 50u);
    plat::test::advanceSimulatedTime(49);
    EXPECT_FALSE(tip->IsShown());
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(tip->IsShown());
    tip->Hide();
    ShowAt({330, 300}, "定", kTipAnchored);
    EXPECT_EQ(plat::test::simulatedTimerInterval(tip->id(), tip->ShowTimerId()), kTipAnchoredDelayMs);
    tip->Hide();
    CKtDataTip::SetTimerPeriod(kTipShowDelayMs);
    plat::test::useSimulatedTimers(false);
}

class ControlHelpTest : public DataTipTest {
protected:
    void SetUp() override
    {
        DataTipTest::SetUp();
        ASSERT_TRUE(dialog.Make({100, 100, 300, 200}));
        dialog.helpSection = "orvex-100";
        ASSERT_TRUE(control.create("OK", plat::BS_PUSHBUTTON | plat::WS_VISIBLE, {10, 10, 60, 30}, dialog, 1001));
        cfg = (dir / "Setting" / kDialogTipFile).string();
    }
    void Point(plat::Point cursor)
    {
        plat::setCursorPos(cursor);
        ShowDataTip(cursor.x, cursor.y, "", "", kTipControlHelp, control.id(), nullptr);
    }
    CommandHost dialog;
    plat::Button control;
    std::string cfg;
};

TEST_F(ControlHelpTest, AnUnknownControlIsWrittenWithItsCaptionAndShowsNothing)
{
    const int before = tip->ShowTimerStarts();
    Point({150, 120});
    std::string value;
    ASSERT_TRUE(IniGetString("orvex-100", "1001", value, cfg));
    EXPECT_EQ(value, "OK");
    EXPECT_EQ(tip->ShowTimerStarts(), before);
    // Edited to a help text: shown with the caption as title.
    ASSERT_TRUE(IniWriteString("orvex-100", "1001", "确认输入", cfg));
    Point({151, 120});
    EXPECT_EQ(tip->ShowTimerStarts(), before + 1);
    EXPECT_EQ(tip->Text(), "确认输入");
    EXPECT_EQ(tip->Title(), "OK");
    // A text equal to the caption (without case) counts as none.
    ASSERT_TRUE(IniWriteString("orvex-100", "1001", "ok", cfg));
    Point({152, 120});
    EXPECT_EQ(tip->ShowTimerStarts(), before + 1);
}

TEST_F(ControlHelpTest, WithoutAnAnswerFromTheDialogThereIsNoTip)
{
    dialog.helpSection.clear();
    plat::setCursorPos({150, 130});
    EXPECT_EQ(ShowDataTip(150, 130, "", "", kTipControlHelp, control.id(), nullptr), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cfg));
}

TEST_F(ControlHelpTest, AHelpTextLongerThan255BytesIsCut)
{
    ASSERT_TRUE(IniWriteString("orvex-100", "1001", std::string(300, 'x'), cfg));
    Point({153, 120});
    EXPECT_EQ(tip->Text().size(), 255u);
}

}  // namespace ktdatatiptest_local
using namespace ktdatatiptest_local;
