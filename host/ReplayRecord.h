// The record a page passes when it asks for the replay of a past trading day.
#pragma once

#include "host/CommandIds.h"

#include <cstdint>

struct StockUserInfo;

inline constexpr std::int32_t kReplayCommand = kRightTabTrend;

struct ReplayRecord {
    std::int32_t command = kReplayCommand;
    std::int32_t day = 0;  // YYYYMMDD
    std::int32_t value = 0;
    std::int32_t* valuePointer = nullptr;  // cleared by the day stepping
    StockUserInfo* stock = nullptr;
    std::uint8_t rest[16] = {};
};
