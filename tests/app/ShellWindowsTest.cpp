// The shell's windows meet through their slots once they are connected at start-up.
#include "app/ShellWindows.h"

#include "AppTestSupport.h"
#include "app/title/TitleServices.h"
#include "dialogs/DlgPrompt.h"

namespace shell_windows_local {

using ShellWindowsTest = apptest::ProgramDirTest;

TEST_F(ShellWindowsTest, TitleNoticesShowTheirFileInThePromptWindow)
{
    plat::Window main;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 200, 100};
    ASSERT_TRUE(main.create(p));
    EXPECT_EQ(MakeNoticePopup(main, Path("notice.txt")), nullptr) << "no maker before the start";

    ConnectShellWindows();
    apptest::WriteFile(dir / "notice.txt", "今日公告");
    std::unique_ptr<plat::Window> popup = MakeNoticePopup(main, Path("notice.txt"));
    auto* prompt = dynamic_cast<CDlgPrompt*>(popup.get());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetText(), "今日公告");
    EXPECT_EQ(MakeNoticePopup(main, Path("missing.txt")), nullptr);
    popup.reset();

    SetNoticePopupFactory(nullptr);
    SetInfoTreeBarHandlers(nullptr, nullptr);
    main.destroy();
}

} // namespace shell_windows_local
