// The shared design of the small intraday indicator figures (buying/selling power, volume
// ratio, total holding, index ADL and long/short): one or two kept minute series, a value
// range that only widens, a title strip with the values of the cursor minute.
#pragma once

#include <string>
#include <vector>

#include "chart/intraday/DrawTMinuteSeries.h"
#include "chart/painter/ToptextType.h"

class CDrawTIndicatorSeries : public CDrawTMinuteSeries {
public:
    // What tells the five figures apart.
    struct Traits {
        const char* help = "";
        int titleStrip = 15;
        std::uint32_t painterState = 0x4000;
        const char* scaleEntry = "";
        int unitMode = 0;            // 0 price unit and decimals, 1 100 and decimals, 2 1 and 0
        bool pointsWithBlank = true;  // points per line n + rightBlank, else n
        bool lastOnNegativeCursor = true;
        bool rangeRectOfMinutes = false;  // an unchanged range repaints the minutes' rectangle
        int titleMinHeight = 0;           // title values drawn when the height is above this (-1 always)
    };

    CDrawTIndicatorSeries() = default;
    CDrawTIndicatorSeries(const plat::Rect& rect, const plat::Rect& margin, const Traits& traits);
    void Serialize(plat::Archive&) override {}
    bool SetRect(const plat::Rect* rect, PaneHost* view) override;
    void RecalAxisScalePos(int mode) override;
    void UpdateData(const TrendDataRecord& record, PaneHost* view) override { SetSeries(record, view); }
    // The cursor minute (negative: the last minute, or kept as given) and, with a DC, its values.
    void SetCursor(int index, PaneHost* view, plat::Dc* dc);
    void DrawTitleValues(plat::Dc* dc);
    // The title items drawn last (tests read them).
    const std::vector<CToptextType>& LastTitleItems() const { return m_lastTitle; }
    int GetCursor() const { return m_nCursor; }

protected:
    // The widening data setter of one or two series.
    void SetSeries(const TrendDataRecord& record, PaneHost* view);
    // The title items of the cursor minute, name item first.
    virtual std::vector<CToptextType> TitleItems(int i) const = 0;
    virtual bool HasSeries() const { return !m_series[0].empty(); }
    int SeriesCount() const { return m_nSeriesUsed; }
    // Starts the painter with the figure's range, grid and frame.
    void BeginPlot(plat::Dc* dc, bool secondFrameFlag = false);
    // With a formula on the figure: its lines over count minutes (and the blank) on the page's
    // scale, in place of the figure's own drawing; false without one.
    bool DrawFormulaLines(plat::Dc* dc, int count);
    void DrawSeriesLine(const std::vector<std::int32_t>& values, int n, const char* entry);
    int UnitOf() const;
    int DecimalsOf() const;
    static CToptextType Item(const std::string& text, double value, const char* entry, int decimals = 0);

    Traits m_traits;
    int m_nSeriesUsed = 1;
    std::vector<CToptextType> m_lastTitle;
};
