// The hot-key help lists ShortCut.ini's lines up to the first gap; the chooser openers.
#include "dialogs/settings/Shortcut.h"

#include "app/AppTestSupport.h"
#include "dialogs/settings/DlgTableSetting.h"
#include "dialogs/settings/SystemSetProSheet.h"
#include "host/DialogOpeners.h"
#include "platform/ui/ModalHook.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ShortcutTest_local {

class ShortcutTest : public apptest::ProgramDirTest {
protected:
    void TearDown() override
    {
        plat::setModalHook(nullptr);
        ProgramDirTest::TearDown();
    }
};

TEST_F(ShortcutTest, LinesStopAtTheFirstMissingKey)
{
    std::ofstream(dir / "Setting/ShortCut.ini", std::ios::binary)
        << "[快捷键]\nFile1=F1 成交明细\nFile2=F5 日线/分时切换\nFile4=F10 个股资料\n";
    std::vector<std::string> lines;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        if (auto* dlg = dynamic_cast<CShortcut*>(plat::Window::fromId(r.window)))
            for (int i = 0; i < dlg->GetList().getCount(); ++i) lines.push_back(dlg->GetList().getText(i));
        return int(plat::IDCANCEL);
    });
    CShortcut dialog;
    dialog.DoModal();
    EXPECT_EQ(lines, (std::vector<std::string>{"F1 成交明细", "F5 日线/分时切换"}));
}

TEST_F(ShortcutTest, OpenersCarryTheChooserMode)
{
    RegisterSystemSettingsOpeners();
    std::vector<std::pair<std::string, std::uint32_t>> shown;
    plat::setModalHook([&](const plat::ModalRequest& r) {
        shown.emplace_back(r.className, r.templateId);
        return int(plat::IDCANCEL);
    });
    OpenDialog("CDlgTableSetting 30842", nullptr, true);
    OpenDialog("CDlgTableSetting 10138", nullptr, true);
    OpenDialog("CShortcut", nullptr, true);
    OpenDialog("CDlgIndexUserDef", nullptr, true);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::uint32_t>>{{"CDlgTableSetting", 30842},
                                                                         {"CDlgTableSetting", 10138},
                                                                         {"CShortcut", 1245},
                                                                         {"CDlgIndexUserDef", 10166}}));
    { CDlgTableSetting reset; }
}

} // namespace ShortcutTest_local
