#include "dialogs/settings/SetLWarning.h"

#include "platform/controls/ControlConstants.h"
#include "platform/controls/DataExchange.h"

#include <cmath>

namespace {

plat::DialogTemplate SetLWarningTemplate()
{
    plat::DialogTemplate tpl;
    tpl.id = CSetLWarning::kTemplateId;
    tpl.caption = "参数";
    tpl.rect = {0, 0, 180, 60};
    tpl.style = plat::DS_CONTROL;
    tpl.ltext("价格", plat::IDC_STATIC, {10, 12, 24, 10});
    tpl.editText(CSetLWarning::kPriceEditId, {36, 10, 80, 14});
    return tpl;
}

double PowerOfTen(double exponent) { return std::pow(10.0, exponent); }

} // namespace

CSetLWarning::CSetLWarning() : COstPropertyPage(SetLWarningTemplate()) {}

CSetLWarning::~CSetLWarning() { destroy(); }

bool CSetLWarning::OnInitDialog()
{
    plat::Window* edit = childById(std::uint32_t(kPriceEditId));
    if (!edit) return true;
    const plat::Rect at = edit->rectInParent();
    if (!m_spin.exists() &&
        !m_spin.Create(plat::WS_CHILD | plat::WS_VISIBLE | plat::UDS_ALIGNRIGHT | plat::UDS_ARROWKEYS,
                       plat::Rect{at.right, at.top, at.right + 16, at.bottom}, *this, kSpinId))
        return true;
    m_spin.setBuddy(edit);
    // The scale's decimals, trailing zeros kept; the range runs up to the stored value as it is.
    m_spin.SetDigits(int(m_nScale));
    m_spin.SetZeroTrim(false);
    const double step = PowerOfTen(-double(m_nStepDecimals));
    m_spin.SetRangeAndDelta(step, m_dPrice, step);
    m_spin.SetValue(m_dPrice / PowerOfTen(double(m_nScale)));
    return true;
}

bool CSetLWarning::onApply()
{
    // Text that is no number reads as 0.
    double shown = 0;
    if (!plat::parseDialogDouble(getDlgItemText(kPriceEditId), &shown)) shown = 0;
    m_dPrice = shown * PowerOfTen(double(m_nScale));
    return COstPropertyPage::onApply();
}
