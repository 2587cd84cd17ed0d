// A numeric spin box bound to a formula parameter: every change is stored in the parameter and
// announced to the parent.
#pragma once

#include "formula/tree/OstNumSpinEdit.h"

namespace formula {

class CNumericValue;
class CValue;

class CSpinEditEx : public COstNumSpinEdit {
public:
    // Binds a numeric parameter and shows its range and value; anything else unbinds.
    void SetParameter(CValue* parameter);
    CNumericValue* Parameter() const { return m_param; }
    void OnValueChanged() override;

private:
    CNumericValue* m_param = nullptr;
};

} // namespace formula
