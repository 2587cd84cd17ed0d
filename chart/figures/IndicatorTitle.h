// The title record of an indicator: what the painter writes into a figure's title strip.
#pragma once

#include <cstdint>
#include <string>

// Flags of IndicatorTitle::wFlags.
inline constexpr std::uint16_t kTitleNoName = 0x0100;       // parameter text only, highlighted
inline constexpr std::uint16_t kTitleNameOnly = 0x0200;     // icon and name, no parameters or lines
inline constexpr std::uint16_t kTitleObjectMark = 0x0400;   // kept by the indicator object
inline constexpr std::uint16_t kTitleUseAlias = 0x0800;     // show strAlias instead of strName
inline constexpr std::uint16_t kTitleWrongPeriod = 0x2000;  // not for the current period

struct IndicatorTitle {
    std::string strName;
    std::string strAlias;
    std::string strTitle;
    std::uint16_t wFlags = 0;
};
