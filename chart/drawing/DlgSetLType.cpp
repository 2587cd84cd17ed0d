#include "chart/drawing/DlgSetLType.h"

#include "chart/drawing/DrawLine.h"
#include "platform/controls/DataExchange.h"

CDlgSetLType::CDlgSetLType(CKtView* view, CDrawLine* line)
    : CDrawLinePage(kTemplateId, "线条风格", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.ltext("线型:", plat::IDC_STATIC, {8, 10, 40, 10});
    tpl.editText(kStyleEditId, {50, 8, 60, 14});
    tpl.ltext("线宽:", plat::IDC_STATIC, {8, 30, 40, 10});
    tpl.editText(kWidthEditId, {50, 28, 60, 14});
    tpl.ltext("文字:", plat::IDC_STATIC, {8, 50, 40, 10});
    tpl.editText(kTextEditId, {50, 48, 150, 14});
    tpl.checkBox("选项一", kOption1Id, {8, 72, 90, 12});
    tpl.checkBox("选项二", kOption2Id, {108, 72, 90, 12});
    setTemplate(std::move(tpl));
}

void CDlgSetLType::doDataExchange(plat::DataExchange& dx)
{
    int style = int(m_pen.style);
    plat::ddxText(dx, kStyleEditId, style);
    m_pen.style = std::uint32_t(style);
    plat::ddxText(dx, kWidthEditId, m_pen.width);
    plat::ddxText(dx, kTextEditId, m_strText);
    plat::ddxCheck(dx, kOption1Id, m_bOption1);
    plat::ddxCheck(dx, kOption2Id, m_bOption2);
}

bool CDlgSetLType::onApply()
{
    if (m_pLine) m_pLine->m_pen = m_pen;
    return CDrawLinePage::onApply();
}
