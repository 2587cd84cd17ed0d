// The interval-statistics dialog (10220) and the range it is opened for. The statistics
// themselves come with the analysis tools; the dialog keeps what the page hands it.
#pragma once

#include "common/instruments/StockDay.h"
#include "platform/controls/Dialog.h"

#include <cstdint>

struct StockUserInfo;

// The chosen range: dates (or packed stamps) and times of day; -1 where nothing is chosen.
struct AreaStatRange {
    std::int32_t start = -1;
    std::int32_t end = -1;
    std::int32_t startExtra = -1;
    std::int32_t endExtra = -1;
    std::int32_t startTime = -1;
    std::int32_t endTime = -1;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    std::uint8_t fromFrame = 0;  // opened by the child frame's command
};

class CAreaStatisticsDlg : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10220;
    // Mode 1: dates, 2: minute stamps with times of day; firstBar null for pages without bars.
    CAreaStatisticsDlg(const StockUserInfo* stock, const StockDay* firstBar, int mode,
                       const AreaStatRange& range, plat::Window* parent = nullptr);

    const StockUserInfo* m_pStock = nullptr;
    bool m_bHasFirstBar = false;
    StockDay m_firstBar;
    int m_nMode = 0;
    AreaStatRange m_range;
};
