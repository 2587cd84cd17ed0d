// The intraday price figure: the minute prices and the average line over the day (or the
// lines of the page's line map), on a value axis centred on the previous close.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/intraday/DrawTMinuteSeries.h"

class LineSetMap;
struct IntervalStatRange;

// The parameter record of ExchangeParams; 0x7FFFFFFF in a field written leaves it unchanged.
struct TrendScaleParams {
    double step = 0.0;
    std::int32_t maxDeviation = 0;
    std::int32_t prevClose = 0;
};

class CDrawTStockTrend : public CDrawTMinuteSeries {
public:
    CDrawTStockTrend();
    CDrawTStockTrend(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option);
    const char* GetRuntimeClass() const override { return "CDrawTStockTrend"; }
    void Serialize(plat::Archive&) override {}

    // Slots {minute elements, averages, line map, include-average flag}: keeps copies, widens
    // the axis and writes the shared step (0.1 in the page's 10% mode); a zero count clears.
    void SetTrendData(const TrendDataRecord& record, double* sharedStep, PaneHost* view, int unused = 0);
    // The figure keeps its own copy of the price; null changes nothing.
    void SetReferencePrice(const std::int32_t* cell);
    const std::int32_t* GetReferencePrice() const { return m_reference ? &*m_reference : nullptr; }
    void SetPrevClose(std::int32_t price) { m_nBase = price; }
    void SetBasePrice(std::int32_t price) { SetPrevClose(price); }
    std::int32_t GetBasePrice() const { return m_nBase; }
    std::int32_t GetPrevClose() const { return m_nBase; }
    std::int32_t GetMaxDeviation() const { return m_nMaxDeviation; }
    // The page's axis mode byte; the shared step is the one last handed to SetTrendData.
    void SetScaleModeCell(std::uint8_t* mode) { m_pScaleMode = mode; }
    std::uint8_t* GetPageAxisMode() const { return m_pScaleMode; }
    double* GetPageStep() const { return m_pSharedStep; }
    void SetPageStep(double* step) { m_pSharedStep = step; }
    void Flip() { m_bFlipped = !m_bFlipped; }
    void ToggleFlip() { Flip(); }
    bool IsFlipped() const { return m_bFlipped; }
    void SetEnabled(bool on) { m_bEnabled = on; }

    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawReplay(plat::Dc* dc, int value) override;
    void MoveTo(plat::Rect rect) override;
    int ExchangeParams(void* block, int write) override;
    void RecalAxisScalePos(int mode) override;
    int GetBarIndexAt(int x, int y, bool exact) const override;
    std::string GetHelpID(plat::Point point = {}) const override;
    CDoublePoint* PointToPrice(CDoublePoint* out, int x, int y);
    plat::Point* PriceToPoint(const CDoublePoint& data, plat::Point* out);
    // The selection the statistics read: bars and right end.
    void SetSelection(float bars, float rightEnd)
    {
        m_fSelBars = bars;
        m_fSelEnd = rightEnd;
    }
    int FillIntervalStatRange(IntervalStatRange* range) override;

    int GetMinuteCount() const { return int(m_minutes.size()); }
    const TrendMinute* MinuteAt(int i) const;
    std::int32_t AverageAt(int i) const;
    bool HasAverages() const { return !m_averages.empty(); }
    // The values at the top and bottom edges as drawn (exchanged when flipped).
    std::int32_t GetTop() const { return AxisEdge(true); }
    std::int32_t GetBottom() const { return AxisEdge(false); }
    const LineSetMap* GetLineSets() const { return m_pLineSets; }
    // The device point of a value at minute i as the figure draws it (after a paint's layout).
    plat::Point PointOf(int i, std::int32_t value) const;

protected:
    // The edge value of the axis: prevClose +/- rows/2 x step (step prevClose x 0.001 before
    // any data), top and bottom exchanged when flipped and with flip.
    std::int32_t AxisEdge(bool top, bool withFlip = true, bool fallback = true) const;
    double DrawStep(bool fallback) const;
    // Whether the line map holds a line to draw (values and a style, one of them not 0).
    bool HasDrawableLines() const;
    void DrawLineMap(int n, std::int32_t top, std::int32_t bottom);
    // The minute prices as the painter's 10-byte minute records.
    const std::uint8_t* MinuteImages(const std::vector<TrendMinute>& minutes);
    void SetPainterRange(std::int32_t top, std::int32_t bottom, double step);

    std::vector<TrendMinute> m_minutes;
    std::vector<std::int32_t> m_averages;
    std::vector<std::uint8_t> m_minuteImages;
    const LineSetMap* m_pLineSets = nullptr;
    std::optional<std::int32_t> m_reference;
    std::uint8_t* m_pScaleMode = nullptr;
    double* m_pSharedStep = nullptr;
    std::int32_t m_nBase = 0;
    std::int32_t m_nMaxDeviation = 0;
    float m_fSelBars = 0.0f;
    float m_fSelEnd = 0.0f;
    bool m_bEnabled = true;
    bool m_bFlipped = false;
};
