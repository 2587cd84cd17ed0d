#include "chart/drawing/DlgSetLTypeEX.h"

#include "chart/drawing/DrawLine.h"
#include "platform/controls/DataExchange.h"

CDlgSetLTypeEX::CDlgSetLTypeEX(CKtView* view, CDrawLine* line)
    : CDrawLinePage(kTemplateId, "常用", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.ltext("线型:", plat::IDC_STATIC, {8, 10, 40, 10});
    tpl.editText(kStyleEditId, {50, 8, 60, 14});
    tpl.ltext("线宽:", plat::IDC_STATIC, {8, 30, 40, 10});
    tpl.editText(kWidthEditId, {50, 28, 60, 14});
    tpl.ltext("颜色:", plat::IDC_STATIC, {8, 50, 40, 10});
    tpl.editText(kColorEditId, {50, 48, 60, 14});
    tpl.ltext("字体:", plat::IDC_STATIC, {8, 70, 40, 10});
    tpl.editText(kFontNameEditId, {50, 68, 100, 14});
    tpl.ltext("字号:", plat::IDC_STATIC, {8, 90, 40, 10});
    tpl.editText(kFontSizeEditId, {50, 88, 60, 14});
    setTemplate(std::move(tpl));
    if (line) m_font = line->m_font;
}

void CDlgSetLTypeEX::doDataExchange(plat::DataExchange& dx)
{
    int style = int(m_pen.style);
    plat::ddxText(dx, kStyleEditId, style);
    m_pen.style = std::uint32_t(style);
    plat::ddxText(dx, kWidthEditId, m_pen.width);
    unsigned color = m_pen.color;
    plat::ddxText(dx, kColorEditId, color);
    m_pen.color = color;
    plat::ddxText(dx, kFontNameEditId, m_font.name);
    plat::ddxText(dx, kFontSizeEditId, m_font.size);
}

bool CDlgSetLTypeEX::onApply()
{
    if (m_pLine) {
        m_pLine->m_pen = m_pen;
        m_pLine->m_font = m_font;
    }
    return CDrawLinePage::onApply();
}
