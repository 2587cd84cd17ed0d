// Dialogs centred on the primary screen's full-screen client area.
#include "dialogs/blocks/DialogPlacement.h"

#include "controls/OstBaseDialog.h"
#include "platform/paint/Screen.h"
#include "tests/frame/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace placement_test {

class PlacementTest : public frametest::FrameTest {};

TEST_F(PlacementTest, ADialogIsCentredKeepingItsSizeAndALargeOneGoesNegative)
{
    const int cx = plat::getSystemMetrics(plat::SM_CXFULLSCREEN) / 2;
    const int cy = plat::getSystemMetrics(plat::SM_CYFULLSCREEN) / 2;
    for (const plat::DluRect& size : {plat::DluRect{0, 0, 120, 60}, plat::DluRect{0, 0, 3000, 2000}}) {
        plat::DialogTemplate tpl;
        tpl.id = 1;
        tpl.caption = "centre";
        tpl.rect = size;
        COstBaseDialog dialog(tpl, nullptr);
        ASSERT_TRUE(dialog.Create(nullptr));
        dialog.moveWindow(5, 7, dialog.windowRect().width(), dialog.windowRect().height());
        const plat::Rect before = dialog.windowRect();
        CenterDialogOnScreen(&dialog);
        const plat::Rect after = dialog.windowRect();
        EXPECT_EQ(after.width(), before.width());
        EXPECT_EQ(after.height(), before.height());
        EXPECT_EQ(after.left, cx - before.width() / 2);
        EXPECT_EQ(after.top, cy - before.height() / 2);
        if (size.cx > 1000) {
            EXPECT_LT(after.left, 0);
            EXPECT_LT(after.top, 0);
        }
        dialog.destroy();
    }
    CenterDialogOnScreen(nullptr);
    COstBaseDialog windowless;
    CenterDialogOnScreen(&windowless);
}

}  // namespace placement_test
