// The intraday price figure: the minute prices and the average line over the day, scaled
// symmetrically around the base price.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/intraday/DrawTMinuteSeries.h"

class LineSetMap;

class CDrawTStockTrend : public CDrawTMinuteSeries {
public:
    CDrawTStockTrend() = default;
    CDrawTStockTrend(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
        : CDrawTMinuteSeries(rect, margin, option)
    {
    }
    const char* GetRuntimeClass() const override { return "CDrawTStockTrend"; }

    // Slots {minute elements, averages, line-set map, index-ratio flag}: keeps copies, works out
    // the price range and writes the relative range to *range (0.1 while the page's scale mode
    // byte is neither 0 nor 1); a zero count clears the figure and writes 0.
    void SetTrendData(const TrendDataRecord& record, double* range, CKtView* view, int unused);
    void SetReferencePrice(const std::int32_t* cell) { m_pReference = cell; }
    const std::int32_t* GetReferencePrice() const { return m_pReference; }
    void SetBasePrice(std::int32_t price) { m_nBase = price; }
    std::int32_t GetBasePrice() const { return m_nBase; }
    // The page's scale mode byte, read at every data update; not owned.
    void SetScaleModeCell(const std::uint8_t* mode) { m_pScaleMode = mode; }
    void Flip() { m_bFlipped = !m_bFlipped; }
    bool IsFlipped() const { return m_bFlipped; }

    void Draw(plat::Dc* dc, const plat::Rect* clip) override;

    int GetMinuteCount() const { return int(m_minutes.size()); }
    const TrendMinute* MinuteAt(int i) const;
    std::int32_t AverageAt(int i) const;
    bool HasAverages() const { return !m_averages.empty(); }
    std::int32_t GetTop() const { return m_nTop; }
    std::int32_t GetBottom() const { return m_nBottom; }
    const LineSetMap* GetLineSets() const { return m_pLineSets; }
    // The device point of a value at minute i as the figure draws it (after a paint's layout).
    plat::Point PointOf(int i, std::int32_t value) const;

private:
    std::vector<TrendMinute> m_minutes;
    std::vector<std::int32_t> m_averages;
    std::vector<std::uint8_t> m_minuteImages;
    const LineSetMap* m_pLineSets = nullptr;
    const std::int32_t* m_pReference = nullptr;
    const std::uint8_t* m_pScaleMode = nullptr;
    std::int32_t m_nBase = 0;
    std::int32_t m_nTop = 0;
    std::int32_t m_nBottom = 0;
    bool m_bIndexRatio = false;
    bool m_bFlipped = false;
};
