// The minute detail of a market index: one row per minute (kind 102) or five minutes (kind 103)
// with the index value, the rise and fall counts and the period's amount and volume.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quote/detail/GridTableDetailBase.h"

namespace indexcol {
inline constexpr std::uint16_t kTime = 11040;
inline constexpr std::uint16_t kValue = 11041;
inline constexpr std::uint16_t kChange = 11042;
inline constexpr std::uint16_t kChangePercent = 11043;
inline constexpr std::uint16_t kRising = 11044;
inline constexpr std::uint16_t kFalling = 11045;
inline constexpr std::uint16_t kDayAmount = 11046;
inline constexpr std::uint16_t kAmount = 11047;
inline constexpr std::uint16_t kDayVolume = 11048;
inline constexpr std::uint16_t kVolume = 11049;
} // namespace indexcol

// One item of the index minute answer (16 bytes on the wire).
struct IndexMinuteItem {
    static constexpr int kSize = 16;
    std::int32_t value = 0;
    std::int32_t volume = 0;  // cumulative day volume
    float amount = 0;         // cumulative day amount
    std::int16_t rising = 0;
    std::int16_t falling = 0;
};

struct IndexMinuteRow {
    IndexMinuteItem item;
    std::int16_t minute = 0;  // the item's position in the answer, or the pushed time word
    std::int32_t volume = 0;  // of the period
    float amount = 0;         // of the period
};

class CGridMajorIndexDetail : public CGridTableDetailBase {
public:
    static constexpr std::uint16_t kIndexMinuteRequest = 0x0605;
    static constexpr int kFiveMinuteKind = 103;
    static constexpr const char* kOneMinuteHelpId = "[大盘-一分钟成交明细]";
    static constexpr const char* kFiveMinuteHelpId = "[大盘-五分钟成交明细]";

    explicit CGridMajorIndexDetail(CTableBaseWndDetail* host = nullptr);
    ~CGridMajorIndexDetail() override;

    int OnCreate() override;
    void LoadColumns(const std::string& layoutName) override;
    void RebuildTable() override;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                 std::vector<StockUserInfo*>* outStocks = nullptr,
                                                 std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                 std::vector<std::uint16_t>* lengths = nullptr) override;
    void OnAnswerPacket(const CommEventRecord* event) override;
    bool FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose) override;
    void RefreshRows(int sortColumnId) override;
    double GetRowValue(const IndexMinuteRow& row, unsigned columnId) const;
    // A pushed real-time record of the index (body of bodySize bytes).
    void OnPushRecord(const std::uint8_t* record, int bodySize, int count);

    const std::vector<std::unique_ptr<IndexMinuteRow>>& GetRows() const { return m_rows; }
    void ClearRows() { m_rows.clear(); }

private:
    bool IsFiveMinutes() const { return requestInfo.first == kFiveMinuteKind; }
    void TakeAnswer(const std::uint8_t* answer, std::size_t length);

    IndexMinuteItem m_lastMinute;
    std::vector<std::unique_ptr<IndexMinuteRow>> m_rows;
};
