#include "chart/resources/LabelSettingResources.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Resources.h"

namespace {

// The list on the left, the buttons in a column on the right.
plat::DialogTemplate LabelTemplate(std::uint32_t id, const char* caption, const char* comboLabel, bool modify)
{
    plat::DialogTemplate tpl;
    tpl.id = id;
    tpl.caption = caption;
    tpl.rect = {0, 0, 340, 200};
    tpl.ltext(comboLabel, plat::IDC_STATIC, {8, 10, 40, 10});
    tpl.comboBox(IDC_LABEL_COMBO, {50, 8, 220, 120}, plat::CBS_DROPDOWNLIST);
    tpl.add(plat::DlgItemKind::ListView, IDC_LABEL_LIST, {}, {8, 26, 262, 166},
            plat::LVS_REPORT | plat::LVS_SHOWSELALWAYS | plat::LVS_SINGLESEL | plat::LVS_NOSORTHEADER);
    int y = 26;
    auto button = [&](const char* text, int control) {
        tpl.pushButton(text, control, {280, y, 52, 14});
        y += 20;
    };
    button("上移", IDC_LABEL_UP);
    button("下移", IDC_LABEL_DOWN);
    button("添加", IDC_LABEL_ADD);
    if (modify)
        button("修改", IDC_LABEL_MODIFY);
    button("删除", IDC_LABEL_DELETE);
    button("删除所有", IDC_LABEL_DELETE_ALL);
    tpl.pushButton("关闭", IDC_LABEL_CLOSE, {280, 178, 52, 14});
    return tpl;
}

} // namespace

void RegisterLabelSettingResources()
{
    if (plat::resources::contains(plat::ResourceKind::Dialog, IDD_LABEL_SETTING))
        return;
    plat::resources::addDialog(LabelTemplate(IDD_LABEL_SETTING, "分时/日线顶部页签设置...", "页面名称", true));
    plat::resources::addDialog(LabelTemplate(IDD_TECH_LABEL_SETTING, "底部指标列表设置...", "标签名称", false));
}
