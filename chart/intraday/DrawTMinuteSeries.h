// The base of the intraday figures: it keeps copies of the per-minute series the page hands
// over (the page's arrays grow and move, so a kept pointer could dangle), the cursor index,
// the axis step and lays its minutes out over the whole day.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "chart/figures/DrawTechKLine.h"
#include "chart/intraday/TrendMinute.h"

struct ColorProperty;

// A figure with both styles draws nothing.
inline constexpr std::uint32_t kIntradayHiddenStyleA = 0x4000;
inline constexpr std::uint32_t kIntradayHiddenStyleB = 0x800000;
// The title offset is the title width less this.
inline constexpr int kIntradayTitleShift = 70;

class CDrawTMinuteSeries : public CDrawTechKLine {
public:
    CDrawTMinuteSeries() = default;
    CDrawTMinuteSeries(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option);

    const char* GetRuntimeClass() const override { return "CDrawTMinuteSeries"; }
    std::uint32_t GetFigureKindFlags() const override;
    // A formula's values as a K-line pane names them: a volume formula's whole, any other's with
    // the price's decimals (the volume figure's own none would name MACD's 0.08 as 0).
    int TitleDecimals() const override;

    // Keeps `count` int32 values of each of the record's array slots (a null slot stays empty).
    virtual void UpdateData(const TrendDataRecord& record, PaneHost* view);
    // The cursor's minute; a formula on the figure names its values there (drawn at once with a dc).
    void SetCursorIndex(int index, PaneHost* view, plat::Dc* dc);
    int GetCursorIndex() const { return m_nCursor; }
    int GetFilled() const { return m_nFilled; }
    // Value i of series s; 0 outside what was kept.
    std::int32_t ValueAt(int series, int i) const;
    std::uint32_t GetOption() const { return m_dwOption; }
    // The tick count of a TICK page (0 on minute pages).
    void SetTickCount(int count) { m_nTickCount = count; }
    int GetTickCount() const { return m_nTickCount; }

    // The intraday layout; the price figures then make the row count even (the base price on
    // the middle grid line; 6 rows on a TICK page).
    void RecalAxisScalePos(int mode) override;
    // The value per grid row.
    double GetAxisStep() const { return m_dAxisStep; }
    void SetAxisStep(double step) { m_dAxisStep = step; }
    std::int32_t GetMaxInt() const { return std::int32_t(m_valueMax.value); }
    std::int32_t GetMinInt() const { return std::int32_t(m_valueMin.value); }
    // Minutes shown of own: min(own - start, min(data count - start, visible)).
    int VisibleMinutes(int own) const;
    // The value of the entry by name, null when missing.
    static const ColorProperty* Entry(const char* name);

protected:
    // Keeps the first `count` values of src (a first of 0 replaces the copy, else the copy is
    // refreshed from first); at most the data count is read.
    template <class T>
    int KeepCopy(std::vector<T>& copy, const T* src, int first, int count) const
    {
        const int n = std::max(0, std::min(count, m_nDataCount));
        if (!src || n == 0) {
            copy.clear();
            return 0;
        }
        const int from = first <= 0 || int(copy.size()) < std::min(first, n) ? 0 : std::min(first, n);
        copy.resize(std::size_t(n));
        std::copy(src + from, src + n, copy.begin() + from);
        return n;
    }
    // The invalidation rule: an unchanged range repaints the plot, else the whole object.
    void InvalidateAfter(bool unchanged, PaneHost* view);
    // The range rule: step = (max - min) / rows.
    void ApplyRangeRule();
    // Rows of the painter's plot (even when m_bEvenRows).
    void TakeRows();
    // The figure's plot: its rectangle less the painter's margins for the states it has.
    void ApplyAxisMargins();
    // The trading minutes of the instrument's market day; 0 when unknown.
    int DayMinutes() const;
    bool HasParentStyle(std::uint32_t bits) const;

    static constexpr int kSeries = 2;
    std::vector<std::int32_t> m_series[kSeries];
    int m_nFilled = 0;
    int m_nCursor = -1;
    int m_nPrevCursor = -1;
    int m_nTickCount = 0;
    std::uint32_t m_dwOption = 0;
    double m_dAxisStep = 0.0;
    bool m_bEvenRows = false;
    int m_nTitleShift = 0;
};
