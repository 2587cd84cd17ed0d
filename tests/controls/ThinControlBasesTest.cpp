// The thin bases: menu ids of -1, tray notifications, the rich-edit state and shaded page buttons.
#include "ControlsTestApp.h"
#include "controls/ControlBinding.h"
#include "controls/OstFileDialogBase.h"
#include "controls/OstMenu.h"
#include "controls/OstPropertyPage.h"
#include "controls/OstSystemTray.h"
#include "platform/controls/Button.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace thincontrolbasestest_local {

class ThinBasesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ctltest::EnsureApp(); }
};

TEST_F(ThinBasesTest, MenuIdMinusOneIsZero)
{
    COstMenu menu;
    ASSERT_TRUE(menu.AppendMenu(plat::MF_STRING, 100, "买入"));
    ASSERT_TRUE(menu.AppendMenu(plat::MF_SEPARATOR, -1));
    ASSERT_TRUE(menu.InsertMenu(0, plat::MF_BYPOSITION | plat::MF_STRING, -1, "标题"));
    EXPECT_EQ(menu.getMenuItemId(0), 0);
    EXPECT_EQ(menu.getMenuItemId(2), 0);
    ASSERT_TRUE(menu.ModifyMenu(100, "卖出"));
    EXPECT_EQ(menu.GetMenuString(100, plat::MF_BYCOMMAND), "卖出");
    EXPECT_EQ(menu.GetMenuString(999, plat::MF_BYCOMMAND), "");
}

TEST_F(ThinBasesTest, TrayRestoresTheMainWindowOnlyForItsOwnIcon)
{
    plat::Window main;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 100, 100};
    ASSERT_TRUE(main.create(p));
    COstSystemTray tray;
    tray.m_iconId = 7;
    tray.m_callbackMessage = plat::WM_USER + 5;
    tray.m_mainWindow = main.id();
    EXPECT_FALSE(tray.SetIcon());
    EXPECT_EQ(tray.WindowProc(plat::WM_USER + 5, 8, plat::WM_LBUTTONDOWN), 0);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(tray.WindowProc(plat::WM_USER + 5, 7, plat::WM_RBUTTONUP), 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(LoadRichEditLibrary());
}

TEST_F(ThinBasesTest, FileDialogBaseKeepsItsKind)
{
    COstFileDialogBase open(true, "txt");
    COstFileDialogBase save(false, "blk", "自选板块.blk");
    EXPECT_TRUE(open.isOpen());
    EXPECT_FALSE(save.isOpen());
}

TEST_F(ThinBasesTest, PageShadesItsPushButtonsButNotBoundOnes)
{
    plat::DialogTemplate tpl;
    tpl.caption = "页";
    tpl.rect = {0, 0, 150, 80};
    tpl.style = plat::WS_CHILD;
    tpl.add(plat::DlgItemKind::Button, 1100, "浏览", {5, 5, 50, 14}, plat::BS_PUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, 1101, "自有", {60, 5, 50, 14}, plat::BS_PUSHBUTTON);
    CKtPropertyPageBase page(tpl);
    plat::Button own;
    DDX_OstControl(page, 1101, own);
    plat::Window host;
    plat::CreateParams p;
    p.style = plat::WS_POPUP;
    p.rect = {0, 0, 300, 200};
    ASSERT_TRUE(host.create(p));
    ASSERT_TRUE(page.createAsChild(host, {0, 0, 250, 150}));
    EXPECT_EQ(page.ControlManager().Count(), 1);
    EXPECT_NE(page.itemAs<plat::Button>(1100)->painter(), nullptr);
    EXPECT_EQ(own.painter(), nullptr);
    page.destroy();
    EXPECT_EQ(page.ControlManager().Count(), 0);
}

}  // namespace thincontrolbasestest_local
using namespace thincontrolbasestest_local;
