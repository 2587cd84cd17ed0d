#include "chart/drawing/DlgSetLTypeEX.h"

#include "chart/drawing/DrawLine.h"
#include "platform/controls/ControlConstants.h"

CDlgSetLTypeEX::CDlgSetLTypeEX(PaneHost* view, CDrawLine* line) : CDrawLinePage(kTemplateId, "常用", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.ltext("宽度：", plat::IDC_STATIC, {8, 10, 30, 10});
    tpl.comboBox(kWidthBoxId, {40, 8, 80, 100}, kDrawLinePenBoxStyle);
    tpl.ltext("风格：", plat::IDC_STATIC, {8, 30, 30, 10});
    tpl.comboBox(kStyleBoxId, {40, 28, 80, 100}, kDrawLinePenBoxStyle);
    tpl.ltext("颜色：", plat::IDC_STATIC, {8, 50, 30, 10});
    tpl.add(plat::DlgItemKind::Static, kSwatchId, {}, {40, 48, 40, 12}, plat::SS_NOTIFY);
    tpl.pushButton("...", kColorButtonId, {84, 48, 16, 12});
    setTemplate(std::move(tpl));
    bindControl(kWidthBoxId, m_width);
    bindControl(kStyleBoxId, m_style);
    if (line)
        m_font = line->m_font;
}

bool CDlgSetLTypeEX::onInitDialog()
{
    CDrawLinePage::onInitDialog();
    AttachSwatch(kSwatchId, &m_pen.color);
    FillPenWidthBox(m_width);
    FillPenStyleBox(m_style);
    m_width.SelectByValue(m_pen.width);
    m_style.SelectByValue(std::int32_t(m_pen.style));
    if (plat::Window* button = item(kColorButtonId))
        button->show(plat::SW_HIDE);
    return true;
}

void CDlgSetLTypeEX::OnWidthChanged()
{
    int width = 1;
    if (!SelectedPenValue(m_width, &width))
        return;
    if (width != 1)
        m_style.SelectByValue(0);
    m_style.enable(width == 1);
}

bool CDlgSetLTypeEX::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kWidthBoxId:
        if (code == plat::CBN_SELCHANGE)
            OnWidthChanged();
        return true;
    case kStyleBoxId: return true;
    case kSwatchId:
    case kColorButtonId: ChoosePenColor(&m_pen.color, kSwatchId); return true;
    default: return CDrawLinePage::onCommand(id, code, from);
    }
}

bool CDlgSetLTypeEX::onApply()
{
    if (exists()) {
        int width = 0, style = 0;
        if (!SelectedPenValue(m_width, &width) || !SelectedPenValue(m_style, &style))
            return false;
        m_pen.width = width;
        m_pen.style = std::uint32_t(style);
    }
    return CDrawLinePage::onApply();
}
