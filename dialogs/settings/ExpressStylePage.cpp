#include "dialogs/settings/ExpressStylePage.h"

#include "chart/figures/TechAnalysisObj.h"
#include "formula/engine/Expression.h"
#include "formula/engine/LineProperty.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/ModalHook.h"

#include <cstdio>
#include <cstring>

namespace {

struct NamedColour {
    const char* name;
    std::uint32_t value;
};
constexpr NamedColour kLineStyleColours[] = {
    {"黑色", 0x000000},   {"蓝色", 0xFF0000},   {"藏青色", 0xFFFF00}, {"绿色", 0x00FF00},
    {"粉红色", 0xFF00FF}, {"红色", 0x0000FF},   {"黄色", 0x00FFFF},   {"白色", 0xFFFFFF},
    {"深蓝色", 0x800000}, {"深青色", 0x808000}, {"深绿色", 0x008000}, {"深粉红色", 0x800080},
    {"深红色", 0x000080}, {"褐色", 0x008080},   {"灰色", 0x808080},   {"亮灰色", 0xC0C0C0},
};
// PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT in the order the combo lists them.
constexpr int kLineStylePens[] = {0, 2, 1, 3, 4};
constexpr int kLineStyleMaxWidth = 7;
constexpr const char* kLineStyleCurrentColour = "当前";

LineStyleRecord StyleRecord(int value, const char* caption = "")
{
    LineStyleRecord r;
    r.nValue = value;
    std::snprintf(r.szCaption, sizeof r.szCaption, "%s", caption);
    return r;
}

// Selects the row with the value, adding it (with the caption) when none has it.
void SelectOrAdd(CLineStyleComboBox& combo, int value, const char* caption)
{
    if (combo.SelectByValue(value) >= 0) return;
    const int row = combo.AddRecord(StyleRecord(value, caption));
    if (row >= 0) combo.setCurSel(row);
}

plat::DialogTemplate ExpressStyleTemplate()
{
    using D = CExpressStylePage;
    constexpr std::uint32_t styleCombo =
        plat::CBS_DROPDOWNLIST | plat::CBS_OWNERDRAWFIXED | plat::CBS_HASSTRINGS | plat::WS_VSCROLL;
    plat::DialogTemplate t;
    t.id = D::kTemplateId;
    t.caption = "指标线条颜色修改";
    t.rect = {0, 0, 186, 100};
    t.ltext("线条：", plat::IDC_STATIC, {7, 9, 26, 8});
    t.comboBox(D::kLineComboId, {36, 7, 90, 100}, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL);
    t.ltext("宽度：", plat::IDC_STATIC, {7, 29, 26, 8});
    t.comboBox(D::kWidthComboId, {36, 27, 90, 100}, styleCombo);
    t.ltext("颜色：", plat::IDC_STATIC, {7, 49, 26, 8});
    t.comboBox(D::kColourComboId, {36, 47, 90, 140}, styleCombo);
    t.ltext("风格：", plat::IDC_STATIC, {7, 69, 26, 8});
    t.comboBox(D::kStyleComboId, {36, 67, 90, 100}, styleCombo);
    t.defPushButton("确定", plat::IDOK, {132, 7, 48, 14});
    t.pushButton("取消", plat::IDCANCEL, {132, 25, 48, 14});
    return t;
}

} // namespace

CExpressStylePage::CExpressStylePage(plat::Window* parent) : COstBaseDialog(ExpressStyleTemplate(), parent)
{
    bindControl(int(kLineComboId), m_comboLines);
    bindControl(int(kWidthComboId), m_comboWidth);
    bindControl(int(kColourComboId), m_comboColour);
    bindControl(int(kStyleComboId), m_comboStyle);
}

CExpressStylePage::~CExpressStylePage() { destroy(); }

void CExpressStylePage::describeModal(plat::ModalRequest& req) const
{
    req.className = "CExpressStylePage";
    req.templateId = kTemplateId;
    req.caption = text();
}

bool CExpressStylePage::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    if (!m_pIndicator) {
        COstBaseDialog::OnCancel();
        return false;
    }
    std::string name = m_pIndicator->GetTitle().strName;
    if (name.empty() && m_pIndicator->GetExpression()) name = m_pIndicator->GetExpression()->GetName();
    setText("设置 \" " + name + " \" 颜色...");
    m_comboWidth.SetSampleKind(CLineStyleComboBox::kSampleWidth);
    for (int width = 1; width <= kLineStyleMaxWidth; ++width) m_comboWidth.AddRecord(StyleRecord(width));
    m_comboWidth.SelectByValue(m_nLineWidth);
    m_comboColour.SetSampleKind(CLineStyleComboBox::kSampleColour);
    for (const NamedColour& c : kLineStyleColours) m_comboColour.AddRecord(StyleRecord(int(c.value), c.name));
    m_comboColour.SelectByValue(int(m_crColour));
    m_comboStyle.SetSampleKind(CLineStyleComboBox::kSamplePenStyle);
    for (int pen : kLineStylePens) m_comboStyle.AddRecord(StyleRecord(pen));
    m_comboStyle.SelectByValue(m_nPenStyle);

    for (int i = 0; i < m_pIndicator->GetLineCount(); ++i) {
        formula::CLineProperty* line = m_pIndicator->GetLine(i);
        if (!line || !line->series || !(line->lineFlags & kDrawnLine)) continue;
        if (CTechAnalysisObj::IsDefaultLineName(line->name)) continue;
        const int row = m_comboLines.addString(line->name);
        m_comboLines.setItemData(row, reinterpret_cast<std::uintptr_t>(line));
    }
    if (m_comboLines.getCount() > 0) {
        m_comboLines.setCurSel(0);
        ShowLineStyle(SelectedLine());
    }
    return true;
}

formula::CLineProperty* CExpressStylePage::SelectedLine() const
{
    const int sel = m_comboLines.getCurSel();
    return sel >= 0 ? reinterpret_cast<formula::CLineProperty*>(m_comboLines.getItemData(sel)) : nullptr;
}

void CExpressStylePage::ShowLineStyle(const formula::CLineProperty* line)
{
    if (!line) return;
    SelectOrAdd(m_comboWidth, line->drawWord1, "");
    SelectOrAdd(m_comboColour, int(line->colour), kLineStyleCurrentColour);
    SelectOrAdd(m_comboStyle, line->style, "");
}

int CExpressStylePage::ReadSelection()
{
    if (!updateData(true)) return 0;
    const int width = m_comboWidth.getCurSel(), style = m_comboStyle.getCurSel(), colour = m_comboColour.getCurSel();
    if (width < 0 || style < 0 || colour < 0) return 0;
    const LineStyleRecord* w = m_comboWidth.GetRecord(width);
    const LineStyleRecord* s = m_comboStyle.GetRecord(style);
    const LineStyleRecord* c = m_comboColour.GetRecord(colour);
    if (!w || !s || !c) return 0;
    m_nLineWidth = w->nValue;
    m_nPenStyle = s->nValue;
    m_crColour = std::uint32_t(c->nValue);
    return 1;
}

int CExpressStylePage::ApplyToLine()
{
    formula::CLineProperty* line = SelectedLine();
    if (!m_pRedraw || !line) return 0;
    line->colour = m_crColour;
    line->style = std::int16_t(m_nPenStyle);
    line->drawWord1 = m_nLineWidth;
    m_pRedraw->invalidate();
    return 1;
}

bool CExpressStylePage::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    if (code == plat::CBN_SELCHANGE) {
        if (id == kLineComboId) {
            ShowLineStyle(SelectedLine());
            return true;
        }
        if (id == kWidthComboId || id == kColourComboId || id == kStyleComboId) {
            if (ReadSelection()) ApplyToLine();
            return true;
        }
    }
    return COstBaseDialog::onCommand(id, code, from);
}
