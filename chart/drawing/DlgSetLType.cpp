#include "chart/drawing/DlgSetLType.h"

#include "chart/drawing/DrawLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/controls/ControlConstants.h"

CDlgSetLType::CDlgSetLType(PaneHost* view, CDrawLine* line) : CDrawLinePage(kTemplateId, "线条风格", view, line)
{
    plat::DialogTemplate tpl = dialogTemplate();
    tpl.ltext("宽度：", plat::IDC_STATIC, {8, 10, 30, 10});
    tpl.comboBox(kWidthBoxId, {40, 8, 80, 100}, kDrawLinePenBoxStyle);
    tpl.ltext("风格：", plat::IDC_STATIC, {8, 30, 30, 10});
    tpl.comboBox(kStyleBoxId, {40, 28, 80, 100}, kDrawLinePenBoxStyle);
    tpl.ltext("颜色：", plat::IDC_STATIC, {8, 50, 30, 10});
    tpl.add(plat::DlgItemKind::Static, kSwatchId, {}, {40, 48, 40, 12}, plat::SS_NOTIFY);
    tpl.pushButton("...", kColorButtonId, {84, 48, 16, 12});
    tpl.checkBox("向左", kLeftId, {8, 72, 50, 12});
    tpl.checkBox("向右", kRightId, {64, 72, 50, 12});
    tpl.checkBox("使用填充", kFillId, {8, 90, 80, 12});
    setTemplate(std::move(tpl));
    bindControl(kWidthBoxId, m_width);
    bindControl(kStyleBoxId, m_style);
}

bool CDlgSetLType::onInitDialog()
{
    CDrawLinePage::onInitDialog();
    if (m_nFill == -1)
        m_nFill = m_nValue;
    AttachSwatch(kSwatchId, &m_pen.color);
    FillPenWidthBox(m_width);
    FillPenStyleBox(m_style);
    m_width.SelectByValue(m_pen.width);
    m_style.SelectByValue(std::int32_t(m_pen.style));
    if (m_pen.width != 1) {
        m_style.SelectByValue(0);
        m_style.enable(false);
    }
    for (int id : {kLeftId, kRightId})
        if (plat::Window* box = item(id))
            box->enable(m_nExtensionEnabled == 1);
    checkDlgButton(kLeftId, m_nLeft == 1 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    checkDlgButton(kRightId, m_nRight == 1 ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    if (plat::Window* fill = item(kFillId)) {
        if (m_nFill == -1)
            fill->enable(false);
        else
            checkDlgButton(kFillId, m_nFill ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    }
    if (plat::Window* button = item(kColorButtonId))
        button->show(plat::SW_HIDE);
    return true;
}

void CDlgSetLType::OnWidthChanged()
{
    setModified(true);
    int width = 1;
    if (!SelectedPenValue(m_width, &width))
        return;
    if (width != 1) {
        m_style.SelectByValue(0);
        m_style.enable(false);
    } else {
        m_style.enable(true);
    }
}

bool CDlgSetLType::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    switch (id) {
    case kWidthBoxId:
        if (code == plat::CBN_SELCHANGE)
            OnWidthChanged();
        return true;
    case kStyleBoxId:
        if (code == plat::CBN_SELCHANGE)
            setModified(true);
        return true;
    case kSwatchId:
    case kColorButtonId: ChoosePenColor(&m_pen.color, kSwatchId); return true;
    case kLeftId:
    case kRightId: setModified(true); return true;
    case kFillId:
        m_nFill = isDlgButtonChecked(kFillId) == plat::BST_CHECKED ? 1 : 0;
        setModified(true);
        return true;
    default: return CDrawLinePage::onCommand(id, code, from);
    }
}

bool CDlgSetLType::onApply()
{
    if (exists()) {
        m_nLeft = isDlgButtonChecked(kLeftId) == plat::BST_CHECKED ? 1 : 0;
        m_nRight = isDlgButtonChecked(kRightId) == plat::BST_CHECKED ? 1 : 0;
        int width = 0, style = 0;
        // A box without a selection keeps the sheet open.
        if (!SelectedPenValue(m_width, &width) || !SelectedPenValue(m_style, &style))
            return false;
        m_pen.width = width;
        m_pen.style = std::uint32_t(style);
        if (m_nFill != -1)
            m_nFill = isDlgButtonChecked(kFillId) == plat::BST_CHECKED ? 1 : 0;
    }
    m_nValue = m_nFill;
    m_bOption1 = m_nLeft == 1;
    m_bOption2 = m_nRight == 1;
    if (m_nFill != -1 && m_pLine)
        m_pLine->SetFill(m_nFill);
    if (m_nExtensionEnabled == 1 && m_pLine)
        m_pLine->SetExtension(m_nLeft == 1, m_nRight == 1);
    if (m_pPenTarget && m_pLine)
        *m_pPenTarget = m_pen;
    if (m_pView && m_pLine) {
        m_pLine->NotifyChanged();
        if (!m_pLine->m_pOwnerFigure)
            return true;
        CKtMinuteFigure::InvalidateInView(m_pLine->m_pOwnerFigure, m_pView);
    }
    return CDrawLinePage::onApply();
}
