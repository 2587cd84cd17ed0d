#include "dialogs/LineStatPage.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"

namespace {

plat::DialogTemplate LineStatPageTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CLineStatPage::kTemplateId;
    tpl.caption = "统计";
    tpl.rect = {0, 0, 220, 140};
    tpl.style = plat::DS_CONTROL;
    for (int i = 0; i < CLineStatPage::kValueCount; ++i)
        tpl.editText(CLineStatPage::kFirstValueEditId + i, {8 + (i % 3) * 70, 8 + (i / 3) * 20, 60, 14});
    return tpl;
}

} // namespace

CLineStatPage::CLineStatPage()
    : plat::PropertyPage(LineStatPageTemplate())
{
}

void CLineStatPage::doDataExchange(plat::DataExchange& dx)
{
    for (int i = 0; i < kValueCount; ++i) plat::ddxText(dx, kFirstValueEditId + i, m_values[std::size_t(i)]);
}
