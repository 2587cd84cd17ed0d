#include "app/SplashWnd.h"

#include "app/AppTestSupport.h"
#include "platform/paint/Color.h"
#include "platform/paint/Image.h"
#include "platform/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>

namespace SplashWndTest_local {

class SplashWndTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::test::useSimulatedTimers(true);
    }
    void TearDown() override
    {
        CSplashWnd::HideSplashScreen();
        CSplashWnd::EnableSplashScreen(false);
        plat::test::useSimulatedTimers(false);
        ProgramDirTest::TearDown();
    }
    void WriteSplash(int w, int h)
    {
        plat::Bitmap bitmap(w, h);
        bitmap.fill(plat::rgb(0, 128, 255));
        ASSERT_TRUE(plat::Image(bitmap).save(Path("Setting/Splash.bmp")));
    }
};

} // namespace SplashWndTest_local
using namespace SplashWndTest_local;

TEST_F(SplashWndTest, DisabledAtStartAndWithoutAPictureNothingShows)
{
    WriteSplash(40, 30);
    EXPECT_FALSE(CSplashWnd::IsSplashScreenEnabled());
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(nullptr));
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);

    CSplashWnd::EnableSplashScreen(true);
    std::filesystem::remove(dir / "Setting/Splash.bmp");
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(nullptr));
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);
}

TEST_F(SplashWndTest, ShowsThePictureAndHidesAfterItsTimer)
{
    WriteSplash(40, 30);
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(nullptr));
    CSplashWnd* splash = CSplashWnd::GetInstance();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->clientRect().width(), 40);
    EXPECT_EQ(splash->clientRect().height(), 30);
    const QImage shot = plat::test::renderWindow(*splash);
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0, 128, 255));
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(nullptr));  // one at a time

    plat::test::advanceSimulatedTime(CSplashWnd::kHideTimerMs);
    EXPECT_EQ(CSplashWnd::GetInstance(), nullptr);
}
