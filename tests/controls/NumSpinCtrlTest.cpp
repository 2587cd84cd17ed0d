// The numeric spin: the integer range, formatting into the buddy and stepping at the ends.
#include "SettingsControlsTestSupport.h"
#include "controls/NumSpinCtrl.h"
#include "controls/QdNumericEdit.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Edit.h"

#include <gtest/gtest.h>

namespace {

class NumSpinCtrlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(ctltest::MakePopupHost(host, plat::Rect{100, 100, 400, 200}));
        ASSERT_TRUE(buddy.create(plat::WS_VISIBLE, plat::Rect{10, 10, 150, 34}, host, 100));
    }
    void Make(std::uint32_t style = 0)
    {
        ASSERT_TRUE(spin.Create(plat::WS_VISIBLE | style, plat::Rect{150, 10, 170, 34}, host, 101));
        spin.setBuddy(&buddy);
    }
    plat::Window host;
    plat::Edit buddy;
    CNumSpinCtrl spin;
};

TEST_F(NumSpinCtrlTest, LargeRangeSaturatesTheIntegerRangeAndStillStepsByOne)
{
    Make();
    spin.SetRangeAndDelta(0, 999999999, 1);
    EXPECT_EQ(spin.GetIntegerRange(), CNumSpinCtrl::kMaxIntegerRange);
    int lo = -1, hi = -1;
    spin.getRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 32767);
    spin.SetValue(41);
    spin.step(true);
    EXPECT_EQ(buddy.text(), "42");
    spin.SetValue(999999999);
    EXPECT_EQ(spin.getPos(), 32767);
}

TEST_F(NumSpinCtrlTest, FormattingTable)
{
    Make();
    struct Case {
        int decimals;
        bool trim;
        double value;
        const char* text;
    } cases[] = {
        {2, true, 12.5, "12.5"},
        {2, true, 3.0, "3"},
        {2, false, 3.0, "3.00"},
        {-1, true, 1000000.0, "1e+06"},
        {2, true, 1000000.0, "1e+06"},
        {2, false, 1000000.0, "1.00e+06"},
        {-1, true, 0.25, "0.25"},
    };
    for (const Case& c : cases) {
        spin.SetDigits(c.decimals);
        spin.SetZeroTrim(c.trim);
        spin.SetValue(c.value);
        EXPECT_EQ(buddy.text(), c.text) << c.decimals << " " << c.value;
    }
}

TEST_F(NumSpinCtrlTest, CallersFormatOnlyWithOneFloatingConversion)
{
    Make();
    spin.SetDigits(1);
    spin.SetTextFormat("%08.3f");
    spin.SetValue(2.5);
    EXPECT_EQ(buddy.text(), "0002.500");
    for (const char* bad : {"%s", "%d", "%f %f", "%*f", "no conversion", "%lf%n"}) {
        spin.SetTextFormat(bad);
        spin.SetValue(2.5);
        EXPECT_EQ(buddy.text(), "2.5") << bad;  // the decimals form
    }
    EXPECT_TRUE(CNumSpinCtrl::IsSingleFloatFormat("价格 %.2f 元 100%%"));
    spin.SetTextFormat(nullptr);
    spin.SetValue(7);
    EXPECT_EQ(buddy.text(), "7");
}

TEST_F(NumSpinCtrlTest, SteppingAtTheEnds)
{
    Make();
    spin.SetRangeAndDelta(1, 5, 0.5);
    spin.SetValue(1);
    spin.step(false);
    EXPECT_EQ(buddy.text(), "1");
    spin.SetValue(5);
    spin.step(true);
    EXPECT_EQ(buddy.text(), "5");
    spin.SetValue(4.75);
    spin.step(true);
    EXPECT_EQ(buddy.text(), "5");
    spin.SetValue(2);
    spin.step(false);
    EXPECT_EQ(buddy.text(), "1.5");
}

TEST_F(NumSpinCtrlTest, WrapJumpsToTheOtherEnd)
{
    Make(plat::UDS_WRAP);
    spin.SetRangeAndDelta(1, 5, 1);
    spin.SetValue(1);
    spin.step(false);
    EXPECT_EQ(buddy.text(), "5");
    spin.step(true);
    EXPECT_EQ(buddy.text(), "1");
}

TEST_F(NumSpinCtrlTest, ZeroStepAndEqualEndsKeepThePosition)
{
    Make();
    spin.SetRangeAndDelta(0, 10, 1);
    spin.SetValue(4);
    EXPECT_EQ(spin.getPos(), 4);
    spin.SetRangeAndDelta(0, 20, 0);
    EXPECT_EQ(spin.GetIntegerRange(), 10);
    EXPECT_EQ(spin.getPos(), 4);
    spin.step(true);  // a zero step leaves the value
    EXPECT_EQ(buddy.text(), "4");
    spin.SetRangeAndDelta(3, 3, 1);
    const int pos = spin.getPos();
    spin.SetValue(9);
    EXPECT_EQ(spin.getPos(), pos);
    buddy.setText("abc");
    EXPECT_EQ(spin.GetValue(), 0.0);
}

TEST_F(NumSpinCtrlTest, NumericEditAsBuddy)
{
    CQdNumericEdit price;
    ASSERT_TRUE(price.Create(plat::WS_VISIBLE, plat::Rect{10, 40, 150, 64}, host, 102));
    price.SetDecimalPlaces(2);
    ASSERT_TRUE(spin.Create(plat::WS_VISIBLE, plat::Rect{150, 40, 170, 64}, host, 103));
    spin.setBuddy(&price);
    spin.SetDigits(2);
    spin.SetZeroTrim(false);
    spin.SetRangeAndDelta(0, 100, 0.01);
    spin.SetValue(12.34);
    EXPECT_EQ(price.GetDisplayText(), "12.34");
    spin.step(true);
    EXPECT_EQ(price.text(), "12.35");
}

} // namespace

namespace {

TEST(NumSpinCtrlCreation, TheStoredRangeReachesTheNewWindow)
{
    ctltest::EnsureApp();
    plat::Window host;
    ASSERT_TRUE(ctltest::MakePopupHost(host, plat::Rect{0, 0, 100, 50}, false));
    CNumSpinCtrl spin;
    spin.SetRangeAndDelta(0, 50, 0.5);  // before the window exists
    ASSERT_TRUE(spin.Create(plat::WS_VISIBLE, plat::Rect{0, 0, 20, 24}, host, 7));
    int lo = -1, hi = -1;
    spin.getRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    spin.setRange(0, 5);
    spin.PreSubclassWindow();
    spin.getRange(&lo, &hi);
    EXPECT_EQ(hi, 100);
}

} // namespace
