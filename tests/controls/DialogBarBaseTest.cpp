// The dialog bars' base: the frame's press and double-click handling on a dockable bar.
#include "tests/controls/ControlsTestApp.h"

#include "controls/DialogBarBase.h"
#include "platform/frame/MdiFrame.h"
#include "platform/ui/Input.h"

namespace dialogbarbase_test {

TEST(DialogBarBase, ADoubleClickTogglesDockingAndAPressDragsOnlyADockableBar)
{
    ctltest::EnsureApp();
    plat::MdiFrame frame;
    ASSERT_TRUE(frame.createMain("bars", plat::Rect{0, 0, 640, 480}));
    {
        CDialogBarBase bar;
        ASSERT_TRUE(bar.createBar(frame, 30883, 0x8208, 0x1001, plat::Size{200, 80}));
        EXPECT_EQ(bar.windowProc(plat::WM_NCPAINT, 1, 0), 0);

        bar.windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(4, 4));
        EXPECT_FALSE(bar.isDraggingBar());
        bar.windowProc(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(4, 4));
        EXPECT_EQ(bar.dockSide(), plat::DockSide::Bottom);

        bar.enableDocking(plat::CBRS_ALIGN_ANY);
        bar.windowProc(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(4, 4));
        EXPECT_TRUE(bar.isFloating());
        bar.windowProc(plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, plat::makeLParam(4, 4));
        EXPECT_EQ(bar.dockSide(), plat::DockSide::Bottom);

        bar.windowProc(plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(4, 4));
        EXPECT_TRUE(bar.isDraggingBar());
        bar.windowProc(plat::WM_LBUTTONUP, 0, plat::makeLParam(4, 4));
        EXPECT_FALSE(bar.isDraggingBar());
        EXPECT_EQ(bar.dockSide(), plat::DockSide::Bottom);  // released without moving
    }
    frame.destroy();
}

}  // namespace dialogbarbase_test
