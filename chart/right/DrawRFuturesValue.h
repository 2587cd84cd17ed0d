// The price statistics of a futures instrument: 10-, 20- and 50-day average prices, the month's
// and the 52 weeks' high and low, asked with a request of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/right/DrawRTable.h"

class CDrawRFuturesValue : public CDrawRTable {
public:
    static constexpr std::uint16_t kStatisticsRequestType = 0x060A;
    static constexpr int kLines = 7;

    explicit CDrawRFuturesValue(const plat::Rect& rect = {});
    ~CDrawRFuturesValue() override;

    const char* GetRuntimeClass() const override { return "CDrawRFuturesValue"; }
    void Serialize(plat::Archive& ar) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    // The arrows move the first visible row, not the current cell.
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;

    void BuildCells(PaneHost* view);
    // True when the answer was whole and written.
    bool ApplyStatistics(const std::uint8_t* answer, int length, plat::Dc* dc);
};
