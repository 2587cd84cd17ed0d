// The base of the intraday figures under the price figure: it keeps copies of the per-minute
// series the page hands over and the cursor index, and lays its bars out over the whole day.
#pragma once

#include <cstdint>
#include <vector>

#include "chart/figures/DrawTechKLine.h"
#include "chart/intraday/TrendMinute.h"

class CDrawTMinuteSeries : public CDrawTechKLine {
public:
    CDrawTMinuteSeries() = default;
    CDrawTMinuteSeries(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option);

    const char* GetRuntimeClass() const override { return "CDrawTMinuteSeries"; }
    std::uint32_t GetFigureKindFlags() const override;

    // Keeps `count` int32 values of each of the record's array slots (a null slot stays empty).
    virtual void UpdateData(const TrendDataRecord& record, CKtView* view);
    void SetCursorIndex(int index, CKtView* view, void* unused) { m_nCursor = index; }
    int GetCursorIndex() const { return m_nCursor; }
    int GetFilled() const { return m_nFilled; }
    // Value i of series s; 0 outside what was kept.
    std::int32_t ValueAt(int series, int i) const;
    std::uint32_t GetOption() const { return m_dwOption; }
    // The tick count of a TICK page (0 on minute pages).
    void SetTickCount(int count) { m_nTickCount = count; }
    int GetTickCount() const { return m_nTickCount; }

protected:
    static constexpr int kSeries = 2;
    std::vector<std::int32_t> m_series[kSeries];
    int m_nFilled = 0;
    int m_nCursor = -1;
    int m_nTickCount = 0;
    std::uint32_t m_dwOption = 0;
};
