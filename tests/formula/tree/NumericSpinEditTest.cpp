// The numeric boxes of the parameter wizard: formatting, typing, range, wrap, layout, binding.
#include "formula/tree/FormulaTreeFixture.h"

#include "formula/engine/NumericValue.h"
#include "formula/manager/LibraryState.h"
#include "formula/tree/SpinEditEx.h"
#include "platform/ui/TestSupport.h"

namespace formulatest {
namespace {

// A parent that counts the parameter-change messages of its boxes.
class Listener : public plat::Window {
public:
    int updates = 0;

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == plat::registerMessage(formula::kMsgCompileUpdateData)) {
            ++updates;
            return 0;
        }
        return plat::Window::onMessage(msg, w, l);
    }
};

class NumericSpinEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(parent.create(plat::CreateParams{}));
        parent.moveWindow(0, 0, 300, 200);
        parent.show(plat::SW_SHOW);
        ASSERT_TRUE(box.Create(parent, {0, 0, 80, 20}, 7));
    }
    void Type(const std::string& chars)
    {
        for (char c : chars)
            box.Edit().send(plat::WM_CHAR, plat::WParam(uint8_t(c)), 1);
    }
    Listener parent;
    formula::CSpinEditEx box;
};

TEST_F(NumericSpinEdit, ValuesShowWithThreeDecimalsAndZeroAsNothing)
{
    const std::pair<double, const char*> cases[] = {
        {0, ""}, {1.5, "1.5"}, {2, "2"}, {0.00004, ""}, {12.3456, "12.346"}, {10, "10"}, {-3.25, "-3.25"}};
    box.SetRange(-100, 100, 0, 0);
    for (const auto& [value, shown] : cases) {
        box.Edit().SetValue(value);
        EXPECT_EQ(box.Edit().text(), shown) << value;
    }
    box.SetRange(0, 100, 40.5, 1);
    EXPECT_EQ(box.Edit().text(), "40.5");
}

TEST_F(NumericSpinEdit, OnlyNumbersCanBeTyped)
{
    Type("1.5");
    EXPECT_EQ(box.Edit().text(), "1.5");
    Type(".");
    EXPECT_EQ(box.Edit().text(), "1.5") << "a second point is undone";
    Type("-+x");
    EXPECT_EQ(box.Edit().text(), "1.5") << "a later sign or a letter is undone";
    box.Edit().setText("");
    Type("-2");
    EXPECT_EQ(box.Edit().text(), "-2");
    Type("\b");
    EXPECT_EQ(box.Edit().text(), "-");
    EXPECT_TRUE(formula::COstNumEdit::IsValidNumber(""));
    EXPECT_TRUE(formula::COstNumEdit::IsValidNumber(".5"));
    EXPECT_FALSE(formula::COstNumEdit::IsValidNumber("a1"));
    EXPECT_FALSE(formula::COstNumEdit::IsValidNumber("1..2"));
}

// Keys pressed as on a keyboard type each character once (the box applies the character the
// key types, and the standard edit typed the key again: "5" showed "55"); Backspace deletes one
// character, Home and the arrows still move.
TEST_F(NumericSpinEdit, PressedKeysTypeOnce)
{
    box.show(plat::SW_SHOW);
    box.SetRange(0, 100000, 0, 0);
    box.Edit().setFocus();
    const struct {
        std::uint32_t vk;
        const char* text;
        const char* shown;
    } keys[] = {{'5', "5", "5"},          {'0', "0", "50"},        {plat::VK_OEM_PERIOD, ".", "50."},
                {'2', "2", "50.2"},       {plat::VK_BACK, "\b", "50."}, {plat::VK_BACK, "\b", "50"},
                {plat::VK_HOME, "", "50"}, {'9', "9", "950"},       {'A', "a", "950"},
                {plat::VK_NUMPAD1, "1", "9150"}};
    for (const auto& k : keys) {
        ASSERT_TRUE(plat::test::injectKeyStroke(box.Edit(), k.vk, 0, k.text)) << k.shown;
        EXPECT_EQ(box.Edit().text(), k.shown) << "after " << k.vk;
    }
}

TEST_F(NumericSpinEdit, ReadingClampsAndSteppingWrapsAtTheEnds)
{
    box.SetRange(5, 50, 80, 1);
    EXPECT_EQ(box.Edit().GetValue(), 50) << "above the range reads as the maximum";
    box.Spin().Step(1);
    EXPECT_EQ(box.Edit().text(), "5") << "up from the maximum wraps to the minimum";
    box.Spin().Step(-1);
    EXPECT_EQ(box.Edit().text(), "50") << "down from the minimum wraps to the maximum";
    box.SetRange(5, 50, 50, 0);
    box.Spin().Step(1);
    EXPECT_EQ(box.Edit().text(), "50") << "without wrap the end holds";
    box.Spin().step(false);
    EXPECT_EQ(box.Edit().text(), "49") << "the button's arrows step the box";
}

TEST_F(NumericSpinEdit, PageUpStepsTenAndWrapsToAnEmptyBox)
{
    box.show(plat::SW_SHOW);
    box.SetRange(0, 100, 95, 1);
    box.Edit().setFocus();
    plat::test::injectKeyStroke(box.Edit(), plat::VK_PRIOR);
    EXPECT_EQ(box.Edit().text(), "") << "95 + 10 wraps to 0";
    box.SetRange(0, 100, 50, 1);
    plat::test::injectKeyStroke(box.Edit(), plat::VK_NEXT);
    EXPECT_EQ(box.Edit().text(), "40");
}

TEST_F(NumericSpinEdit, NarrowBoxesShowNoButton)
{
    auto width = [](const plat::Window& w) { return w.windowRect().right - w.windowRect().left; };
    box.Move(0, 0, 19, 20);
    EXPECT_EQ(box.Spin().clientRect().right, 0);
    EXPECT_EQ(width(box.Edit()), 19);
    box.Move(0, 0, 40, 20);
    EXPECT_EQ(box.Spin().clientRect().right, formula::kSpinButtonWidth);
    box.moveWindow(0, 0, 59, 20);
    EXPECT_EQ(box.Spin().clientRect().right, 0) << "resizing takes the wider threshold";
    box.moveWindow(0, 0, 60, 20);
    EXPECT_EQ(box.Spin().clientRect().right, formula::kSpinButtonWidth);
    box.ShowAt(10, 12);
    EXPECT_TRUE(box.isVisible());
}

TEST_F(NumericSpinEdit, ABoundBoxStoresWhatIsTypedAndTellsItsParent)
{
    formula::CNumericValue param(5);
    param.SetMin(1);
    param.SetMax(100);
    box.SetParameter(&param);
    EXPECT_EQ(box.Parameter(), &param);
    EXPECT_EQ(box.Edit().text(), "5");
    EXPECT_EQ(parent.updates, 0) << "binding announces nothing";
    box.Edit().setText("");
    Type("12");
    EXPECT_DOUBLE_EQ(param.GetValue(nullptr), 12);
    EXPECT_GT(parent.updates, 0);
    box.Edit().setText("250");
    EXPECT_DOUBLE_EQ(param.GetValue(nullptr), 100) << "stored clamped";
    box.Edit().setText("7.12345");
    EXPECT_DOUBLE_EQ(param.GetValue(nullptr), 7.123);

    formula::CValue notNumeric;
    box.SetParameter(&notNumeric);
    EXPECT_EQ(box.Parameter(), nullptr);
}

} // namespace
} // namespace formulatest
