#include "formula/engine/NumericValue.h"

namespace formula {

void CNumericValue::SetData(void* data)
{
    if (data)
        m_value = *static_cast<double*>(data);
    else
        m_value.reset();
}

void CNumericValue::SetRange(const float* maxMinValue)
{
    if (!maxMinValue)
        return;
    m_max = maxMinValue[0];
    m_min = maxMinValue[1];
    m_value = maxMinValue[2];
}

void CNumericValue::CopyFrom(CValue* other)
{
    if (!other || !other->HasFlags(kValueNumeric))
        return;
    auto* n = static_cast<CNumericValue*>(other);
    m_value = n->GetValue(nullptr);
    m_min = n->GetMin();
    m_max = n->GetMax();
    m_step = n->GetStep();
}

} // namespace formula
