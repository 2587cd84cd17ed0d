#include "dialogs/DlgBlockManager.h"

#include "common/blocks/BlockFiles.h"
#include "frame/commands/DialogOpeners.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ListBox.h"

#include <charconv>
#include <vector>

namespace {

constexpr plat::DluRect kBlockManagerRect{0, 0, 180, 200};
constexpr plat::DluRect kBlockManagerListRect{8, 8, 164, 160};
constexpr plat::DluRect kBlockManagerOkRect{36, 176, 50, 14};
constexpr plat::DluRect kBlockManagerCancelRect{94, 176, 50, 14};
// Every block file, the chosen-stocks block first.
constexpr int kEveryBlockKind = 0xF3;

plat::DialogTemplate BlockManagerTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgBlockManager::kDialogId;
    tpl.caption = "板块管理";
    tpl.rect = kBlockManagerRect;
    tpl.add(plat::DlgItemKind::ListBox, CDlgBlockManager::kBlockListId, "", kBlockManagerListRect, plat::LBS_NOTIFY);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kBlockManagerOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kBlockManagerCancelRect);
    return tpl;
}

} // namespace

CDlgBlockManager::CDlgBlockManager(int mode, plat::Window* parent)
    : plat::Dialog(BlockManagerTemplate(), parent), m_nMode(mode)
{
}

bool CDlgBlockManager::onInitDialog()
{
    plat::Dialog::onInitDialog();
    auto* list = dynamic_cast<plat::ListBox*>(item(kBlockListId));
    if (!list) return true;
    std::vector<std::string> names;
    EnumBlocks(kEveryBlockKind, &names);
    for (const std::string& name : names) list->addString(name);
    if (!names.empty()) list->setCurSel(0);
    return true;
}

void CDlgBlockManager::onOK()
{
    m_strChosen.clear();
    if (m_nMode & kModePick)
        if (auto* list = dynamic_cast<plat::ListBox*>(item(kBlockListId)); list && list->getCurSel() >= 0)
            m_strChosen = list->getText(list->getCurSel());
    plat::Dialog::onOK();
}

void RegisterBlockManagerOpener()
{
    RegisterDialogOpener("CDlgBlockManager", [](DialogRequest& request) {
        int mode = 0;
        const std::string& a = request.arguments;
        std::from_chars(a.data(), a.data() + a.size(), mode);
        CDlgBlockManager dialog(mode, request.owner);
        const int answer = dialog.doModal();
        if (answer == plat::IDOK) request.answer = dialog.m_strChosen;
        return answer;
    });
}
