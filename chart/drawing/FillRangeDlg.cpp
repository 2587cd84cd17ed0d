#include "chart/drawing/FillRangeDlg.h"

CFillRangeDlg::CFillRangeDlg(CKtView* view, CDrawLine* line)
    : CDrawLinePage(kTemplateId, "应用范围", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.checkBox("所有周期", kAllPeriodsId, {8, 8, 120, 12});
    setTemplate(std::move(tpl));
}
