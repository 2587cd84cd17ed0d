// The warning-line page: the stored price shown with its decimals, stepped by its step
// decimals, and stored again times 10^scale.
#include "dialogs/settings/SetLWarning.h"

#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

TEST(SetLWarningTest, ThePriceIsShownInItsDecimalsAndStoredTimesTheScale)
{
    ctltest::EnsureApp();
    CSetLWarning page;
    page.m_dPrice = 12340;
    page.m_nScale = 3;
    page.m_nStepDecimals = 2;
    ASSERT_TRUE(page.createModeless(nullptr));
    EXPECT_EQ(page.getDlgItemText(CSetLWarning::kPriceEditId), "12.340");
    EXPECT_DOUBLE_EQ(page.Spin().GetStep(), 0.01);
    EXPECT_DOUBLE_EQ(page.Spin().GetMinimum(), 0.01);
    EXPECT_DOUBLE_EQ(page.Spin().GetMaximum(), 12340);
    page.setDlgItemText(CSetLWarning::kPriceEditId, "12.35");
    ASSERT_TRUE(page.onApply());
    EXPECT_DOUBLE_EQ(page.m_dPrice, 12350);
    page.setDlgItemText(CSetLWarning::kPriceEditId, "价");
    page.onApply();
    EXPECT_DOUBLE_EQ(page.m_dPrice, 0);
    page.destroy();
}
