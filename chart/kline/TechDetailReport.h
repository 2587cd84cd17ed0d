// The detail-report request of the K-line page's F1 and F2 keys, handed to its view under the
// registered message "OST_OPEN_DETAIL_REPORT" (in-process only: it carries pointers).
#pragma once

#include <cstdint>

#include "common/instruments/StockDay.h"

struct StockUserInfo;

inline constexpr std::int32_t kTechDetailReportKind = 101;

struct TechDetailReportRequest {
    std::int32_t kind = kTechDetailReportKind;
    std::int32_t reserved = 0;
    const StockDay* bars = nullptr;  // the main bars, not owned
    const int* count = nullptr;      // their count, kept by the page
    StockUserInfo* stock = nullptr;  // the current instrument, not owned
};
