#include "chart/drawing/DlgSetLFont.h"

#include "chart/drawing/DrawLine.h"
#include "platform/controls/DataExchange.h"

CDlgSetLFont::CDlgSetLFont(CKtView* view, CDrawLine* line)
    : CDrawLinePage(kTemplateId, "文字", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.ltext("文字:", plat::IDC_STATIC, {8, 10, 40, 10});
    tpl.editText(kTextEditId, {50, 8, 150, 14});
    tpl.ltext("字体:", plat::IDC_STATIC, {8, 30, 40, 10});
    tpl.editText(kFontNameEditId, {50, 28, 100, 14});
    tpl.ltext("字号:", plat::IDC_STATIC, {8, 50, 40, 10});
    tpl.editText(kFontSizeEditId, {50, 48, 60, 14});
    setTemplate(std::move(tpl));
    if (line) m_font = line->m_font;
}

void CDlgSetLFont::doDataExchange(plat::DataExchange& dx)
{
    plat::ddxText(dx, kTextEditId, m_strText);
    plat::ddxText(dx, kFontNameEditId, m_font.name);
    plat::ddxText(dx, kFontSizeEditId, m_font.size);
}

bool CDlgSetLFont::onApply()
{
    if (m_pLine) {
        m_pLine->m_pen = m_pen;
        m_pLine->m_font = m_font;
    }
    return CDrawLinePage::onApply();
}
