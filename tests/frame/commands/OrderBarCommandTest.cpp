// Command 27197 shows and hides the main frame's order-entry bar and keeps its state in the
// filter menu settings.
#include "app/AppTestSupport.h"
#include "app/mainframe/FilterMenuPath.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "common/settings/IniFile.h"
#include "frame/KtChildFrame.h"
#include "frame/bars/DialogBarRegistry.h"
#include "platform/frame/ControlBar.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

namespace OrderBarCommandTest_local {

class OrderBarCommandTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::setModalHook([](const plat::ModalRequest&) { return 1; });
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        frame.show(plat::SW_SHOWNORMAL);  // a bar is visible only in a shown frame
    }
    void TearDown() override
    {
        frame.destroy();
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
    std::string Shown() { return IniGetStringDef("选项", "是否显示交易框", "", GetFilterMenuCfgPath()); }
    CMainFrame frame;
    CKtChildFrame child;
};

TEST_F(OrderBarCommandTest, TwiceLeavesTheBarHiddenAndTheSettingZero)
{
    ASSERT_EQ(frame.FindBar(kBarTypeOrderEntry), nullptr);
    child.OnToolCommand(27197);
    plat::ControlBar* bar = frame.FindBar(kBarTypeOrderEntry);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(Shown(), "1");
    child.OnToolCommand(27197);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(Shown(), "0");
    child.OnToolCommand(27197);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(Shown(), "1");
}

} // namespace OrderBarCommandTest_local
