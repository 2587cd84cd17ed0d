#include "formula/tree/SpinEditEx.h"

#include "formula/engine/NumericValue.h"
#include "formula/manager/LibraryState.h"

#include <cstdio>
#include <cstdlib>

namespace formula {

void CSpinEditEx::SetParameter(CValue* parameter)
{
    m_param = nullptr;
    if (!parameter || !parameter->HasFlags(kValueNumeric))
        return;
    auto* numeric = dynamic_cast<CNumericValue*>(parameter);
    if (!numeric)
        return;
    // Bound after the value shows: laying a box out announces no change.
    SetRange(numeric->GetMin(), numeric->GetMax(), numeric->GetValue(nullptr), 1);
    m_param = numeric;
}

void CSpinEditEx::OnValueChanged()
{
    if (!m_param)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", Edit().GetValue());
    m_param->SetValue(std::strtod(text, nullptr));
    if (plat::Window* p = parent())
        p->send(plat::registerMessage(kMsgCompileUpdateData), 0, 0);
}

} // namespace formula
