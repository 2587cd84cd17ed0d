// The period a K-line page shows: its code (1-5 minutes, 6 day, 7 week, 8 month, 9 multiple,
// 10 180 minutes...), name and multi-period type, the period record its K-line request carries,
// and the units the instrument's prices and volumes count in.
#pragma once

#include <cstdint>
#include <string>

#include "chart/kline/PeriodRecord.h"

struct TechPagePeriod {
    int code = 6;
    std::string name = "日线";
    // Of a multiple period (code 9): 0 days, 1 minutes, 2 seconds.
    int multiType = 0;
    PeriodRecord record;
    int volumeUnit = 1;
    int priceUnit = 1000;
    std::int16_t priceDecimals = 2;

    bool IsSecondPeriod() const { return code == 9 && multiType == 2; }
    bool IsDayPeriod() const { return code == 6; }
    // The code in the low, the multi-period type in the high 16 bits.
    std::uint32_t GetPeriodState() const
    {
        return std::uint32_t(std::uint16_t(code)) | (std::uint32_t(std::uint16_t(multiType)) << 16);
    }
};
