#include "dialogs/settings/DlgCloseNote.h"

#include "common/AppServices.h"
#include "common/settings/PublicData.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <cstdlib>

namespace {

plat::DialogTemplate CloseNoteTemplate()
{
    plat::DialogTemplate t;
    t.id = CDlgCloseNote::kDialogId;
    t.caption = "关闭提示";
    t.rect = {0, 0, 200, 96};
    t.ltext("关闭主窗口时：", plat::IDC_STATIC, {10, 8, 180, 10});
    t.radioButton("最小化到任务栏通知区域，不退出程序", CDlgCloseNote::kMinimiseId, {20, 22, 170, 12},
                  plat::BS_AUTORADIOBUTTON | plat::WS_GROUP);
    t.radioButton("退出程序", CDlgCloseNote::kExitId, {20, 38, 170, 12}, plat::BS_AUTORADIOBUTTON);
    t.checkBox("不再提醒", CDlgCloseNote::kNoMoreId, {10, 58, 100, 12}, plat::BS_AUTOCHECKBOX);
    t.defPushButton("确定", plat::IDOK, {86, 76, 50, 14});
    t.pushButton("取消", plat::IDCANCEL, {142, 76, 50, 14});
    return t;
}

bool IsCloseChoice(const OstSettingProperty* entry)
{
    return entry && (entry->nKey == int32_t(CDlgCloseNote::kMinimiseId) ||
                     entry->nKey == int32_t(CDlgCloseNote::kExitId));
}

// The option entries of the two radio buttons whose controls the dialog has, last first.
template <class Visit>
void ForEachCloseChoice(plat::Dialog& dialog, Visit visit)
{
    CPublicData* data = GetPublicData();
    if (!data) return;
    auto& options = data->GetSettingList();
    for (std::size_t i = options.size(); i-- > 1;) {
        OstSettingProperty* entry = options[i];
        if (IsCloseChoice(entry) && dialog.childById(std::uint32_t(entry->nKey)))
            visit(*entry);
    }
}

} // namespace

CDlgCloseNote::CDlgCloseNote(plat::Window* parent) : COstBaseDialog(CloseNoteTemplate(), parent) {}

CDlgCloseNote::~CDlgCloseNote() { destroy(); }

bool CDlgCloseNote::OnInitDialog()
{
    ForEachCloseChoice(*this, [this](OstSettingProperty& entry) {
        checkDlgButton(entry.nKey, std::atoi(entry.strValue.c_str()));
    });
    checkDlgButton(int(kNoMoreId), 0);
    return true;
}

void CDlgCloseNote::OnOK()
{
    ForEachCloseChoice(*this, [this](OstSettingProperty& entry) {
        entry.StoreInTemplate(8, std::to_string(isDlgButtonChecked(entry.nKey)));
    });
    if (AppServices* app = GetAppServices())
        app->WriteProfileString(kSection, kKey, isDlgButtonChecked(int(kNoMoreId)) ? "0" : "1");
    COstBaseDialog::OnOK();
}

void CDlgCloseNote::describeModal(plat::ModalRequest& req) const
{
    req.className = "CDlgCloseNote";
    req.templateId = kDialogId;
}
