#include "formula/tree/OstNumEdit.h"

#include "common/TextFormat.h"
#include "formula/engine/FormulaText.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Input.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace formula {

bool COstNumEdit::IsValidNumber(const std::string& text)
{
    if (text.empty())
        return true;
    const char first = text[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == '-' || first == '+'))
        return false;
    int points = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '-' || text[i] == '+')
            return false;
        if (text[i] == '.' && ++points > 1)
            return false;
    }
    return true;
}

std::string COstNumEdit::FormatNumber(double value, int decimals)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%0.%df", decimals);
    char text[64];
    std::snprintf(text, sizeof text, format, value + 0.5 / std::pow(10.0, decimals + 1));
    return TrimmedNumber(text);
}

std::string COstNumEdit::TrimmedNumber(const std::string& text)
{
    std::string out = TrimNumberText(text);
    // Zero shows as an empty box.
    if (out == "0")
        out.clear();
    return out;
}

double COstNumEdit::GetValue() const
{
    const double v = std::strtod(text().c_str(), nullptr);
    const int range = CheckRange(v);
    if (range < 0)
        return GetMin();
    if (range > 0)
        return GetMax();
    return v;
}

void COstNumEdit::SetValue(double value) { setText(FormatNumber(value, m_decimals)); }

void COstNumEdit::onChar(uint32_t ch, uint32_t repeat, uint32_t flags)
{
    const bool passes = (ch >= '0' && ch <= '9') || ch == '\b' || ch == '+' || ch == '-' || ch == '.';
    if (!passes)
        return;
    const std::string before = text();
    // The box applies the character itself, so a sent character types as a pressed one does.
    if (ch == '\b') {
        int start = 0, end = 0;
        getSel(&start, &end);
        if (start == end && start > 0)
            setSel(start - 1, start);
        replaceSel(std::string());
    } else {
        replaceSel(std::string(1, static_cast<char>(ch)));
    }
    if (!IsValidNumber(text()))
        setText(before);
}

void COstNumEdit::onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags)
{
    // A key that types a character reaches the box as that character (onChar), which the box
    // applies itself: the standard edit typing it as well would type it twice. Moving, deleting
    // and the Ctrl shortcuts stay the standard edit's.
    const bool control = plat::getKeyState(plat::VK_CONTROL) < 0 || plat::getKeyState(plat::VK_MENU) < 0;
    const bool types = vk == plat::VK_BACK || vk == plat::VK_SPACE || (vk >= '0' && vk <= '9') ||
                       (vk >= 'A' && vk <= 'Z') || (vk >= plat::VK_NUMPAD0 && vk <= plat::VK_DIVIDE) ||
                       (vk >= plat::VK_OEM_1 && vk <= plat::VK_OEM_7);
    if (types && !control)
        return;
    plat::Edit::onKeyDown(vk, repeat, flags);
}

void COstNumEdit::onKillFocus(plat::WindowId next)
{
    plat::Edit::onKillFocus(next);
    TakeRange();
}

bool COstNumEdit::TakeRange()
{
    const std::string typed = text();
    const double shown = std::strtod(typed.c_str(), nullptr);
    const double value = GetValue();
    if (value == shown)
        return true;
    SetValue(value);
    // A number outside the range is not taken quietly: the box says which range holds.
    if (CheckRange(shown) == 0 || !isVisible())
        return true;
    const auto number = [](double v) { return TrimNumberText(FormatText("%.3f", v)); };
    plat::messageBox(topLevel(), std::string(kOutOfRangeHeading) + "\n" +
                                     OutOfRangeLine(typed, number(GetMin()), number(GetMax()), number(value)),
                     {}, plat::MB_OK | plat::MB_ICONWARNING);
    return false;
}

bool COstNumEdit::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg == plat::WM_COMMAND && plat::hiWord(w) == plat::EN_UPDATE) {
        if (plat::Window* p = parent())
            p->send(plat::registerMessage(kMsgNumEditUpdate));
    }
    return false;
}

} // namespace formula
