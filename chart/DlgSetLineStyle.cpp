#include "chart/DlgSetLineStyle.h"

#include "common/settings/PublicData.h"
#include "controls/OkCancelTemplate.h"
#include "platform/controls/ControlConstants.h"

namespace {
plat::DialogTemplate LineStyleTemplate()
{
    plat::DialogTemplate t = OkCancelTemplate("设置线条风格", 160, 90);
    t.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "线型", {8, 10, 30, 10});
    t.add(plat::DlgItemKind::Static, plat::IDC_STATIC, "线宽", {8, 34, 30, 10});
    return t;
}
constexpr std::uint32_t kLineComboStyle = plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST | plat::CBS_OWNERDRAWFIXED;
} // namespace

CDlgSetLineStyle::CDlgSetLineStyle(ColorProperty* entry) : COstBaseDialog(LineStyleTemplate()), m_pEntry(entry) {}

bool CDlgSetLineStyle::OnInitDialog()
{
    COstBaseDialog::OnInitDialog();
    m_comboStyle.create(kLineComboStyle, plat::Rect{60, 12, 230, 200}, *this, kStyleComboId);
    m_comboWidth.create(kLineComboStyle, plat::Rect{60, 50, 230, 200}, *this, kWidthComboId);
    m_comboStyle.SetSampleKind(CLineStyleComboBox::kSamplePenStyle);
    m_comboWidth.SetSampleKind(CLineStyleComboBox::kSampleWidth);
    for (int s = 0; s < kPenStyleCount; ++s) {
        LineStyleRecord r;
        r.nValue = s;
        m_comboStyle.AddRecord(r);
    }
    for (int w = 1; w <= kMaxPenWidth; ++w) {
        LineStyleRecord r;
        r.nValue = w;
        m_comboWidth.AddRecord(r);
    }
    if (m_pEntry) {
        m_comboStyle.SelectByValue(m_pEntry->nPenStyle);
        m_comboWidth.SelectByValue(m_pEntry->nPenWidth);
    }
    return true;
}

void CDlgSetLineStyle::OnOK()
{
    if (m_pEntry) {
        if (const LineStyleRecord* r = m_comboStyle.GetRecord(m_comboStyle.getCurSel())) m_pEntry->nPenStyle = r->nValue;
        if (const LineStyleRecord* r = m_comboWidth.GetRecord(m_comboWidth.getCurSel())) m_pEntry->nPenWidth = r->nValue;
    }
    COstBaseDialog::OnOK();
}
