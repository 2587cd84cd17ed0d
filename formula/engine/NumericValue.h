// A number constant or a formula parameter with its optional range, step and note.
#pragma once

#include "formula/engine/Value.h"

#include <optional>

namespace formula {

class CNumericValue : public CValue {
public:
    CNumericValue() { m_flags = kValueNumeric; }
    explicit CNumericValue(double value) : CNumericValue() { SetValue(value); }

    // Value, minimum, maximum, note, step; storing writes absent numbers as 0.0, loading sets all.
    void Serialize(plat::Archive& ar) override;
    // The data pointer is the value itself; an outside pointer given here is copied.
    void SetData(void* data) override;
    double GetValue(ExpCalcContext* frame) override { return m_value.value_or(0.0); }
    void* GetData() override { return m_value ? &*m_value : nullptr; }

    double GetMin() const { return m_min.value_or(0.0); }
    double GetMax() const { return m_max.value_or(0.0); }
    double GetStep() const { return m_step.value_or(0.0); }
    std::string GetNote() const { return m_note.value_or(std::string()); }
    // Three floats in this order: maximum, minimum, value; the step is left alone.
    void SetRange(const float* maxMinValue);
    void CopyFrom(CValue* other);

    void SetValue(double v) { m_value = v; }
    void SetMin(double v) { m_min = v; }
    void SetMax(double v) { m_max = v; }
    void SetStep(double v) { m_step = v; }
    void SetNote(const std::string& note) { m_note = note; }

    bool HasValue() const { return m_value.has_value(); }
    bool HasMin() const { return m_min.has_value(); }
    bool HasMax() const { return m_max.has_value(); }
    bool HasStep() const { return m_step.has_value(); }
    bool HasNote() const { return m_note.has_value(); }

private:
    std::optional<double> m_value, m_min, m_max, m_step;
    std::optional<std::string> m_note;
};

} // namespace formula
