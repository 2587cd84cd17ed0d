// The tick-by-tick detail of one instrument: the day's trades from the tick list answer,
// extended by tick pushes and real-time quote pushes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/right/QuoteRecords.h"
#include "quote/detail/GridTableDetailBase.h"

namespace tickcol {
inline constexpr std::uint16_t kTime = 11000;
inline constexpr std::uint16_t kPrice = 11001;
inline constexpr std::uint16_t kChange = 11002;
inline constexpr std::uint16_t kBid = 11003;
inline constexpr std::uint16_t kAsk = 11004;
inline constexpr std::uint16_t kVolume = 11005;
inline constexpr std::uint16_t kOpenInterest = 11007;
inline constexpr std::uint16_t kNature = 11008;
} // namespace tickcol

class CGridTrendDetail : public CGridTableDetailBase {
public:
    static constexpr std::uint16_t kTickListRequest = 0x0601;
    static constexpr std::uint16_t kTickPushRequest = 0x0A06;
    static constexpr const char* kHelpId = "[F1分笔成交明细]";

    explicit CGridTrendDetail(CTableBaseWndDetail* host = nullptr);
    ~CGridTrendDetail() override;

    // Deletes every tick.
    virtual void ClearTicks();
    // The sort key of a tick for a column (the previous tick is not used).
    virtual double GetTickValue(const StockTick* tick, const StockTick* previous, unsigned columnId);

    void LoadColumns(const std::string& layoutName) override;
    void RebuildTable() override;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                 std::vector<StockUserInfo*>* outStocks = nullptr,
                                                 std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                 std::vector<std::uint16_t>* lengths = nullptr) override;
    void SetRequestInfo(const RequestInfo* record) override;
    void OnAnswerPacket(const CommEventRecord* event) override;
    bool FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose) override;
    void RefreshRows(int sortColumnId) override;
    std::uint32_t RowRequestFlags() override;

    const std::vector<std::unique_ptr<StockTick>>& GetTicks() const { return m_ticks; }
    int GetHandUnit() const { return m_nHandUnit; }
    int GetLastCumulativeVolume() const { return m_nLastCumVolume; }

protected:
    // The list answer's ticks (whole items only) in place of the list.
    void TakeAnswerTicks(const std::uint8_t* answer, std::size_t length);
    // Pushed ticks appended until one is older than, or at the price of, the last tick, or a
    // new display page opened.
    void AppendPushedTicks(const std::uint8_t* items, int count);
    // A real-time record of the current stock (body of bodySize bytes) taken in as one tick.
    void TakePushedQuote(const std::uint8_t* record, int bodySize);

    std::vector<std::unique_ptr<StockTick>> m_ticks;
    int m_nHandUnit = 100;
    int m_nLastCumVolume = 0;

private:
    // Grows the scroll range with the list when the new tick lies past it.
    void GrowScrollRangeIfNeeded();
};
