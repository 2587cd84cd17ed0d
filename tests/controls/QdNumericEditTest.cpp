// The numeric edit: parsing, the shown text, typing, keys, the clipboard and the window texts.
#include "SettingsControlsTestSupport.h"
#include "controls/QdNumericEdit.h"
#include "platform/controls/ControlMessages.h"
#include "platform/paint/Clipboard.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace qdnumericedittest_local {

class QdNumericEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(ctltest::MakePopupHost(host, plat::Rect{100, 100, 400, 200}));
        ASSERT_TRUE(edit.Create(plat::WS_VISIBLE, plat::Rect{10, 10, 250, 34}, host, 100));
    }
    // What the window shows (the display list).
    std::string Shown() const { return edit.GetDisplayText(); }
    std::string WindowText() const
    {
        char buf[64] = {};
        const_cast<CQdNumericEdit&>(edit).send(plat::WM_GETTEXT, sizeof buf, plat::LParam(buf));
        return buf;
    }
    void Set(const std::string& t) { edit.send(plat::WM_SETTEXT, 0, plat::LParam(t.c_str())); }
    void Type(char c) { edit.send(plat::WM_CHAR, plat::WParam(std::uint8_t(c)), 1); }
    void Key(std::uint32_t vk) { edit.send(plat::WM_KEYDOWN, vk, 1); }
    void Caret(int pos) { edit.setSel(pos, pos); }
    int CaretPos() const { return edit.caretIndex(); }

    plat::Window host;
    CQdNumericEdit edit;
};

TEST_F(QdNumericEditTest, EmptyTextShowsZerosByLeadingZeroMode)
{
    edit.SetDecimalPlaces(2);
    Set("");
    EXPECT_EQ(Shown(), "0.00");
    EXPECT_EQ(edit.text(), "0.00");
    edit.SetLeadingZero(CQdNumericEdit::kNoLeadingZero);
    Set("");
    EXPECT_EQ(Shown(), ".00");
    EXPECT_EQ(WindowText(), "0.00");
    EXPECT_EQ(edit.text(), "0.00");
}

TEST_F(QdNumericEditTest, ParsingTable)
{
    struct Case {
        int decimals;
        const char* in;
        const char* shown;
        const char* text;
    } cases[] = {
        {0, "007", "7", "7"},
        {2, "12.5", "12.50", "12.50"},
        {2, "52.758", "52.75", "52.75"},  // more fraction digits are dropped
        {0, "12.9", "12", "12"},          // no decimals: the point goes
        {2, "0.5", "0.50", "0.50"},
        {0, "", "0", "0"},
    };
    for (const Case& c : cases) {
        edit.SetDecimalPlaces(c.decimals);
        Set(c.in);
        EXPECT_EQ(Shown(), c.shown) << c.in;
        EXPECT_EQ(edit.text(), c.text) << c.in;
    }
}

TEST_F(QdNumericEditTest, RefusedTextsChangeNothing)
{
    edit.SetDecimalPlaces(2);
    Set("3.25");
    for (const char* bad : {"12a", "1.2.3", "1,5", "--1"}) {
        EXPECT_FALSE(edit.SetValueText(bad, false)) << bad;
        Set(bad);
        EXPECT_EQ(Shown(), "3.25") << bad;
    }
}

TEST_F(QdNumericEditTest, TypingFillsAndInsertsDigits)
{
    edit.SetDecimalPlaces(2);
    Set("");
    Caret(0);
    Type('5');
    EXPECT_EQ(Shown(), "5.00");
    EXPECT_EQ(CaretPos(), 1);
    Type('2');
    EXPECT_EQ(Shown(), "52.00");
    Set("52.75");
    Caret(3);  // right after the point
    Type('1');
    EXPECT_EQ(Shown(), "52.17");
    EXPECT_EQ(CaretPos(), 4);
}

TEST_F(QdNumericEditTest, PointJumpsAndBackspaceSkipsThePoint)
{
    edit.SetDecimalPlaces(2);
    Set("52.75");
    Caret(0);
    Type('.');
    EXPECT_EQ(CaretPos(), 3);
    Type('\b');  // right after the point: only the caret moves
    EXPECT_EQ(Shown(), "52.75");
    EXPECT_EQ(CaretPos(), 2);
    Type('\b');
    EXPECT_EQ(Shown(), "5.75");
    EXPECT_EQ(CaretPos(), 1);
    edit.SetDecimalPlaces(0);
    Set("12");
    Caret(0);
    Type('.');
    EXPECT_EQ(CaretPos(), 0);
}

TEST_F(QdNumericEditTest, OtherCharactersAreSwallowed)
{
    Set("12");
    Caret(1);
    for (char c : {'a', '-', ',', ' '}) Type(c);
    EXPECT_EQ(Shown(), "12");
}

TEST_F(QdNumericEditTest, NegativeValuesAndThePlusKey)
{
    edit.SetDecimalPlaces(2);
    Set("-12.5");
    EXPECT_EQ(Shown(), "-12.50");
    EXPECT_EQ(WindowText(), "-12.50");
    EXPECT_EQ(edit.GetTextColour(), CQdNumericEdit::kNegativeColour);
    EXPECT_EQ(edit.send(plat::WM_GETTEXTLENGTH), 6);
    Caret(3);
    Type('+');
    EXPECT_EQ(Shown(), "12.50");
    EXPECT_EQ(edit.GetTextColour(), plat::getSysColor(plat::COLOR_WINDOWTEXT));
    EXPECT_EQ(CaretPos(), 2);  // the same value character
}

TEST_F(QdNumericEditTest, NegativeZeroIsRedWithoutSign)
{
    Set("-0");
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(edit.GetTextColour(), CQdNumericEdit::kNegativeColour);
    EXPECT_EQ(edit.send(plat::WM_GETTEXTLENGTH), 1);
    EXPECT_EQ(WindowText(), "0");
}

TEST_F(QdNumericEditTest, GroupingAndTheCaretNeverOnASeparator)
{
    edit.SetThousandsSeparator(",");
    edit.SetGroupSize(3);
    Set("1234567");
    EXPECT_EQ(Shown(), "1,234,567");
    EXPECT_EQ(edit.text(), "1234567");
    for (int pos = 0; pos <= 9; ++pos) {
        edit.send(plat::EM_SETSEL, plat::WParam(pos), plat::LParam(pos));
        int s = 0, e = 0;
        edit.getSel(&s, &e);
        // The character after the caret is never a comma (positions 1 and 5 snap past them).
        if (s < 9) { EXPECT_NE(Shown()[std::size_t(s)], ',') << pos; }
    }
    Caret(0);
    for (int i = 0; i < 9; ++i) {
        Key(plat::VK_RIGHT);
        EXPECT_NE(CaretPos(), 1);
        EXPECT_NE(CaretPos(), 5);
    }
    EXPECT_EQ(CaretPos(), 9);
    Caret(2);
    Type('9');  // inserted after the first group's 1
    EXPECT_EQ(Shown(), "19,234,567");
}

TEST_F(QdNumericEditTest, KeysMoveByValueCharacters)
{
    edit.SetDecimalPlaces(2);
    Set("12.34");
    Key(plat::VK_END);
    EXPECT_EQ(CaretPos(), 5);
    Key(plat::VK_RIGHT);
    EXPECT_EQ(CaretPos(), 5);
    Key(plat::VK_HOME);
    EXPECT_EQ(CaretPos(), 0);
    Key(plat::VK_LEFT);
    EXPECT_EQ(CaretPos(), 0);
    Key(plat::VK_DELETE);
    EXPECT_EQ(Shown(), "2.34");
    Caret(1);
    Key(plat::VK_DELETE);  // never the point
    EXPECT_EQ(Shown(), "2.34");
    Key(plat::VK_INSERT);
    EXPECT_FALSE(edit.IsInsertMode());
    Caret(0);
    Type('7');  // overwrites
    EXPECT_EQ(Shown(), "7.34");
    Key('A');  // swallowed
    EXPECT_EQ(Shown(), "7.34");
}

TEST_F(QdNumericEditTest, TypingOverASelectionReplacesIt)
{
    Set("12345");
    edit.setSel(1, 4);
    Type('9');
    EXPECT_EQ(Shown(), "195");
    EXPECT_EQ(CaretPos(), 2);
}

TEST_F(QdNumericEditTest, ClipboardCopyCutAndPaste)
{
    edit.SetDecimalPlaces(2);
    Set("12.50");
    edit.setSel(0, 2);
    edit.send(plat::WM_COPY);
    EXPECT_EQ(plat::getClipboardText(), "12");
    edit.send(plat::WM_CUT);
    EXPECT_EQ(Shown(), "0.50");
    EXPECT_EQ(plat::getClipboardText(), "12");

    Set("3.00");
    plat::setClipboardText("12a");
    edit.setSel(0, 1);
    edit.send(plat::WM_PASTE);
    EXPECT_EQ(Shown(), "3.00");  // refused: the old value stays

    Set("-45.00");
    plat::setClipboardText("7");
    edit.setSel(2, 2);  // inside the number
    edit.send(plat::WM_PASTE);
    EXPECT_EQ(Shown(), "-475.00");
    EXPECT_TRUE(edit.IsNegative());

    plat::setClipboardText("8");
    edit.send(plat::EM_SETSEL, 0, -1);  // the whole value
    edit.send(plat::WM_PASTE);
    EXPECT_EQ(Shown(), "8.00");
    EXPECT_FALSE(edit.IsNegative());

    Set("6.00");
    edit.setSel(0, 1);
    edit.send(plat::WM_CLEAR);
    EXPECT_EQ(Shown(), "0.00");
}

TEST_F(QdNumericEditTest, WindowTextsAndTheirLengths)
{
    edit.SetDecimalPlaces(1);
    edit.SetLeadingZero(CQdNumericEdit::kNoLeadingZero);
    Set("-0.5");
    EXPECT_EQ(Shown(), "-.5");
    EXPECT_EQ(WindowText(), "-0.5");
    EXPECT_EQ(edit.send(plat::WM_GETTEXTLENGTH), 3);  // the sign and ".5"
    char small[3] = {};
    EXPECT_EQ(edit.send(plat::WM_GETTEXT, sizeof small, plat::LParam(small)), 2);
    EXPECT_STREQ(small, "-0");
}

TEST_F(QdNumericEditTest, DoubleClickSelectsTheNumberOnly)
{
    edit.SetDecimalPlaces(2);
    Set("-3.25");
    edit.send(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(5, 5));
    int s = 0, e = 0;
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 5);
}

TEST_F(QdNumericEditTest, MouseSnapsToValuePositions)
{
    edit.SetThousandsSeparator(",");
    edit.SetGroupSize(3);
    Set("1234");
    ASSERT_EQ(Shown(), "1,234");
    const plat::Point beforeComma = edit.posFromChar(1);
    edit.send(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(beforeComma.x + 1, 5));
    EXPECT_EQ(CaretPos(), 2);  // past the comma
    const plat::Point end = edit.posFromChar(5);
    edit.send(plat::WM_MOUSEMOVE, plat::MK_LBUTTON, plat::makeLParam(end.x, 5));
    int s = 0, e = 0;
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 5);
    edit.send(plat::WM_LBUTTONUP, 0, plat::makeLParam(end.x, 5));
    edit.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(beforeComma.x, 5));  // the button is up
    edit.getSel(&s, &e);
    EXPECT_EQ(e, 5);
}

TEST_F(QdNumericEditTest, OutsideSelectionsSnapAndFocusDropsAWholeSelection)
{
    edit.SetThousandsSeparator(",");
    edit.SetGroupSize(3);
    Set("1234");
    edit.send(plat::EM_SETSEL, plat::WParam(-1), plat::LParam(-1));
    int s = 0, e = 0;
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 5);
    edit.send(plat::WM_SETFOCUS, 0, 0);
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 0);
    edit.send(plat::EM_SETSEL, 1, 3);
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 3);
}

TEST_F(QdNumericEditTest, ReadOnlyLeavesTypingToTheEdit)
{
    Set("12");
    edit.setReadOnly(true);
    Caret(0);
    Type('5');
    Key(plat::VK_DELETE);
    EXPECT_EQ(Shown(), "12");
}

TEST_F(QdNumericEditTest, ShiftMovesTheEndThatHoldsTheCaret)
{
    edit.SetDecimalPlaces(2);
    Set("12.34");
    Caret(2);
    plat::test::injectKey(edit, plat::WM_KEYDOWN, plat::VK_SHIFT, plat::MK_SHIFT);
    if (plat::getKeyState(plat::VK_SHIFT) >= 0) GTEST_SKIP() << "the key state does not follow injected keys";
    Key(plat::VK_LEFT);
    Key(plat::VK_LEFT);
    int s = 0, e = 0;
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(CaretPos(), 0);
    Key(plat::VK_END);  // the caret's end goes to the end, the other end stays
    edit.getSel(&s, &e);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 5);
    Key(plat::VK_RIGHT);  // past the point, one value character at a time
    edit.getSel(&s, &e);
    EXPECT_EQ(e, 5);
    plat::test::injectKey(edit, plat::WM_KEYUP, plat::VK_SHIFT, 0);
    Key(plat::VK_LEFT);  // without Shift: one left of the selection start
    EXPECT_EQ(CaretPos(), 1);
    edit.getSel(&s, &e);
    EXPECT_EQ(s, e);
}

}  // namespace qdnumericedittest_local
using namespace qdnumericedittest_local;
