#include "chart/intraday/DrawTMinuteSeries.h"

#include "chart/painter/Graphics.h"
#include "view/core/KtView.h"

CDrawTMinuteSeries::CDrawTMinuteSeries(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
    : CDrawTechKLine(rect, margin), m_dwOption(option)
{
    SetIntradayLayout(true);
}

std::uint32_t CDrawTMinuteSeries::GetFigureKindFlags() const { return kFigureIntraday; }

void CDrawTMinuteSeries::UpdateData(const TrendDataRecord& record, CKtView* view)
{
    m_nFilled = int(record.count);
    for (int s = 0; s < kSeries; ++s) {
        const auto* values = static_cast<const std::int32_t*>(s < record.arrays ? record.pArrays[s] : nullptr);
        if (values && m_nFilled > 0)
            m_series[s].assign(values, values + m_nFilled);
        else
            m_series[s].clear();
    }
    if (view)
        view->InvalidateObject(this);
}

std::int32_t CDrawTMinuteSeries::ValueAt(int series, int i) const
{
    if (series < 0 || series >= kSeries || i < 0 || i >= int(m_series[series].size()))
        return 0;
    return m_series[series][std::size_t(i)];
}
