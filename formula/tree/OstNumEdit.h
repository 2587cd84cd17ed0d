// An edit box that takes only a decimal number and shows it with at most three decimals.
#pragma once

#include "platform/controls/Edit.h"

#include <string>

namespace formula {

// The composite box hears its edit box's changes through this registered message.
inline constexpr const char* kMsgNumEditUpdate = "OST NumEdit EditUpdate";

class COstNumEdit : public plat::Edit {
public:
    // The text as a number (0 for no number), clamped to the range.
    virtual double GetValue() const;
    virtual void SetValue(double value);
    // Puts a number outside the range back inside it, with a box naming the range when shown;
    // false when it had to.
    bool TakeRange();
    virtual int CheckRange(double value) const { return 0; }
    virtual double GetMin() const { return 0; }
    virtual double GetMax() const { return 0; }

    // Empty, or a sign, digit or point first, no later sign and at most one later point.
    static bool IsValidNumber(const std::string& text);
    // x shown with three decimals, trailing zeros and point dropped, and zero as nothing.
    static std::string FormatNumber(double value, int decimals);
    // A formatted number without trailing zeros or point, and zero as nothing.
    static std::string TrimmedNumber(const std::string& text);

protected:
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    void onKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
    void onKillFocus(plat::WindowId next) override;
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;

    int m_decimals = 3;
};

} // namespace formula
