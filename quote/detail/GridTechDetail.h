// The bar detail of one instrument: history bars asked for in pages reaching further back,
// merged by date, converted to the page's period and listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/instruments/StockDay.h"
#include "data/comm/DayRequestBody.h"
#include "quote/detail/GridTableDetailBase.h"

namespace barcol {
inline constexpr std::uint16_t kDate = 11020;
inline constexpr std::uint16_t kChange = 11021;
inline constexpr std::uint16_t kOpen = 11022;
inline constexpr std::uint16_t kHigh = 11023;
inline constexpr std::uint16_t kLow = 11024;
inline constexpr std::uint16_t kClose = 11025;
inline constexpr std::uint16_t kVolume = 11026;
inline constexpr std::uint16_t kAverageClose = 11027;   // 5价, for sorting only
inline constexpr std::uint16_t kAverageVolume = 11028;  // 5量, for sorting only
} // namespace barcol

// A bar of the display period with its five-bar averages.
struct DetailDisplayBar {
    StockDay bar;
    std::int32_t averageClose = 0;
    std::int32_t averageVolume = 0;
};

class CGridTechDetail : public CGridTableDetailBase {
public:
    static constexpr std::uint16_t kBarRequest = 0x0402;
    static constexpr std::uint16_t kBarAnswerOld = 0x0400;
    static constexpr std::uint16_t kBarRequestSize = 44;
    static constexpr int kAnswerBarSize = 32;
    static constexpr const char* kHelpId = "[F1日线成交明细]";

    explicit CGridTechDetail(CTableBaseWndDetail* host = nullptr);
    ~CGridTechDetail() override;

    void LoadColumns(const std::string& layoutName) override;
    void RebuildTable() override;
    void SetRequestInfo(const RequestInfo* record) override;
    std::unique_ptr<std::uint8_t[]> BuildRequest(std::uint16_t* length, std::uint8_t serial, int mode,
                                                 std::vector<StockUserInfo*>* outStocks = nullptr,
                                                 std::vector<std::vector<std::uint8_t>>* packets = nullptr,
                                                 std::vector<std::uint16_t>* lengths = nullptr) override;
    void OnAnswerPacket(const CommEventRecord* event) override;
    bool FillDetailRow(int row, int item, int priceUnit, std::uint16_t decimals, int preClose) override;
    void RefreshRows(int sortColumnId) override;
    std::uint32_t OnScrollKey(std::uint32_t key) override;
    void OnRefreshDisplay(int kind, int extra) override;
    void* QueryDrawState(plat::Dc*) override { return m_nRememberedRow == -1 ? this : nullptr; }

    double GetBarValue(const DetailDisplayBar& bar, unsigned columnId) const;
    // The date text of a bar: day bars "YYYY/MM/DD", minute bars "YYYY/MM/DD hh:mm".
    static std::string FormatBarDate(std::uint32_t date);

    const std::vector<StockDay>& GetRawBars() const { return m_raw; }
    const std::vector<DetailDisplayBar>& GetDisplayBars() const { return m_display; }
    const DayRequestBody& GetRequestBody() const { return m_body; }
    bool IsRequestDue() const { return m_bRequestDue; }

protected:
    // The body's period number and code and the period name of the period kind.
    void ApplyPeriod();
    // Takes the bars of an answer into the date-ordered buffer and converts it.
    void MergeBars(std::vector<StockDay> bars);

    DayRequestBody m_body;
    int m_nPeriodKind = 0;
    std::string m_strPeriodName;
    std::vector<DetailDisplayBar> m_display;
    std::vector<StockDay> m_raw;
    bool m_bRequestDue = true;
    int m_nRememberedRow = -1;
};
