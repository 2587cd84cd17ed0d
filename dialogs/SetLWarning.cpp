#include "dialogs/SetLWarning.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"

namespace {

plat::DialogTemplate SetLWarningTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CSetLWarning::kTemplateId;
    tpl.caption = "预警";
    tpl.rect = {0, 0, 220, 140};
    tpl.style = plat::DS_CONTROL;
    tpl.ltext("预警价格:", plat::IDC_STATIC, {8, 10, 50, 10});
    tpl.editText(CSetLWarning::kPriceEditId, {60, 8, 80, 14});
    tpl.ltext("参数:", plat::IDC_STATIC, {8, 30, 50, 10});
    tpl.editText(CSetLWarning::kValueEditId, {60, 28, 80, 14});
    return tpl;
}

} // namespace

CSetLWarning::CSetLWarning()
    : plat::PropertyPage(SetLWarningTemplate())
{
}

void CSetLWarning::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kPriceEditId, m_dPrice);
    plat::ddxText(dx, kValueEditId, m_nValue);
}
