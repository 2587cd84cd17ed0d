// The lookup window offscreen: its size, the first typed character, the keys and the band.
#include "KeyboardFixture.h"

#include "platform/base/Text.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

namespace formulatest {
namespace {

using namespace formula;

class WndKeyboardTest : public KeyboardTest {
protected:
    // Shown from a child frame with the first character.
    void ShowWith(const char* text)
    {
        KeyboardPosInfo place;
        place.rect = {100, 300, 400, 300};
        place.flags = kAnchorLeft | kAnchorBottom;
        place.target = target.id();
        keyboard->ShowLookup(plat::SW_SHOW, text, &place, 0x10);
    }
};

TEST_F(WndKeyboardTest, TheWindowIsSizedToTheListsPreferredSize)
{
    CWndKeyboard& window = MakeKeyboard();
    const plat::Size list = window.List().PreferredSize();
    const plat::Rect r = window.windowRect();
    EXPECT_EQ(r.width(), list.cx + 4);
    EXPECT_EQ(r.height(), list.cy + 37);
    EXPECT_TRUE(window.exStyle() & plat::WS_EX_TOOLWINDOW);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WndKeyboardTest, ATypedDigitShowsTheWindowAndMoreDigitsSearchAgain)
{
    CWndKeyboard& window = MakeKeyboard();
    ShowWith("6");
    ASSERT_TRUE(window.isVisible());
    CInPlaceEdit* edit = window.Edit();
    EXPECT_EQ(edit->text(), "6");
    EXPECT_EQ(plat::Window::focus(), edit->id());
    int start = 0, end = 0;
    edit->getSel(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    ASSERT_TRUE(WaitForPass(window.List()));
    EXPECT_EQ(Lines(window.List()), (std::vector<std::string>{"600000 浦发银行 PFYH", "600036 招商银行 ZSYH"}));
    plat::test::injectKeyStroke(*edit, '0', 0, "0");
    plat::test::injectKeyStroke(*edit, '0', 0, "0");
    EXPECT_EQ(edit->text(), "600");
    ASSERT_TRUE(WaitForPass(window.List()));
    EXPECT_EQ(window.List().getCount(), 2);
    // The typing limit counts characters.
    for (int i = 0; i < 8; ++i)
        plat::test::injectKeyStroke(*edit, '1', 0, "1");
    EXPECT_EQ(plat::utf8CharCount(edit->text()), kKeyboardEditLimit);
}

TEST_F(WndKeyboardTest, PinnedEscEmptiesTheEditAndKeepsTheWindow)
{
    CWndKeyboard& window = MakeKeyboard();
    ShowWith("6");
    window.OnPin();
    EXPECT_TRUE(window.IsPinned());
    EXPECT_EQ(window.OnKeyMessage(plat::VK_ESCAPE, window.Edit()), 1);
    EXPECT_EQ(window.Edit()->text(), "");
    EXPECT_TRUE(window.isVisible());
    window.OnPin(); // unpinning hides
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(window.id(), kKeyboardTimerId));
    ShowWith("6");
    EXPECT_EQ(window.OnKeyMessage(plat::VK_ESCAPE, window.Edit()), 1);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(WndKeyboardTest, BackspaceOnAnEmptyEditHidesAndFocusesTheTarget)
{
    target.show(plat::SW_SHOW);
    CWndKeyboard& window = MakeKeyboard();
    ShowWith("6");
    CInPlaceEdit* edit = window.Edit();
    plat::test::injectKeyStroke(*edit, plat::VK_BACK, 0, "\b");
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(window.isVisible());
    plat::test::injectKeyStroke(*edit, plat::VK_BACK, 0, "\b");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(plat::Window::focus(), target.id());
}

TEST_F(WndKeyboardTest, UpWithAnEmptyListStaysInTheEdit)
{
    CWndKeyboard& window = MakeKeyboard();
    KeyboardPosInfo place;
    place.target = target.id();
    window.ShowLookup(plat::SW_SHOW, nullptr, &place, 0);
    window.Edit()->setFocus();
    EXPECT_EQ(window.OnKeyMessage(plat::VK_UP, window.Edit()), 0);
    EXPECT_EQ(plat::Window::focus(), window.Edit()->id());
}

TEST_F(WndKeyboardTest, CharactersFromTheListAreAppendedWholeAndBackspaceTakesOneCharacter)
{
    CWndKeyboard& window = MakeKeyboard();
    ShowWith("6");
    CKeyboardDataList& list = window.List();
    EXPECT_EQ(window.OnKeyMessage(U'平', &list), 1);
    EXPECT_EQ(window.Edit()->text(), "6平");
    EXPECT_EQ(window.OnKeyMessage(plat::VK_BACK, &list), 1);
    EXPECT_EQ(window.Edit()->text(), "6");
    EXPECT_EQ(window.OnKeyMessage('a', &target), 0); // from no child of the window
}

TEST_F(WndKeyboardTest, TheTimerHidesTheWindowOnceTheFocusLeavesUnlessPinned)
{
    plat::test::useSimulatedTimers(true);
    target.show(plat::SW_SHOW);
    CWndKeyboard& window = MakeKeyboard();
    EXPECT_FALSE(plat::test::hasSimulatedTimer(window.id(), kKeyboardTimerId)) << "hidden, it watches nothing";
    ShowWith("6");
    EXPECT_EQ(plat::test::simulatedTimerInterval(window.id(), kKeyboardTimerId), kKeyboardTimerMs);
    plat::test::advanceSimulatedTime(kKeyboardTimerMs);
    EXPECT_TRUE(window.isVisible()); // the edit has the focus
    window.OnPin();
    target.setFocus();
    plat::test::advanceSimulatedTime(kKeyboardTimerMs);
    EXPECT_TRUE(window.isVisible());
    window.OnPin(); // unpinning hides
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(window.id(), kKeyboardTimerId));
    ShowWith("6");
    EXPECT_TRUE(window.isVisible());
    target.setFocus();
    plat::test::advanceSimulatedTime(kKeyboardTimerMs);
    EXPECT_FALSE(window.isVisible());
    keyboard.reset();
    plat::test::useSimulatedTimers(false);
}

TEST_F(WndKeyboardTest, ThePlaceRecordsInitialTextIsTypedOnceAndASwitchSearchesASpace)
{
    CWndKeyboard& window = MakeKeyboard();
    KeyboardPosInfo place;
    place.target = target.id();
    place.initialText = "60003612";
    window.ShowLookup(plat::SW_SHOW, "6", &place, 0x10);
    EXPECT_EQ(window.Edit()->text(), "6000361"); // seven characters
    ASSERT_TRUE(WaitForPass(window.List()));
    EXPECT_EQ(Lines(window.List()), std::vector<std::string>{kNoMatchLine});
    window.Edit()->setText("600036");
    ASSERT_TRUE(WaitForPass(window.List()));
    EXPECT_EQ(window.List().getCount(), 1);
    place.initialText.clear();
    place.singleSpace = true;
    window.ShowLookup(plat::SW_SHOW, nullptr, &place, 0);
    EXPECT_EQ(window.List().StartSearch("600036"), 1); // always a new search, of " "
    ASSERT_TRUE(WaitForPass(window.List()));
    EXPECT_EQ(Lines(window.List()), std::vector<std::string>{kNoMatchLine});
}

TEST_F(WndKeyboardTest, TheBandShowsItsCaptionInBlue)
{
    CWndKeyboard& window = MakeKeyboard();
    ShowWith("6");
    const QImage image = plat::test::renderWindow(window);
    ASSERT_FALSE(image.isNull());
    const plat::Point origin = window.clientToScreen(plat::Point{0, 0});
    const int dx = origin.x - window.windowRect().left, dy = origin.y - window.windowRect().top;
    int blue = 0;
    for (int y = dy; y < dy + kKeyboardBand && y < image.height(); ++y)
        for (int x = dx + kKeyboardBand; x < image.width() - kKeyboardBand; ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 160 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_GT(blue, 10);
}

} // namespace
} // namespace formulatest
