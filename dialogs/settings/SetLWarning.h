// The warning-line page "参数": the line's price, shown with the instrument's decimals and
// stepped by the spin control.
#pragma once

#include "controls/NumSpinCtrl.h"
#include "controls/OstPropertyPage.h"

#include <cstdint>

class CSetLWarning : public COstPropertyPage {
public:
    static constexpr std::uint32_t kTemplateId = 10361;
    static constexpr int kPriceEditId = 10523;
    static constexpr int kSpinId = 10524;

    CSetLWarning();
    ~CSetLWarning() override;

    bool onApply() override;
    const CNumSpinCtrl& Spin() const { return m_spin; }

    double m_dPrice = 0;                // stored: the shown price times 10^scale
    std::uint32_t m_nScale = 0;         // decimals of the stored price
    std::int16_t m_nStepDecimals = 0;   // the spin steps by 10^-m_nStepDecimals

protected:
    bool OnInitDialog() override;

private:
    CNumSpinCtrl m_spin;
};
