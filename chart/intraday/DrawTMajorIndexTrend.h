// The price figure of the index intraday pages: the index line around its previous close on an
// axis rounded up to whole percents, with an optional lead line and long/short bars.
#pragma once

#include <vector>

#include "chart/intraday/DrawTMinuteSeries.h"
#include "chart/intraday/IndexMinute.h"

class CDrawTMajorIndexTrend : public CDrawTMinuteSeries {
public:
    CDrawTMajorIndexTrend();
    CDrawTMajorIndexTrend(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option);
    const char* GetRuntimeClass() const override { return "CDrawTMajorIndexTrend"; }
    void Serialize(plat::Archive&) override {}
    // Slots {minutes (IndexMinute), lead (optional), long/short (optional)}.
    void OnUpdate(const TrendDataRecord* data, PaneHost* view);
    void UpdateData(const TrendDataRecord& record, PaneHost* view) override { OnUpdate(&record, view); }
    void SetPrevClose(std::int32_t price) { m_nPrevClose = price; }
    void RecalAxisScalePos(int mode) override;
    void SetTechName(const std::string&) override {}
    bool CanDraw() const override { return false; }
    void Draw(plat::Dc* dc, const plat::Rect* clip) override;
    void DrawReplay(plat::Dc* dc, int value) override;

    std::int32_t GetPrevClose() const { return m_nPrevClose; }
    std::int32_t GetMaxDeviation() const { return m_nMaxDeviation; }
    double GetHalfRange() const { return m_dHalfRange; }
    int GetMinuteCount() const { return int(m_minutes.size()); }
    bool HasLead() const { return !m_lead.empty(); }
    bool HasLongShort() const { return !m_longShort.empty(); }
    // The values at the top and bottom edges.
    std::int32_t GetTop() const;
    std::int32_t GetBottom() const;

private:
    void DrawSeries(plat::Dc* dc, int from, int n);

    std::vector<IndexMinute> m_minutes;
    std::vector<std::int32_t> m_lead;
    std::vector<std::int32_t> m_longShort;
    std::vector<std::uint8_t> m_minuteImages;
    std::int32_t m_nMaxDeviation = 0;
    double m_dHalfRange = 0.0;
    std::int32_t m_nPrevClose = 0;
};
