#include "controls/NumSpinCtrl.h"

#include "platform/base/NumericLocale.h"
#include "platform/controls/ControlMessages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr double kSpinTolerance = 1e-9;

std::string FormatDouble(const char* format, double value)
{
    char buf[512];
    buf[0] = 0;  // a conversion that fails leaves an empty text
    if (std::snprintf(buf, sizeof buf, format, value) < 0) return {};
    return buf;
}

// Trailing zeros, then a trailing point, off a fixed-form number.
void TrimFixed(std::string& s, char point)
{
    if (s.find(point) == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == point) s.pop_back();
}

} // namespace

CNumSpinCtrl::CNumSpinCtrl()
{
    const std::string point = plat::numericLocale().decimalPoint;
    if (!point.empty()) m_cDecimalPoint = point[0];
}

bool CNumSpinCtrl::Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id)
{
    return create(style, rect, parent, id);
}

int CNumSpinCtrl::onCreate()
{
    const int result = plat::SpinButton::onCreate();
    if (result != -1) SetRangeAndDelta(m_dMinimum, m_dMaximum, m_dStep);
    return result;
}

void CNumSpinCtrl::SetRangeAndDelta(double minimum, double maximum, double step)
{
    m_dMinimum = minimum;
    m_dMaximum = maximum;
    m_dStep = step;
    if (step == 0.0) return;
    const double steps = std::fabs((maximum - minimum) / step);
    m_nIntegerRange = steps >= kMaxIntegerRange ? kMaxIntegerRange : int(steps);
    if (!exists()) return;
    send(plat::UDM_SETRANGE32, 0, plat::LParam(m_nIntegerRange));
    SyncIntegerPos(GetValue());
}

void CNumSpinCtrl::SyncIntegerPos(double x)
{
    if (m_dMinimum == m_dMaximum || !exists()) return;
    int pos = 0;
    if (x < m_dMinimum) pos = 0;
    else if (x > m_dMaximum) pos = m_nIntegerRange;
    else pos = int(m_nIntegerRange * (x - m_dMinimum) / (m_dMaximum - m_dMinimum) + 0.5);
    send(plat::UDM_SETPOS, 0, plat::LParam(std::uint16_t(pos)));
}

void CNumSpinCtrl::SetValue(double value)
{
    WriteBuddyText(value);
    SyncIntegerPos(value);
}

double CNumSpinCtrl::GetValue() const
{
    plat::Window* b = buddy();
    if (!b) return 0.0;
    return std::atof(b->text().c_str());
}

bool CNumSpinCtrl::IsSingleFloatFormat(const std::string& f)
{
    int floats = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        ++i;
        if (i < f.size() && f[i] == '%') continue;
        while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos) ++i;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
        if (i < f.size() && f[i] == '.') {
            ++i;
            while (i < f.size() && f[i] >= '0' && f[i] <= '9') ++i;
        }
        if (i >= f.size()) return false;
        const char c = f[i];
        if (c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G') ++floats;
        else return false;  // any other conversion, a '*' width or a length modifier
    }
    return floats == 1;
}

std::string CNumSpinCtrl::FormatValue(double x) const
{
    // A caller's format is used only when it takes exactly one double.
    if (!m_strFormat.empty() && IsSingleFloatFormat(m_strFormat)) return FormatDouble(m_strFormat.c_str(), x);
    if (m_nDecimals < 0) return FormatDouble("%g", x);
    const std::string general = FormatDouble("%g", x);
    const bool exponent = general.find('e') != std::string::npos;
    char format[32];
    std::snprintf(format, sizeof format, exponent ? "%%.%de" : "%%.%df", m_nDecimals);
    std::string s = FormatDouble(format, x);
    if (!m_bTrimZeros || s.find(m_cDecimalPoint) == std::string::npos) return s;
    if (!exponent) {
        TrimFixed(s, m_cDecimalPoint);
        return s;
    }
    const std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    TrimFixed(mantissa, m_cDecimalPoint);
    return mantissa + s.substr(e);
}

void CNumSpinCtrl::WriteBuddyText(double x)
{
    plat::Window* b = buddy();
    if (!b) return;
    b->setText(FormatValue(x));
}

void CNumSpinCtrl::OnDeltaPos(int delta)
{
    const double v = GetValue();
    double e = v + delta * m_dStep;
    if (delta < 0) {
        const double g = std::max(e, m_dMinimum);
        const double tolerance = std::max(std::fabs(g * kSpinTolerance), kSpinTolerance);
        if (m_dMinimum - e > tolerance) e = (style() & plat::UDS_WRAP) ? m_dMaximum : m_dMinimum;
    } else {
        const double g = std::max(e, m_dMaximum);
        const double tolerance = std::max(std::fabs(g * kSpinTolerance), kSpinTolerance);
        if (e - m_dMaximum > tolerance) e = (style() & plat::UDS_WRAP) ? m_dMinimum : m_dMaximum;
    }
    WriteBuddyText(e);
}

bool CNumSpinCtrl::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l) return false;
    auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
    if (header->code != plat::UDN_DELTAPOS || header->from != id()) return false;
    OnDeltaPos(reinterpret_cast<plat::NmUpDown*>(header)->iDelta);
    *result = 0;  // the control moves its own position too
    return true;
}
