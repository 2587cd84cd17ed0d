// The connecting splash offscreen: its first-start files, the status text in white at the
// bottom, the close area that ends the copies before the first hide and only hides after it,
// a splash without its picture or without "Pos_HTML", and keys that never end it.
#include "dialogs/accounts/DlgLogin.h"
#include "dialogs/accounts/PromptSkinFiles.h"

#include "app/AppTestSupport.h"
#include "app/UpdateCheck.h"
#include "common/FolderBuilder.h"
#include "controls/LoginPos.h"
#include "dialogs/accounts/AccountSkinFiles.h"
#include "platform/base/Profile.h"
#include "platform/system/ExitProcess.h"
#include "platform/system/Process.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace dlglogintest_local {

class DlgLoginTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        apptest::ProgramDirTest::SetUp();
        plat::test::resetInjectedState();
        plat::setExitProcessHookForTests([this](int code) { exits.push_back(code); });
        SetProgramCopiesFinderForTests([] { return std::vector<plat::ProcessId>{plat::ProcessId(plat::currentProcessId())}; });
    }
    void TearDown() override
    {
        SetProgramCopiesFinderForTests(nullptr);
        plat::setExitProcessHookForTests(nullptr);
        apptest::ProgramDirTest::TearDown();
    }
    void Click(CDlgLogin& login, plat::Point p)
    {
        plat::test::injectMouse(login, plat::WM_LBUTTONDOWN, p, plat::MK_LBUTTON);
        plat::test::injectMouse(login, plat::WM_LBUTTONUP, p);
        plat::App::processEvents(0);
    }
    std::vector<int> exits;
};

bool IsWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }

}  // namespace dlglogintest_local
using namespace dlglogintest_local;

TEST_F(DlgLoginTest, FirstStartWritesThePicturesAndOnlyTheMissingPositions)
{
    plat::profile::writeString(kLoginPosSection, "CLOSE", "1,2,3,4", GetLoginPosPath());
    plat::profile::writeString("MiniSetting", "MAX", "", GetLoginPosPath());
    // The splash pictures, the prompts' and the six of the login, registration and reset windows.
    EXPECT_EQ(EnsureAccountSkinFiles(), 2 + kPromptSkinFileCount + 6 + int(kLoginPosDefaultCount) - 2);
    EXPECT_TRUE(std::filesystem::exists(Path("Setting/SplashScreen.bmp")));
    EXPECT_TRUE(std::filesystem::exists(Path("Setting/SplashScreen_down.bmp")));
    EXPECT_EQ(plat::profile::readString(kLoginPosSection, "CLOSE", "", GetLoginPosPath()), "1,2,3,4");
    EXPECT_EQ(plat::profile::readString("MiniSetting", "MAX", "x", GetLoginPosPath()), "");
    EXPECT_EQ(plat::profile::readString("REGISTERSeting", "Phone", "", GetLoginPosPath()), "120,80,200,24");
    EXPECT_EQ(EnsureAccountSkinFiles(), 0);
}

TEST_F(DlgLoginTest, TheStatusTextIsWhiteInTheBottomRectangle)
{
    EnsureAccountSkinFiles();
    CDlgLogin login;
    ASSERT_TRUE(login.Create());
    EXPECT_EQ(login.GetShowCount(), 1);
    EXPECT_EQ(login.GetStatusText(), "正在连接服务器...");
    EXPECT_EQ(login.clientRect().width(), kSplashWidth);
    EXPECT_EQ(login.clientRect().height(), kSplashHeight);
    EXPECT_EQ(login.TextRect(), (plat::Rect{kSplashWidth / 2 - 50, kSplashHeight - 60, kSplashWidth, kSplashHeight}));
    login.ShowWindowEx(plat::SW_SHOW);
    login.SetStatusText("服务器连接失败");
    const QImage shot = plat::test::renderWindow(login);
    int whiteInside = 0, whiteAbove = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (IsWhite(shot.pixel(x, y)))
                ++(login.TextRect().contains({x, y}) ? whiteInside : whiteAbove);
    EXPECT_GT(whiteInside, 20);
    EXPECT_EQ(whiteAbove, 0);
}

TEST_F(DlgLoginTest, TheCloseAreaEndsTheCopiesBeforeTheFirstHideAndOnlyHidesAfter)
{
    EnsureAccountSkinFiles();
    CDlgLogin login;
    ASSERT_TRUE(login.Create());
    login.ShowWindowEx(plat::SW_SHOW);
    ASSERT_EQ(login.Items().size(), 2u);
    const plat::Point close{460, 20};
    plat::test::injectMouse(login, plat::WM_MOUSEMOVE, close);
    EXPECT_TRUE(login.IsCloseHovered());
    Click(login, close);
    EXPECT_EQ(exits, (std::vector<int>{0}));

    // Hidden once (0xBCD) and shown again (0xBCA): the close area only hides it.
    login.HideSplash();
    EXPECT_EQ(login.GetShowCount(), 2);
    login.ShowWindowEx(plat::SW_SHOW);
    Click(login, close);
    EXPECT_EQ(exits.size(), 1u);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.GetShowCount(), 3);

    // Enter, Escape and Alt+F4 do nothing.
    login.ShowWindowEx(plat::SW_SHOW);
    plat::test::injectKeyStroke(login, plat::VK_ESCAPE);
    plat::test::injectKeyStroke(login, plat::VK_RETURN);
    plat::test::injectKeyStroke(login, plat::VK_F4, plat::test::kAltKey);
    plat::App::processEvents(0);
    EXPECT_TRUE(login.exists());
    EXPECT_TRUE(login.isVisible());
}

TEST_F(DlgLoginTest, WithoutPosHtmlTheCloseAreaIsInertAndWithoutThePictureStartUpGoesOn)
{
    EnsureAccountSkinFiles();
    plat::profile::writeString(kLoginPosSection, "Pos_HTML", "", GetLoginPosPath());
    CDlgLogin login;
    ASSERT_TRUE(login.Create());
    login.ShowWindowEx(plat::SW_SHOW);
    EXPECT_EQ(login.Items().size(), 1u);
    Click(login, {460, 20});
    EXPECT_TRUE(exits.empty());
    EXPECT_TRUE(login.isVisible());
    login.destroy();

    std::filesystem::remove(Path("Setting/SplashScreen.bmp"));
    ASSERT_TRUE(login.Create());
    EXPECT_GE(login.GetShowCount(), 1);
    EXPECT_TRUE(login.Items().empty());
    Click(login, {460, 20});
    EXPECT_TRUE(exits.empty());
}
