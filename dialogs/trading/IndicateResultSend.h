// One row item of the right-pane event lists: an event of an instrument with its condition and
// value texts, as the frame builds it from short-term events and the formula side from results.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/instruments/CodeInfo.h"

struct RadarEventItem;
struct StockUserInfo;

struct IndicateResultSend {
    static constexpr std::size_t kStockBytes = 52;
    // The code record and the name inside the stock image.
    static constexpr std::size_t kCodeAt = 4;
    static constexpr std::size_t kNameAt = 12;
    static constexpr std::size_t kNameBytes = 16;

    std::int32_t nKind = 0;  // 0 a new event; else an update of the value of a listed row
    std::array<std::uint8_t, kStockBytes> stock{};  // the instrument's table record image
    std::string strCondition;
    std::string strTime;
    std::string strValue;
    std::int32_t nFlag = 0;  // non-zero: drawn in red
    std::uint32_t nStamp = 0;

    void SetStock(const StockUserInfo& info);
    CodeInfo GetCode() const;
    // The name field (GBK in the image) as UTF-8, trimmed of white space at both ends.
    std::string GetName() const;
};

// The item of a short-term event: kind 0, condition = the event text, value = the price,
// flag = the event is above the previous close.
IndicateResultSend IndicateResultFromRadarEvent(const RadarEventItem& item);
