// The five intraday indicator figures: their traits, drawing and title values.
#include <algorithm>

#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTMajorIndexADL.h"
#include "chart/intraday/DrawTTotalHolding.h"
#include "chart/intraday/DrawTVolumeRatio.h"
#include "chart/painter/KtLinear.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/paint/Dc.h"
#include "host/PaneHost.h"

namespace {

constexpr int kForeignClass = 0x5000;

CDrawTIndicatorSeries::Traits BuySellTraits()
{
    CDrawTIndicatorSeries::Traits t;
    t.help = "[买卖力道]";
    t.scaleEntry = "买卖力道纵坐标文本";
    return t;
}

CDrawTIndicatorSeries::Traits RatioTraits()
{
    CDrawTIndicatorSeries::Traits t;
    t.help = "[量比指标]";
    t.titleStrip = 17;
    t.scaleEntry = "量比纵坐标文本";
    t.unitMode = 1;
    t.titleMinHeight = 1;
    return t;
}

CDrawTIndicatorSeries::Traits HoldingTraits()
{
    CDrawTIndicatorSeries::Traits t;
    t.help = "[总持指标]";
    t.titleStrip = 20;
    t.scaleEntry = "成交量横坐标文本";
    t.unitMode = 2;
    return t;
}

CDrawTIndicatorSeries::Traits IndexTraits(const char* help, const char* scale, std::uint32_t state)
{
    CDrawTIndicatorSeries::Traits t;
    t.help = help;
    t.scaleEntry = scale;
    t.painterState = state;
    t.pointsWithBlank = false;
    t.lastOnNegativeCursor = false;
    t.rangeRectOfMinutes = true;
    t.titleMinHeight = -1;
    return t;
}

double Per(std::int32_t v, int unit) { return unit != 0 ? double(v) / unit : double(v); }

} // namespace

// --- buying/selling power ---

CDrawTBuySellPower::CDrawTBuySellPower(const plat::Rect& rect, const plat::Rect& margin)
    : CDrawTIndicatorSeries(rect, margin, BuySellTraits())
{
    m_nSeriesUsed = 2;
    SetDataCount(m_nDataCount);
}

int CDrawTBuySellPower::SetDataCount(int count)
{
    if (int(m_diff.size()) != count)
        m_diff.assign(std::size_t(std::max(count, 0)), 0);
    return CDrawTIndicatorSeries::SetDataCount(count);
}

void CDrawTBuySellPower::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    m_bDrewBars = m_bDrewLines = false;
    if (!dc || !painter || m_nDataCount <= 0)
        return;
    if (DrawFormulaLines(dc, m_nFilled))
        return;
    BeginPlot(dc);
    const int start = GetStartIndex();
    const int n = VisibleMinutes(m_nFilled);
    const auto& buy = m_series[0];
    const auto& sell = m_series[1];
    if (HasSeries() && n >= 1) {
        // The differences take at most one value per minute slot.
        const int to = std::min({m_nFilled, int(buy.size()), int(sell.size()), int(m_diff.size())});
        std::int64_t dmax = 0, dmin = 0;
        for (int i = start; i < to; ++i) {
            const std::int64_t d = std::int64_t(buy[std::size_t(i)]) - sell[std::size_t(i)];
            m_diff[std::size_t(i)] = std::int32_t(std::clamp<std::int64_t>(d, -kChartNoValue + 1, kChartNoValue - 1));
            dmax = std::max<std::int64_t>(dmax, m_diff[std::size_t(i)]);
            dmin = std::min<std::int64_t>(dmin, m_diff[std::size_t(i)]);
        }
        const int count = std::min(n + GetRightBlank(), to - start);
        if (dmax != dmin && count > 0 && int(m_barPositions.size()) >= start + count) {
            CenteredStickArgs bars;
            bars.pX = m_barPositions.data() + start;
            bars.pValues = m_diff.data() + start;
            bars.nCount = count;
            bars.nMax = std::int32_t(std::min<std::int64_t>(2 * (dmax - dmin), kChartNoValue - 1));
            bars.pUp = Entry("上涨");
            bars.pDown = Entry("下跌");
            painter->DrawCenteredSticks(bars);
            m_bDrewBars = true;
            DrawSeriesLine(buy, n, "买卖力道之买量");
            DrawSeriesLine(sell, n, "买卖力道之卖量");
            m_bDrewLines = true;
        }
    }
    painter->EndDraw();
    DrawTitleValues(dc);
}

std::vector<CToptextType> CDrawTBuySellPower::TitleItems(int i) const
{
    const int unit = m_nValueUnit != 0 ? m_nValueUnit : 1;
    const std::int32_t b = m_series[0][std::size_t(i)] / unit;
    const std::int32_t s = i < int(m_series[1].size()) ? m_series[1][std::size_t(i)] / unit : 0;
    return {Item("买卖力道   ", 0, "买卖力道纵坐标文本"), Item(" Buy：", b, "买卖力道之买量"),
            Item(" Sell：", s, "买卖力道之卖量"), Item(" Diff：", double(std::int64_t(b) - s), "买卖差值")};
}

// --- volume ratio ---

CDrawTVolumeRatio::CDrawTVolumeRatio(const plat::Rect& rect, const plat::Rect& margin)
    : CDrawTIndicatorSeries(rect, margin, RatioTraits())
{
}

void CDrawTVolumeRatio::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || m_nDataCount < 1)
        return;
    if (DrawFormulaLines(dc, m_nFilled))
        return;
    BeginPlot(dc);
    const int n = VisibleMinutes(m_nFilled);
    if (n >= 1 && HasSeries())
        DrawSeriesLine(m_series[0], n, "量比指标");
    painter->EndDraw();
    DrawTitleValues(dc);
}

std::vector<CToptextType> CDrawTVolumeRatio::TitleItems(int i) const
{
    return {Item("量比指标   ", 0, "买卖力道纵坐标文本"),
            Item(" 量比：", m_series[0][std::size_t(i)] / 100.0, "量比指标", 2)};
}

// --- total holding ---

CDrawTTotalHolding::CDrawTTotalHolding(const plat::Rect& rect, const plat::Rect& margin)
    : CDrawTIndicatorSeries(rect, margin, HoldingTraits())
{
    SetDataCount(m_nDataCount);
}

int CDrawTTotalHolding::SetDataCount(int count)
{
    if (int(m_series[0].size()) != count)
        m_series[0].assign(std::size_t(std::max(count, 0)), 0);
    return CDrawTIndicatorSeries::SetDataCount(count);
}

void CDrawTTotalHolding::SetHoldingData(const TrendDataRecord* record, PaneHost* view)
{
    if (!record || record->count == 0) {
        m_nFilled = 0;
        m_valueMax = formula::DoubleValue(0.0);
        m_valueMin = formula::DoubleValue(0.0);
        std::fill(m_series[0].begin(), m_series[0].end(), 0);
        m_dAxisStep = 0.0;
        return;
    }
    if (int(m_series[0].size()) != m_nDataCount)
        m_series[0].assign(std::size_t(std::max(m_nDataCount, 0)), 0);
    // At most one value per minute slot of the figure is taken.
    m_nFilled = std::min(int(record->count), int(m_series[0].size()));
    if (const auto* src = static_cast<const std::int32_t*>(record->arrays > 0 ? record->pArrays[0] : nullptr))
        std::copy(src, src + m_nFilled, m_series[0].begin());
    std::int32_t startValue = GetMaxInt();
    std::int32_t low = GetMinInt();
    if (record->first == 0 && m_nFilled > 0)
        startValue = low = m_series[0][0];
    std::int32_t top = startValue;
    for (int i = 0; i < m_nFilled; ++i) {
        const std::int32_t v = m_series[0][std::size_t(i)];
        if (v == kChartNoValue)
            continue;
        top = std::max(top, v);
        low = std::min(low, v);
    }
    m_valueMax = formula::DoubleValue(top);
    m_valueMin = formula::DoubleValue(low);
    if (top != startValue)
        CalcAxisStep(top, &m_dAxisStep);
    InvalidateAfter(top == startValue, view);
}

void CDrawTTotalHolding::RecalAxisScalePos(int mode)
{
    CDrawTMinuteSeries::RecalAxisScalePos(mode);
    if (m_nRows > 0 && m_nFilled > 0)
        CalcAxisStep(m_valueMax.value, &m_dAxisStep);
}

void CDrawTTotalHolding::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    m_bDrewLine = false;
    if (!dc || !painter || !m_pHoldingStock || (m_pHoldingStock->key.market & 0xF000) == kForeignClass ||
        m_nDataCount < 1)
        return;
    if (DrawFormulaLines(dc, m_nFilled))
        return;
    BeginPlot(dc, true);
    const int n = VisibleMinutes(m_nFilled);
    if (n >= 1 && m_nFilled > 0) {
        DrawSeriesLine(m_series[0], n, "量比指标");
        m_bDrewLine = true;
    }
    painter->EndDraw();
}

std::vector<CToptextType> CDrawTTotalHolding::TitleItems(int i) const
{
    return {Item("总持指标", 0, "买卖力道纵坐标文本"), Item("总持:", m_series[0][std::size_t(i)], "量比指标")};
}

// --- ADL and long/short ---

CDrawTMajorIndexADL::CDrawTMajorIndexADL(const plat::Rect& rect, const plat::Rect& margin)
    : CDrawTIndicatorSeries(rect, margin, IndexTraits("[大盘-ADL指标]", "ＡＤＬ纵坐标文本", 0x4000))
{
}

void CDrawTMajorIndexADL::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || m_nRows < 1 || m_nDataCount < 1)
        return;
    BeginPlot(dc);
    if (HasSeries())
        DrawSeriesLine(m_series[0], VisibleMinutes(m_nFilled), "ＡＤＬ指标线");
    painter->EndDraw();
    DrawTitleValues(dc);
}

std::vector<CToptextType> CDrawTMajorIndexADL::TitleItems(int i) const
{
    return {Item("ＡＤＬ指标   ", 0, "ＡＤＬ纵坐标文本"),
            Item(" ＡＤＬ：", Per(m_series[0][std::size_t(i)], m_nValueUnit), "ＡＤＬ指标线")};
}

CDrawTBBI::CDrawTBBI(const plat::Rect& rect, const plat::Rect& margin)
    : CDrawTIndicatorSeries(rect, margin, IndexTraits("[大盘-多空指标]", "多空纵坐标文本", 0x6000))
{
}

void CDrawTBBI::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    if (!dc || !painter || m_nRows < 1 || m_nDataCount < 1)
        return;
    BeginPlot(dc);
    if (m_valueMax.value != m_valueMin.value && HasSeries())
        DrawSeriesLine(m_series[0], VisibleMinutes(m_nFilled), "多空指标线");
    painter->EndDraw();
    DrawTitleValues(dc);
}

std::vector<CToptextType> CDrawTBBI::TitleItems(int i) const
{
    return {Item("多空指标   ", 0, "多空纵坐标文本"),
            Item(" 多空：", Per(m_series[0][std::size_t(i)], m_nValueUnit), "多空指标线")};
}
