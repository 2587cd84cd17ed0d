// The shell's windows meet through their slots once they are connected at start-up.
#include "app/ShellWindows.h"

#include "AppTestSupport.h"
#include "app/bars/TitlePanelMaker.h"
#include "app/title/MainFrmTopTitle.h"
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

namespace shell_windows_local {

// The hypertext status strips are title panels on their pages once the shell is connected;
// the title-button panels of the bars are not made.
TEST_F(ShellWindowsTest, TheHypertextStripsAreTitlePanelsOnTheirPages)
{
    plat::Window main;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = plat::Rect{0, 0, 400, 100};
    ASSERT_TRUE(main.create(p));
    TitlePanelSpec hypertext;
    hypertext.kind = kTitlePanelHypertext;
    hypertext.pageName = "status_top.htm";
    hypertext.displayKind = 2;
    hypertext.id = 30884;
    ConnectShellWindows();
    TitlePanel panel = MakeTitlePanel(main, hypertext);
    auto* title = dynamic_cast<CMainFrmTopTitle*>(panel.window.get());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->exists());
    EXPECT_EQ(title->GetKind(), kTitlePanelHypertext);
    EXPECT_EQ(panel.GetHtmlWindow(), title->GetHypertextView());
    EXPECT_EQ(MakeTitlePanel(main, TitlePanelSpecOf(11, 30883, 0x2830)).window, nullptr);
    panel = TitlePanel{};

    SetTitlePanelMaker({});
    SetHypertextWindowFactory(nullptr);
    SetNoticePopupFactory(nullptr);
    SetInfoTreeBarHandlers(nullptr, nullptr);
    main.destroy();
}

} // namespace shell_windows_local
