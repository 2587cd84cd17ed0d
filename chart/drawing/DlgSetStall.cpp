#include "chart/drawing/DlgSetStall.h"

#include "platform/controls/DataExchange.h"

CDlgSetStall::CDlgSetStall(CKtView* view, CDrawLine* line)
    : CDrawLinePage(kTemplateId, "比例", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    for (int i = 0; i < kRatioCount; ++i)
        tpl.editText(kFirstRatioEditId + i, {8 + (i % 3) * 70, 8 + (i / 3) * 20, 60, 14});
    setTemplate(std::move(tpl));
}

void CDlgSetStall::doDataExchange(plat::DataExchange& dx)
{
    for (int i = 0; i < kRatioCount; ++i) plat::ddxText(dx, kFirstRatioEditId + i, m_ratios[std::size_t(i)]);
}
