// The two-column grid of the finance and value panels: a field name and its value per row.
#pragma once

#include "quote/right/GridRightBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace financecol {
inline constexpr std::uint16_t kField = 11080;
inline constexpr std::uint16_t kData = 11081;
} // namespace financecol

// The value panel's figures: the first 68 bytes of the last 0x0606 answer, updated by pushes.
struct ValuePanelRecord {
    static constexpr std::size_t kSize = 68;
    static constexpr std::size_t kMinutesAt = 16;
    static constexpr std::size_t kVolumeAt = 20;
    static constexpr std::size_t kAmountAt = 24;
    static constexpr std::size_t kLastAt = 28;
    static constexpr std::size_t kTradesAt = 32;
    static constexpr std::size_t kAveragesAt = 36;  // 10-, 20- and 50-day averages, then highs and lows
    std::uint8_t bytes[kSize] = {};

    std::int32_t I32(std::size_t at) const;
    void PutI32(std::size_t at, std::int32_t value);
    std::int32_t Minutes() const { return I32(kMinutesAt); }
    std::uint32_t Volume() const { return static_cast<std::uint32_t>(I32(kVolumeAt)); }
    float Amount() const;
    std::int32_t Last() const { return I32(kLastAt); }
    std::int32_t Trades() const { return I32(kTradesAt); }
};

// A finance value as the panel shows it: divided, cut to two decimals above 0.01, trailing
// zeros and point dropped, a blank before a negative value, the unit after; empty for 0.
std::string FormatFinanceValue(double value, double divisor, const std::string& unit);

class CGridFinance : public CGridRightBase {
public:
    static constexpr std::uint32_t kDisplayMode = 0x80001;
    static constexpr std::uint16_t kLimitRequest = 0x0207;
    static constexpr std::uint16_t kValueRequest = 0x0606;
    static constexpr std::uint16_t kRequestSize = 28;
    static constexpr std::size_t kLimitAnswerSize = 36;
    static constexpr const char* kHelpId = "[商品-右小图财]";

    CGridFinance();
    ~CGridFinance() override;
    // A panel's grid made in its host: no rows, no fixed rows; null when the window can't be made.
    static std::unique_ptr<CGridFinance> MakePanelGrid(plat::Window& host, std::uint32_t id, const char* helpId);

    std::string GetGridName() override { return "财务报表"; }
    void LoadColumns(const std::string& layoutName) override;
    bool IsTabNavigationEnabled() override { return false; }
    bool IsFixedLayout() override { return true; }
    bool HasVertScrollBar() override { return false; }
    bool HasHorzScrollBar() override { return false; }
    void OnChar(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    // The panel's stock (its host's).
    StockUserInfo* GetFocusRowData() override;
    int OnCreate() override;

    // Writes row k: the name in the field column (a row appended when k does not exist) and the
    // value in the data column.
    void SetNameValueRow(int row, const std::string& name, const std::string& value);

    // The value panel's 0x0606 request; the 0x0207 one goes to the lists when both are given.
    // Null without a stock.
    std::unique_ptr<std::uint8_t[]> BuildRequest(StockUserInfo** stock, int index, std::uint16_t* length,
                                                 std::vector<std::vector<std::uint8_t>>* packets,
                                                 std::vector<std::uint16_t>* lengths);
    // The table request of the grid's rows stays the grid's.
    using CGridRightBase::BuildRequest;
    void OnQuoteTableAnswer(const std::uint8_t* answer, const std::uint8_t* records, int count,
                            const CommEventRecord* event) override;
    void OnPushUpdate(const std::uint8_t* answer, const std::uint8_t* records, int count,
                      const CommEventRecord* event) override;
    // Rows 0 and 1 from the limit answer's part from byte 20.
    void FillLimitPrices(const std::uint8_t* at);
    // Rows 2 to 17.
    void FillValueRows(ValuePanelRecord& record);
    const ValuePanelRecord* GetValueRecord() const { return m_pValueRecord.get(); }

private:
    // The grid serves the value panel only under its host.
    bool UnderValueHost() const;
    std::unique_ptr<std::uint8_t[]> BuildOneRequest(std::uint16_t type, const StockUserInfo& stock, int index);
    ValuePanelRecord& ValueRecord();
    std::unique_ptr<ValuePanelRecord> m_pValueRecord;
};
