// The main frame's menu bar as start-up leaves it: the application's and the document
// manager's commands are enabled when their pop-up opens and on idle, and a chosen item
// reaches its handler.
#include "app/HaldenApp.h"

#include "app/AppTestSupport.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "common/settings/PublicData.h"
#include "controls/resources/AboutResources.h"
#include "frame/KtChildFrame.h"
#include "host/CommandIds.h"
#include "platform/controls/CmdTarget.h"
#include "platform/frame/FrameWindow.h"
#include "platform/frame/ToolBar.h"
#include "platform/system/ExitProcess.h"
#include "platform/ui/App.h"
#include "platform/ui/ModalHook.h"
#include "view/pagefile/KtDocManager.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mainmenubartest_local {

class MainMenuBarTest : public apptest::ProgramDirTest {
protected:
    void SetUp() override
    {
        ProgramDirTest::SetUp();
        plat::setExitProcessHookForTests([this](int code) { exits.push_back(code); });
        plat::setModalHook([this](const plat::ModalRequest& r) {
            dialogs.push_back(r.templateId);
            return plat::IDCANCEL;
        });
        CHaldenApp::RegisterClasses();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME, kMainFrameStyle));
        app.SetMainWnd(&frame);
        plat::FrameWindow::setAppTarget(&app);
        ASSERT_EQ(app.CreateDocTemplates(), 20);
        app.GetDocManager()->setMainFrame(&frame);
        g_bAskOnClose = false;
    }
    void TearDown() override
    {
        plat::FrameWindow::setAppTarget(nullptr);
        if (app.GetDocManager()) app.GetDocManager()->closeAllDocuments();
        if (frame.exists()) frame.destroy();
        plat::setModalHook(nullptr);
        plat::setExitProcessHookForTests(nullptr);
        g_bClosing = false;
        g_bAskOnClose = true;
        ProgramDirTest::TearDown();
    }
    QMenuBar* Bar() const
    {
        auto* main = qobject_cast<QMainWindow*>(frame.widget());
        return main ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    }
    // Opens the bar's pop-up of that title as a click does (its items are updated first); the
    // title is named without its Alt letter ("系统" for "系统(&S)").
    QMenu* Open(const std::string& title)
    {
        QMenuBar* bar = Bar();
        if (!bar) return nullptr;
        for (QAction* a : bar->actions()) {
            const std::string text = a->text().toStdString();
            const bool named = text == title || (text.size() == title.size() + 4 && text.starts_with(title + "(&") &&
                                                 text.back() == ')');
            if (!a->menu() || !named) continue;
            emit a->menu()->aboutToShow();
            return a->menu();
        }
        return nullptr;
    }
    // The pop-up's items by their text without the mnemonic mark.
    static std::map<std::string, QAction*> Items(QMenu* menu)
    {
        std::map<std::string, QAction*> items;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            std::string text = a->text().toStdString();
            std::erase(text, '&');
            items[text] = a;
        }
        return items;
    }
    // Chooses the item as a click does; the command arrives through the frame's queue.
    static void Choose(QAction* item)
    {
        item->trigger();
        for (int i = 0; i < 5; ++i) plat::App::processEvents(0);
    }

    CMainFrame frame;
    CHaldenApp app{{}};
    std::vector<int> exits;
    std::vector<std::uint32_t> dialogs;
};

} // namespace mainmenubartest_local
using namespace mainmenubartest_local;

TEST_F(MainMenuBarTest, TheApplicationsCommandsAreEnabledWhenTheirPopupOpens)
{
    ASSERT_NE(Bar(), nullptr);
    struct Case {
        const char* popup;
        const char* item;
    };
    const Case cases[] = {
        {"系统", "新建(N)"}, {"系统", "打开(O)..."}, {"系统", "行情报价"},
        {"系统", "打印设置..."}, {"系统", "退出(X)"}, {"帮助", "关于..."},
    };
    for (int pass = 0; pass < 2; ++pass) {  // and again after a first opening
        for (const Case& c : cases) {
            QMenu* popup = Open(c.popup);
            ASSERT_NE(popup, nullptr) << c.popup;
            const auto items = Items(popup);
            ASSERT_TRUE(items.count(c.item)) << c.item;
            EXPECT_TRUE(items.at(c.item)->isEnabled()) << c.item << " pass " << pass;
        }
    }
    // The same commands on the tool bar the idle pass updates.
    plat::runIdleCommandUpdates();
    plat::ToolBar* bar = frame.GetHiddenToolBar();
    ASSERT_NE(bar, nullptr);
    for (std::uint32_t command : HiddenToolBarCommands()) EXPECT_TRUE(bar->isButtonEnabled(command)) << command;
}

TEST_F(MainMenuBarTest, ACommandWithoutAHandlerStaysDisabled)
{
    // The route still disables what nobody handles.
    plat::CmdUi ui(0xEFFF);
    EXPECT_TRUE(frame.routeUpdate(ui));
    EXPECT_FALSE(ui.enabled());
    plat::CmdUi handled(kCmdAppAbout);
    EXPECT_TRUE(frame.routeUpdate(handled));
    EXPECT_TRUE(handled.enabled());
}

TEST_F(MainMenuBarTest, AnOpenPageFrameLeavesTheApplicationsCommandsToTheApplication)
{
    auto* child = dynamic_cast<CKtChildFrame*>(frame.createChildFrame("CKtChildFrame", "page", {0, 0, 700, 500}));
    ASSERT_NE(child, nullptr);
    frame.mdiActivate(child);
    // The page frame takes its own commands, and the application's go past it.
    EXPECT_TRUE(child->handlesCommand(kCmdLoginAgain));
    EXPECT_FALSE(child->handlesCommand(kCmdAppAbout));
    const auto items = Items(Open("系统"));
    EXPECT_TRUE(items.at("退出(X)")->isEnabled());
    Choose(Items(Open("帮助")).at("关于..."));
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{IDD_ABOUT_TEXT});
    child->destroy();
}

TEST_F(MainMenuBarTest, ThePageFramesMenusAreOnTheBarAndTheActiveFrameEnablesThem)
{
    QMenuBar* bar = Bar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    for (QAction* a : bar->actions())
        if (a->menu()) titles.push_back(a->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"系统(&S)", "报价(&Q)", "画面(&V)", "排名(&R)", "工具(&T)", "交易(&D)",
                                                   "资讯(&I)", "窗口(&W)", "帮助(&H)"}));
    // The frames' 系统 items sit before the application's exit.
    const auto system = Items(Open("系统"));
    EXPECT_TRUE(system.count("连接主站(C)...") && system.count("系统设置(S)...") && system.count("退出(X)"));
    const auto enabledCount = [&](const std::string& title) {
        int n = 0;
        for (const auto& [text, action] : Items(Open(title)))
            if (!action->menu() && action->isEnabled()) ++n;
        return n;
    };
    // Without a page frame nobody handles the frames' commands.
    EXPECT_EQ(enabledCount("画面"), 0);
    EXPECT_EQ(enabledCount("资讯"), 0);
    auto* child = dynamic_cast<CKtChildFrame*>(frame.createChildFrame("CKtChildFrame", "page", {0, 0, 700, 500}));
    ASSERT_NE(child, nullptr);
    frame.mdiActivate(child);
    EXPECT_GT(enabledCount("画面"), 0);
    EXPECT_GT(enabledCount("工具"), 0);
    EXPECT_GT(enabledCount("资讯"), 0);
    // The pop-ups' run-time lists leave the items after them alone.
    const auto after = Items(Open("系统"));
    ASSERT_TRUE(after.count("每日提示(T)...") && after.count("退出(X)"));
    EXPECT_TRUE(after.at("退出(X)")->isEnabled());
    EXPECT_TRUE(Items(Open("画面")).count("定义画面..."));
    child->destroy();
}

TEST_F(MainMenuBarTest, AboutOpensTheAboutBox)
{
    QMenu* help = Open("帮助");
    ASSERT_NE(help, nullptr);
    Choose(Items(help).at("关于..."));
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{IDD_ABOUT_TEXT});
    // With the picture beside the program, the picture form.
    apptest::WriteFile(dir / "Setting/about.bmp", "BM");
    dialogs.clear();
    Choose(Items(Open("帮助")).at("关于..."));
    EXPECT_EQ(dialogs, std::vector<std::uint32_t>{IDD_ABOUT_PICTURE});
}

TEST_F(MainMenuBarTest, ExitEndsTheProgramThroughTheApplicationsExitPath)
{
    // Even with closing set to hide the window in the notification area, as it is by default.
    CPublicData* data = GetPublicData();
    if (!data->LookupSetting(kOptionHideOnClose)) data->LoadSettings();
    const std::string hide = data->LookupSetting(kOptionHideOnClose)->strValue;
    const std::string ask = data->LookupSetting(kOptionAskOnClose)->strValue;
    data->LookupSetting(kOptionHideOnClose)->strValue = "1";
    data->LookupSetting(kOptionAskOnClose)->strValue = "0";
    QMenu* system = Open("系统");
    ASSERT_NE(system, nullptr);
    Choose(Items(system).at("退出(X)"));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_TRUE(g_bClosing);
    // The process did not end (the hook): the frame's own close path took the window down.
    EXPECT_FALSE(frame.exists());
    data->LookupSetting(kOptionHideOnClose)->strValue = hide;
    data->LookupSetting(kOptionAskOnClose)->strValue = ask;
}
