#include "dialogs/settings/Shortcut.h"

#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

namespace {

constexpr const char* kHelpSection = "快捷键";

plat::DialogTemplate ShortcutTemplate()
{
    plat::DialogTemplate t;
    t.id = CShortcut::kTemplateId;
    t.caption = "快捷键";
    t.rect = {0, 0, 361, 270};
    t.add(plat::DlgItemKind::ListBox, int(CShortcut::kListId), {}, {7, 7, 347, 236},
          plat::WS_VSCROLL | 0x00010000, 0x00000200);
    t.defPushButton("确认", CShortcut::kOkId, {250, 249, 50, 14});
    t.pushButton("取消", CShortcut::kCancelId, {304, 249, 50, 14});
    return t;
}

} // namespace

CShortcut::CShortcut(plat::Window* owner) : COstBaseDialog(ShortcutTemplate(), owner)
{
    bindControl(int(kListId), m_list);
}

CShortcut::~CShortcut() { destroy(); }

void CShortcut::describeModal(plat::ModalRequest& req) const
{
    req.className = "CShortcut";
    req.templateId = kTemplateId;
    req.caption = "快捷键";
}

bool CShortcut::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    const std::string file = GetUserDataPath(kFolderSetting) + "ShortCut.ini";
    // The lines run from File1 to the first missing or empty key.
    for (int i = 1; i <= kMaxLines; ++i) {
        std::string line = IniReadString(kHelpSection, "File" + std::to_string(i), "", file);
        if (line.empty()) break;
        if (line.size() > 255) line.resize(255);
        m_list.insertString(i - 1, line);
    }
    return true;
}

// Both buttons and Esc close it the same way.
void CShortcut::OnCancel() { COstBaseDialog::OnOK(); }

bool CShortcut::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (id == kOkId || id == kCancelId) {
        COstBaseDialog::OnOK();
        return true;
    }
    return COstBaseDialog::onCommand(id, code, from);
}
