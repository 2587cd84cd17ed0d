// The dialog base: its own modal loop (pseudo-modal, stopped, quit, idle updates), self-owned
// modeless dialogs, help keys from HelpID.cfg, and the shaded push buttons of the manager.
#include "ControlsTestApp.h"
#include "controls/ControlBinding.h"
#include "controls/KtDataTip.h"
#include "controls/KtPropertySheetBase.h"
#include "controls/OstBaseDialog.h"
#include "platform/base/Path.h"
#include "platform/controls/Button.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ostbasedialogtest_local {

constexpr std::uint32_t kDialogId = 2001;

plat::DialogTemplate Template()
{
    plat::DialogTemplate t;
    t.id = kDialogId;
    t.caption = "设置";
    t.rect = {0, 0, 200, 100};
    t.style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
    t.add(plat::DlgItemKind::Button, plat::IDOK, "确定", {10, 70, 50, 14}, plat::BS_DEFPUSHBUTTON | plat::WS_TABSTOP);
    t.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", {70, 70, 50, 14}, plat::BS_PUSHBUTTON | plat::WS_TABSTOP);
    t.add(plat::DlgItemKind::Button, 1001, "自动", {10, 10, 60, 12}, plat::BS_AUTOCHECKBOX);
    t.add(plat::DlgItemKind::Button, 1002, "组", {10, 30, 60, 30}, plat::BS_GROUPBOX);
    t.add(plat::DlgItemKind::Button, 1003, "绑定", {130, 70, 50, 14}, plat::BS_PUSHBUTTON);
    return t;
}

using BaseDialogTest = ctltest::ProgramDirTest;

class LoopDialog : public COstBaseDialog {
public:
    LoopDialog() : COstBaseDialog(Template()) { DDX_OstControl(*this, 1003, bound); }
    plat::Button bound;
    std::function<void(long)> onKick;
    int cancels = 0;

protected:
    void OnBeforeCancel() override { ++cancels; }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == WM_KICKIDLE && onKick)
            onKick(long(l));
        return 0;
    }
};

TEST_F(BaseDialogTest, PseudoModalLoopRunsFromThePostedMessageAndEndsWithOk)
{
    LoopDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindowEx(plat::SW_SHOW);
    int idleUpdates = 0;
    const plat::IdleUpdateToken token = plat::addIdleCommandUpdate([&] { ++idleUpdates; });
    bool sawLoop = false;
    dialog.onKick = [&](long) {
        sawLoop = (dialog.m_nFlags & WF_CONTINUEMODAL) != 0;
        dialog.ShowDialog(kShowDialogOk);
    };
    EXPECT_EQ(dialog.ShowDialog(plat::SW_SHOW), 0);  // at once
    EXPECT_EQ(dialog.m_nModalResult, -1);
    plat::App::processEvents(20);
    plat::removeIdleCommandUpdate(token);
    EXPECT_TRUE(sawLoop);
    EXPECT_EQ(dialog.m_nModalResult, plat::IDOK);
    EXPECT_GE(idleUpdates, 1);
    EXPECT_TRUE(dialog.exists());  // the owner destroys it
}

TEST_F(BaseDialogTest, StopModalStateEndsTheLoopWithItsCurrentResult)
{
    LoopDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.onKick = [&](long) {
        dialog.m_nModalResult = 42;
        dialog.StopModalState();
    };
    EXPECT_EQ(dialog.RunModalLoop(MLF_NOIDLEMSG), 42);
    EXPECT_EQ(dialog.m_nFlags, 0u);
}

TEST_F(BaseDialogTest, AQuitInsideTheLoopGivesMinusOneAndStaysForTheOuterLoop)
{
    LoopDialog dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.onKick = [&](long) { plat::App::instance()->quit(0); };
    EXPECT_EQ(dialog.RunModalLoop(MLF_NOIDLEMSG), -1);
    EXPECT_TRUE(plat::App::instance()->quitRequested());
    plat::App::instance()->resetQuit();
}

TEST_F(BaseDialogTest, ModalDialogShowsWhenIdleAndOkEndsIt)
{
    LoopDialog dialog;
    bool visible = false;
    dialog.onKick = [&](long) {
        visible = dialog.isVisible();
        dialog.pressButton(plat::IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), plat::IDOK);
    EXPECT_TRUE(visible);
}

TEST_F(BaseDialogTest, SelfOwnedModelessDialogFreesItselfAndClearsTheSlot)
{
    COstBaseDialog* slot = nullptr;
    for (int round = 0; round < 2; ++round) {
        auto made = std::make_unique<LoopDialog>();
        ASSERT_TRUE(made->Create());
        made->SetOwnerSlot(&slot);
        slot = made.release();
        LoopDialog* dialog = static_cast<LoopDialog*>(slot);
        int* cancels = &dialog->cancels;
        (void)cancels;
        dialog->pressButton(plat::IDCANCEL);
        EXPECT_EQ(slot, nullptr) << "round " << round;
    }
}

// A modeless dialog shown by ShowDialog takes the keys at a control: the one its owner focused
// while it was hidden (a wizard's first spin edit), else its first tab stop, never the bare
// dialog, which would swallow what the user types.
TEST_F(BaseDialogTest, ShowDialogLeavesTheKeyboardWithAControl)
{
    struct Case {
        const char* what;
        int focusedWhileHidden;  // 0: none
        int expected;
    };
    const Case cases[] = {
        {"nothing focused before the show", 0, plat::IDOK},
        {"a later control focused before the show", plat::IDCANCEL, plat::IDCANCEL},
    };
    for (const Case& c : cases) {
        LoopDialog dialog;
        ASSERT_TRUE(dialog.Create()) << c.what;
        if (c.focusedWhileHidden) dialog.item(c.focusedWhileHidden)->setFocus();
        // The pseudo-modal loop the show posts ends at its first idle turn.
        dialog.onKick = [&](long) { dialog.ShowDialog(kShowDialogOk); };
        dialog.ShowDialog(plat::SW_SHOW);
        EXPECT_EQ(plat::Window::focus(), dialog.item(c.expected)->id()) << c.what;
        plat::App::processEvents(20);
    }
}

TEST_F(BaseDialogTest, ControlManagerShadesOnlyPlainPushButtons)
{
    LoopDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const COstCtrlManager& manager = dialog.ControlManager();
    EXPECT_EQ(manager.Count(), 2);
    for (int id : {plat::IDOK, plat::IDCANCEL}) {
        CxShadeButton* shade = manager.Find(dialog.item(id)->id());
        ASSERT_NE(shade, nullptr) << id;
        EXPECT_EQ(shade->ShadeKind(), 6);
        EXPECT_EQ(shade->Granularity(), 8);
        EXPECT_EQ(shade->Highlight(), 10);
        EXPECT_EQ(shade->Colouring(), 0);
        EXPECT_EQ(shade->ShadeColour(), 0u);
        EXPECT_EQ(dialog.itemAs<plat::Button>(id)->painter(), shade);
    }
    for (int id : {1001, 1002, 1003})
        EXPECT_EQ(dialog.itemAs<plat::Button>(id)->painter(), nullptr) << id;
    plat::Button* ok = dialog.itemAs<plat::Button>(plat::IDOK);
    dialog.destroy();
    EXPECT_EQ(manager.Count(), 0);
    (void)ok;
}

// A dialog that makes two push buttons of its own in OnInitDialog, deletes them when it is
// initialised again, and deletes them on close, before the base class runs its own close.
class OwnButtonsDialog : public COstBaseDialog {
public:
    OwnButtonsDialog() : COstBaseDialog(Template()) {}
    void Reinitialise() { OnInitDialog(); }
    std::function<void(long)> onKick;
    int countAfterDelete = -1;

protected:
    bool OnInitDialog() override
    {
        for (int i = 0; i < 2; ++i) {
            buttons[i] = std::make_unique<plat::Button>();
            buttons[i]->create("自有", plat::BS_PUSHBUTTON | plat::WS_VISIBLE, {130 + 30 * i, 10, 28, 14}, *this,
                               1100 + std::uint32_t(i));
        }
        return true;
    }
    void OnCancel() override
    {
        buttons[0].reset();
        buttons[1].reset();
        countAfterDelete = ControlManager().Count();
        COstBaseDialog::OnCancel();
    }
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override
    {
        if (msg == WM_KICKIDLE && onKick)
            onKick(long(l));
        return 0;
    }

private:
    std::unique_ptr<plat::Button> buttons[2];
};

TEST_F(BaseDialogTest, ButtonsTheDialogDeletesLeaveTheControlManagerAtOnce)
{
    for (const bool reinitialise : {false, true}) {
        SCOPED_TRACE(reinitialise ? "deleted in OnInitDialog and on close" : "deleted on close");
        int attached = -1;
        int afterInit = -1;
        {
            OwnButtonsDialog dialog;
            dialog.onKick = [&](long) {
                if (attached >= 0)
                    return;
                attached = dialog.ControlManager().Count();
                if (reinitialise) {
                    // The new buttons are not shaded; the template's three stay.
                    dialog.Reinitialise();
                    afterInit = dialog.ControlManager().Count();
                    dialog.updateWindow();
                }
                dialog.pressButton(plat::IDCANCEL);
            };
            EXPECT_EQ(dialog.DoModal(), plat::IDCANCEL);
            EXPECT_EQ(attached, 5);  // the template's three push buttons and the dialog's own two
            if (reinitialise) {
                EXPECT_EQ(afterInit, 3);
            }
            EXPECT_EQ(dialog.countAfterDelete, 3);
        }
        plat::App::processEvents(5);
    }
}

TEST_F(BaseDialogTest, EveryDialogCarriesTheProgramIconBigAndSmall)
{
    // An earlier test of the same run may have registered the program's icon already.
    if (!plat::resources::contains(plat::ResourceKind::Icon, kIdiProgramIcon))
        plat::resources::addIcon(kIdiProgramIcon, [] { return plat::Image(plat::Bitmap(16, 16)); });
    const std::optional<plat::Icon> program = plat::resources::icon(kIdiProgramIcon);
    ASSERT_TRUE(program.has_value());
    LoopDialog dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_NE(dialog.icon(true), nullptr);
    ASSERT_NE(dialog.icon(false), nullptr);
    EXPECT_EQ(dialog.icon(true)->size(), program->size());
    dialog.destroy();
}

TEST_F(BaseDialogTest, HelpPressAppendsTheUnknownKeyAndShowsWhatIsThis)
{
    LoopDialog dialog;
    ASSERT_TRUE(dialog.Create());
    const std::filesystem::path cfg = dir / "Setting" / "HelpID.cfg";
    // A missing file stays missing.
    dialog.OnNcLButtonDown(plat::HTHELP, {5, 6});
    EXPECT_FALSE(std::filesystem::exists(cfg));
    ASSERT_NE(FindDataTip(), nullptr);
    EXPECT_EQ(FindDataTip()->Text(), "这是什么?");
    { std::ofstream(cfg) << "[other-1]\n说明\n"; }
    dialog.OnNcLButtonDown(plat::HTHELP, {5, 6});
    const std::string key = "[" + ProgramFileName() + "-" + std::to_string(kDialogId) + "]";
    EXPECT_NE(ctltest::ReadAll(cfg).find(key), std::string::npos);
    EXPECT_EQ(FindDataTip()->Text(), "这是什么?");
    EXPECT_EQ(FindDataTip()->Flags() & kDataTipPinned, kDataTipPinned);
    // The zone test for presses on the caption.
    const plat::Rect r{100, 100, 400, 300};
    EXPECT_TRUE(InHelpZone(r, {400 - 74, 100}));
    EXPECT_TRUE(InHelpZone(r, {400 - 59, 299}));
    EXPECT_FALSE(InHelpZone(r, {400 - 58, 150}));
    EXPECT_FALSE(InHelpZone(r, {400 - 75, 150}));
}

TEST_F(BaseDialogTest, SheetHelpKeyNamesTheSheetAndItsActivePage)
{
    CKtPropertySheetBase sheet("系统设置");
    plat::DialogTemplate tpl;
    tpl.caption = "通讯";
    tpl.rect = {0, 0, 100, 60};
    tpl.style = plat::WS_CHILD;
    plat::PropertyPage page(tpl);
    sheet.AddPage(page, plat::Image(), 0);
    ASSERT_TRUE(sheet.createModeless());
    EXPECT_NE(sheet.exStyle() & plat::WS_EX_CONTEXTHELP, 0u);
    EXPECT_EQ(sheet.HelpKey(), "[系统设置-通讯]");
    EXPECT_GE(sheet.ControlManager().Count(), 3);
    sheet.destroy();
    EXPECT_EQ(sheet.ControlManager().Count(), 0);
    CKtPropertySheetBase untitled("");
    EXPECT_EQ(untitled.HelpKey(), "");
}

}  // namespace ostbasedialogtest_local
using namespace ostbasedialogtest_local;
