// An up-down control that steps a floating-point value held as text in its buddy window.
#pragma once

#include "platform/controls/SpinButton.h"

#include <string>

class CNumSpinCtrl : public plat::SpinButton {
public:
    static constexpr int kMaxIntegerRange = 32767;

    CNumSpinCtrl();
    ~CNumSpinCtrl() override { destroy(); }

    // Creates the control; its creation applies the stored range and step (onCreate).
    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);
    // Takes over an existing window: the stored range and step are applied again.
    void PreSubclassWindow() { SetRangeAndDelta(m_dMinimum, m_dMaximum, m_dStep); }

    void SetRangeAndDelta(double minimum, double maximum, double step);
    void SetValue(double value);
    double GetValue() const;
    void SetDigits(int decimals) { m_nDecimals = decimals; }
    void SetTextFormat(const char* format) { m_strFormat = format ? format : ""; }
    void SetZeroTrim(bool trim) { m_bTrimZeros = trim; }

    int GetIntegerRange() const { return m_nIntegerRange; }
    double GetMinimum() const { return m_dMinimum; }
    double GetMaximum() const { return m_dMaximum; }
    double GetStep() const { return m_dStep; }
    // The text the value would be written with into the buddy.
    std::string FormatValue(double value) const;
    // Whether a caller's format holds exactly one floating conversion and no other.
    static bool IsSingleFloatFormat(const std::string& format);

protected:
    int onCreate() override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

private:
    void SyncIntegerPos(double value);
    void WriteBuddyText(double value);
    void OnDeltaPos(int delta);

    double m_dMinimum = 0.0;
    double m_dMaximum = 100.0;
    double m_dStep = 1.0;
    int m_nIntegerRange = 100;
    int m_nDecimals = -1;
    std::string m_strFormat;
    bool m_bTrimZeros = true;
    char m_cDecimalPoint = '.';
};
