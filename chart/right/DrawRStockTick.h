// The tick list under the quote form: the latest trades, newest at the bottom, with variants
// for Shenzhen stocks, futures, foreign and forex instruments and the index panes.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRStockTick : public CDrawRTable {
public:
    // Column layouts.
    static constexpr int kModeStock = 0;
    static constexpr int kModeShenzhen = 1;
    static constexpr int kModeFutures = 2;
    static constexpr int kModeForeign = 3;
    static constexpr int kModeForex = 4;
    static constexpr int kModeIndex = 5;
    // The rows a 0x0305 answer lists at most.
    static constexpr int kTrendTicks = 18;
    // Index mode asks the quotes of at most this many other indexes of the market.
    static constexpr std::uint16_t kIndexRequestType = 0x0201;
    static constexpr int kIndexRequestCodes = 20;

    explicit CDrawRStockTick(const plat::Rect& rect = {});
    ~CDrawRStockTick() override;

    const char* GetRuntimeClass() const override { return "CDrawRStockTick"; }
    void Serialize(plat::Archive& ar) override;
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, int x, int y) override;
    int OnToolKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags, PaneHost* view) override;
    std::uint8_t* GetRequestData(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
                                 int reserved, std::vector<std::uint8_t*>* buffers,
                                 std::vector<std::uint16_t>* lengths) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;
    void ApplyProperty(int first, int second) override {}

    // 0 when the mode is the current one (nothing is rebuilt), else 1.
    int BuildCells(PaneHost* view, int mode);
    // packetType: the answer the trade comes from (0x0B08 and 0x0B09 list line numbers); line
    // -1 appends; reference 0 is the instrument's previous close. True when a line was written.
    bool AddTick(const StockTick& tick, int line, plat::Dc* dc, std::int32_t reference, std::uint16_t packetType);

    // One line of index mode for the index info with its record; the line already naming it is
    // rewritten, else one is appended. line -1 looks the line up. True when a line was written.
    bool UpdateIndexRow(const StockUserInfo* info, const IndexRealTimeRecord& record, int line, plat::Dc* dc);

    int GetMode() const { return m_nMode; }
    std::uint8_t GetVariant() const { return m_cVariant; }
    void SetVariant(std::uint8_t variant) { m_cVariant = variant; }
    std::uint32_t GetLastVolume() const { return m_nLastVolume; }
    int GetLotSize() const { return m_nLotSize; }

private:
    void ResetTicks();
    void ScrollToNewest(int extra);
    void Repaint(PaneCanvas* view);
    void TakeTickList(const std::uint8_t* p, int length, std::uint16_t type);
    void TakeHistoryTicks(const std::uint8_t* p, int length);
    void TakePushedTicks(const std::uint8_t* p, int length);
    // The index items of a quote answer of the list's exchange; pushes take every one, quote
    // lists only those with a price. The number of lines written.
    int TakeIndexItems(const std::uint8_t* p, int length, bool push);
    void TakePushedQuote(const std::uint8_t* p, int length, PaneHost* view);

    std::uint32_t m_nLastVolume = 0;
    std::int32_t m_nLastPrice = 0;
    std::int32_t m_nPriceUnit = 1000;
    std::int16_t m_nDecimals = 2;
    std::int32_t m_nLotSize = 100;
    std::int32_t m_nLastCount = 0;
    std::int32_t m_nBidRef = 0;
    std::int32_t m_nAskRef = 0;
    std::int16_t m_nLastMinute = -1;
    // The minute index each written line shows (kNoMinute for a line-number line).
    static constexpr std::int16_t kNoMinute = -1;
    std::vector<std::int16_t> m_rowMinutes;
    std::int32_t m_nLastTime = -1;
    std::int32_t m_nMode = -1;
    std::int16_t m_nLastSecond = 0;
    std::uint8_t m_cVariant = 0;
};
