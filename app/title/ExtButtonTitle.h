// The text buttons of a page title bar ("菜单", "图表", "窗口"): buttons that tell the painter they
// carry a menu.
#pragma once

#include "platform/controls/Button.h"

#include <cstdint>

inline constexpr std::uint32_t kTitleMenuButton = 1201;
inline constexpr std::uint32_t kTitleChartButton = 1202;
inline constexpr std::uint32_t kTitleWindowButton = 1203;

class CExtButtonTitle : public plat::Button {
public:
    // True for the three title buttons, so they are drawn as menu buttons.
    bool IsMenuAttached() const
    {
        const std::uint32_t id = controlId();
        return id >= kTitleMenuButton && id <= kTitleWindowButton;
    }
};
