#include "dialogs/DlgInputName.h"

#include "common/FileUtils.h"
#include "platform/base/Profile.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"

#include <algorithm>

namespace {

constexpr plat::DluRect kInputNameRect{0, 0, 210, 80};
constexpr plat::DluRect kInputNameLabelRect{10, 12, 50, 12};
constexpr plat::DluRect kInputNameEditRect{62, 10, 138, 14};
constexpr plat::DluRect kInputNameCheckRect{62, 30, 138, 12};
constexpr plat::DluRect kInputNameOkRect{46, 56, 50, 14};
constexpr plat::DluRect kInputNameCancelRect{110, 56, 50, 14};
constexpr const char* kOverwriteQuestion = "模板文件已存在,是否覆盖?";

plat::DialogTemplate InputNameTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CDlgInputName::kDialogId;
    tpl.caption = "保存指标模板";
    tpl.rect = kInputNameRect;
    tpl.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "模板名称:", kInputNameLabelRect);
    tpl.add(plat::DlgItemKind::Edit, CDlgInputName::kNameEditId, "", kInputNameEditRect);
    tpl.add(plat::DlgItemKind::Button, CDlgInputName::kOneInstrumentId, "个股专用模板", kInputNameCheckRect,
            plat::BS_AUTOCHECKBOX);
    tpl.add(plat::DlgItemKind::Button, plat::IDOK, "确定", kInputNameOkRect, plat::BS_DEFPUSHBUTTON);
    tpl.add(plat::DlgItemKind::Button, plat::IDCANCEL, "取消", kInputNameCancelRect);
    return tpl;
}

} // namespace

CDlgInputName::CDlgInputName(const std::string& group, const StockUserInfo*, plat::Window* parent)
    : plat::Dialog(InputNameTemplate(), parent), m_strGroup(group)
{
}

void CDlgInputName::onOK()
{
    const std::string name = getDlgItemText(kNameEditId);
    // The name becomes a key of the template file, which can't keep these characters.
    if (name.empty() || name.find_first_of("=[]\r\n") != std::string::npos) return;
    const std::vector<std::string> keys = plat::profile::keyNames(m_strGroup, GetAdvanceFilePath());
    if (std::find(keys.begin(), keys.end(), name) != keys.end() &&
        plat::messageBox(this, kOverwriteQuestion, {}, plat::MB_YESNO) != plat::IDYES)
        return;
    m_strName = name;
    m_nType = isDlgButtonChecked(kOneInstrumentId) ? 1 : 0;
    m_nSecond = 0;
    plat::Dialog::onOK();
}
