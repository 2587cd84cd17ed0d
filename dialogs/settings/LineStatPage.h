// The line-state page "直线状态" of a drawn line: up to twelve numbers, each behind its own
// check box; a slot of 0 or less is unused.
#pragma once

#include "controls/OstPropertyPage.h"

#include <array>
#include <cstdint>

class CLineStatPage : public COstPropertyPage {
public:
    static constexpr std::uint32_t kTemplateId = 205;
    static constexpr int kValueCount = 12;
    static constexpr int kFirstCheckId = 1125;
    static constexpr int kFirstValueEditId = 1140;  // each edit is its check box's id + 15

    CLineStatPage();

    // A box checked enables its edit and gives it the focus; unchecked, the edit is emptied.
    void OnCheck(int slot);
    bool onApply() override;

    std::array<double, kValueCount> m_values{};

protected:
    bool OnInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
};
