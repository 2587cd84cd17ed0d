#include "formula/engine/NumericValue.h"

#include "platform/base/Archive.h"

namespace formula {

void CNumericValue::SetData(void* data)
{
    if (data)
        m_value = *static_cast<double*>(data);
    else
        m_value.reset();
}

void CNumericValue::Serialize(plat::Archive& ar)
{
    if (ar.isStoring()) {
        ar.writeF64(GetValue(nullptr));
        ar.writeF64(GetMin());
        ar.writeF64(GetMax());
        ar.writeString(GetNote());
        ar.writeF64(GetStep());
        return;
    }
    double value = 0, min = 0, max = 0, step = 0;
    std::string note;
    ar.readF64(value);
    ar.readF64(min);
    ar.readF64(max);
    ar.readString(note);
    ar.readF64(step);
    SetValue(value);
    SetMin(min);
    SetMax(max);
    SetNote(note);
    SetStep(step);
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
