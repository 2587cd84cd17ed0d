// The extended quote table of a stock: last, change, volumes, amount, limit prices, trades and
// volume per trade, inside and outside volume, and the book's totals with two proportional bars.
#pragma once

#include <cstdint>

#include "chart/right/DrawRTable.h"
#include "chart/right/QuoteRecords.h"

class CDrawRStockExtInfo : public CDrawRTable {
public:
    static constexpr int kLines = 13;
    // The entries of the bars and of the book's totals.
    static constexpr int kAskBarEntry = 11;
    static constexpr int kBidBarEntry = 12;

    explicit CDrawRStockExtInfo(const plat::Rect& rect = {}, int kind = 0);
    ~CDrawRStockExtInfo() override;

    const char* GetRuntimeClass() const override { return "CDrawRStockExtInfo"; }
    void Serialize(plat::Archive& ar) override;
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void OnReceiveData(const CommEventRecord* record, PaneHost* view) override;
    // A new instrument starts without the last one's totals.
    void UpdateData(const StockUserInfo* records, int count, PaneHost* view) override;

    virtual void BuildCells(PaneHost* view);
    // The totals of the instrument's items of a ten-level answer; whole items only.
    virtual void ApplyTotals(const std::uint8_t* packet, int length, plat::Dc* dc);
    void ApplyQuote(const StockRealTimeRecord& record, const QuoteOtherData& other, plat::Dc* dc,
                    std::int32_t reference);

    float GetBidTotal() const { return m_fBidTotal; }
    float GetAskTotal() const { return m_fAskTotal; }
    std::int32_t GetTradeCount() const { return m_nTradeCount; }

private:
    void Repaint(PaneCanvas* view);
    std::string PerTradeText() const;

    int m_nKind = 0;
    float m_fBidTotal = 0.0f;
    float m_fAskTotal = 0.0f;
    std::uint32_t m_nTotalVolume = 0;
    std::int32_t m_nTradeCount = 0;
};
