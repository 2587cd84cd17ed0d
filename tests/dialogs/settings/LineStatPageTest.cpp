// The line-state page: used slots are checked, unchecking empties a slot, and the values come
// back as typed (text that is no number leaves its slot unused).
#include "dialogs/settings/LineStatPage.h"

#include "platform/controls/ControlConstants.h"
#include "tests/controls/ControlsTestApp.h"

#include <gtest/gtest.h>

TEST(LineStatPageTest, UsedSlotsAreCheckedAndAnUncheckedSlotComesBackEmpty)
{
    ctltest::EnsureApp();
    CLineStatPage page;
    page.m_values = {0.382, 0, 0.618};
    ASSERT_TRUE(page.createModeless(nullptr));
    EXPECT_EQ(page.getDlgItemText(CLineStatPage::kFirstValueEditId), "0.382000");
    EXPECT_EQ(page.getDlgItemText(CLineStatPage::kFirstValueEditId + 2), "0.618000");
    for (int slot = 0; slot < CLineStatPage::kValueCount; ++slot) {
        const bool used = slot == 0 || slot == 2;
        EXPECT_EQ(page.isDlgButtonChecked(CLineStatPage::kFirstCheckId + slot) != 0, used) << slot;
        EXPECT_EQ(page.childById(std::uint32_t(CLineStatPage::kFirstValueEditId + slot))->isEnabled(), used) << slot;
    }
    // Slot 1 unchecked, slot 4 checked with a word in it.
    page.checkDlgButton(CLineStatPage::kFirstCheckId, plat::BST_UNCHECKED);
    page.OnCheck(0);
    EXPECT_EQ(page.getDlgItemText(CLineStatPage::kFirstValueEditId), "");
    EXPECT_FALSE(page.childById(std::uint32_t(CLineStatPage::kFirstValueEditId))->isEnabled());
    page.checkDlgButton(CLineStatPage::kFirstCheckId + 3, plat::BST_CHECKED);
    page.OnCheck(3);
    EXPECT_TRUE(page.childById(std::uint32_t(CLineStatPage::kFirstValueEditId + 3))->isEnabled());
    page.setDlgItemText(CLineStatPage::kFirstValueEditId + 3, "abc");
    ASSERT_TRUE(page.onApply());
    const std::array<double, CLineStatPage::kValueCount> expected = {0, 0, 0.618};
    EXPECT_EQ(page.m_values, expected);
    page.destroy();
}
