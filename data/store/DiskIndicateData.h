// Live bar series of indicators, kept per instrument and folded forward by every quote.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/instruments/StockDay.h"
#include "data/store/IndicatorPeriods.h"

constexpr int kQuoteHeadSize = 24;
constexpr int kQuoteRecordSize = 112;

// One series of bars of one period.
struct IndicatorSeries {
    std::vector<StockDay> bars;
    IndicatorDescriptor descriptor;
    uint32_t lastVolume = 0;  // of the last quote folded in; 0 = none yet
    float lastAmount = 0;
    int priceUnit = 1;
    int64_t barTime = 0;      // calendar time of the current bar; 0 = not set
};

// The latest quote of an instrument and its series by key text.
struct IndicatorCodeEntry {
    std::array<uint8_t, kQuoteHeadSize> head = {};
    std::array<uint8_t, kQuoteRecordSize> record = {};
    std::unordered_map<std::string, std::unique_ptr<IndicatorSeries>> series;
};

class CDiskIndicateData {
public:
    CDiskIndicateData() = default;
    virtual ~CDiskIndicateData() = default;
    CDiskIndicateData(const CDiskIndicateData&) = delete;
    CDiskIndicateData& operator=(const CDiskIndicateData&) = delete;

    // Keyed by the code text, futures contracts folded to their month.
    std::unordered_map<std::string, std::unique_ptr<IndicatorCodeEntry>> entries;
};

// Kinds 1-6 have their own data; every other kind shares a seventh.
CDiskIndicateData* GetDiskIndicateData(int kind);

// The code's entry, made when missing and create is set; null for a null code.
IndicatorCodeEntry* FindCodeEntry(CDiskIndicateData* data, const CodeInfo* code, bool create);
// The series of the descriptor's code and key, or null.
IndicatorSeries* FindSeries(CDiskIndicateData* data, const IndicatorDescriptor* descriptor);
// Registers (1) or replaces (0) the series of the descriptor with a copy of the bars; -1 when
// the descriptor has no key.
int RegisterSeries(CDiskIndicateData* data, const CodeInfo* code, const IndicatorDescriptor& descriptor,
                   std::span<const StockDay> bars);
// Replaces the bars and descriptor of the entry's series of the descriptor's key (0), or enters a
// new series with the price unit (1); -1 when the descriptor has no key.
int AddOrReplaceSeries(IndicatorCodeEntry* entry, const IndicatorDescriptor& descriptor,
                       std::span<const StockDay> bars, int priceUnit);
// Keeps the quote in the entry and folds it into every series of the entry.
void UpdateAllSeries(IndicatorCodeEntry* entry, std::span<const uint8_t> record, std::span<const uint8_t> head);
// The same for the series whose current bar is not later than the quote.
void UpdateSeriesUpTo(IndicatorCodeEntry* entry, std::span<const uint8_t> record, std::span<const uint8_t> head);
// Folds the entry's quote into one series.
void UpdateSeriesWithQuote(IndicatorSeries& series, const IndicatorCodeEntry& entry);
