#include "dialogs/DlgTableSetting.h"

#include "controls/OkCancelTemplate.h"

namespace {
plat::DialogTemplate TableSettingTemplate(std::uint32_t id)
{
    plat::DialogTemplate tpl = OkCancelTemplate("设置显示字段", 260, 200);
    tpl.id = id;
    return tpl;
}
} // namespace

CDlgTableSetting::CDlgTableSetting(plat::Window* parent, std::uint32_t templateId)
    : COstBaseDialog(TableSettingTemplate(templateId), parent)
{
}
