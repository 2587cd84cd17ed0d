#include "chart/intraday/DrawTVolume.h"

#include <algorithm>

#include "chart/intraday/CutStockTrend.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/IndexMinute.h"
#include "chart/intraday/IntradayPaint.h"
#include "chart/painter/GraphicsSupport.h"
#include "chart/painter/KtLinear.h"
#include "chart/painter/ToptextType.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"
#include "host/PaneHost.h"

namespace {

constexpr std::uint32_t kVolumePainterStyle = 0x24000;
constexpr std::uint32_t kTitleState = 0x20000;
constexpr int kForexClass = 0x8000;

} // namespace

CDrawTVolume::CDrawTVolume(const plat::Rect& rect, const plat::Rect& margin, std::uint32_t option)
    : CDrawTMinuteSeries(rect, margin, option)
{
    m_valueMax = formula::DoubleValue(0.0);
    m_valueMin = formula::DoubleValue(0.0);
    m_nValueUnit = 1;
    m_nDecimals = 0;
    if (CKtLinear* painter = GetLinear()) {
        painter->AddState(option | kVolumePainterStyle);
        painter->SetScaleTextColor(Entry("成交量横坐标文本"));
    }
    RecalAxisScalePos(0);
    SetHelpID("[分时成交量]");
}

void CDrawTVolume::SetVolumeData(const TrendDataRecord& record, PaneHost* view)
{
    m_nFilled = int(record.count);
    if (m_nFilled <= 0) {
        m_valueMax = formula::DoubleValue(0.0);
        m_series[0].clear();
        m_series[1].clear();
        m_dAxisStep = 0.0;
        return;
    }
    const int first = std::max(record.first, 0);
    const int n = KeepCopy(m_series[0], static_cast<const std::int32_t*>(record.arrays > 0 ? record.pArrays[0] : nullptr),
                           first, m_nFilled);
    const void* minutes = record.arrays == 2 ? record.pArrays[1] : nullptr;
    if (minutes) {
        if (first == 0 || int(m_series[1].size()) < std::min(first, n))
            m_series[1].clear();
        m_series[1].resize(std::size_t(n));
        for (int i = first == 0 ? 0 : std::min(first, n); i < n; ++i)
            m_series[1][std::size_t(i)] = m_bIndexMinutes ? static_cast<const IndexMinute*>(minutes)[i].value
                                                          : static_cast<const TrendMinute*>(minutes)[i].price;
    } else {
        m_series[1].clear();
    }
    const std::int32_t startValue = first == 0 ? 0 : GetMaxInt();
    std::int32_t top = startValue;
    for (int i = first; i < n; ++i) {
        const std::int32_t v = m_series[0][std::size_t(i)];
        if (v != kChartNoValue)
            top = std::max(top, v);
    }
    m_valueMax = formula::DoubleValue(top);
    if (top != startValue)
        CalcAxisStep(top, &m_dAxisStep);
    InvalidateAfter(top == startValue, view);
}

int CDrawTVolume::ExchangeParams(void* block, int write)
{
    auto* p = static_cast<TrendScaleParams*>(block);
    if (!p)
        return 0;
    if (!write) {
        p->prevClose = GetMaxInt();
        return 1;
    }
    if (p->prevClose != kChartNoValue)
        m_valueMax = formula::DoubleValue(p->prevClose);
    if (PaneHost* view = GetView())
        view->InvalidateObject(this);
    return 1;
}

void CDrawTVolume::RecalAxisScalePos(int mode)
{
    CDrawTMinuteSeries::RecalAxisScalePos(mode);
    if (m_nDataCount != 0 && m_nRows > 0)
        CalcAxisStep(m_valueMax.value, &m_dAxisStep);
}

void CDrawTVolume::DrawBars(int from, int count, bool ownColours)
{
    CKtLinear* painter = GetLinear();
    if (count <= 0 || int(m_series[0].size()) < from + count || int(m_barPositions.size()) < from + count)
        return;
    StickArgs args;
    args.pX = m_barPositions.data() + from;
    args.pPrices = int(m_series[1].size()) >= from + count ? m_series[1].data() + from : nullptr;
    args.pValues = m_series[0].data() + from;
    args.nCount = count;
    args.nMax = GetMaxInt();
    args.nMin = 0;
    args.pUp = Entry("成交量涨");
    args.pDown = ownColours ? Entry("成交量跌") : args.pUp;
    painter->DrawVolumeBarsEx(args);
    m_bDrewBars = true;
}

void CDrawTVolume::DrawTitle()
{
    CKtLinear* painter = GetLinear();
    CToptextType item;
    item.strText = "成交量   ";
    const ColorProperty* colour = Entry("成交量纵坐标文本");
    item.clrText = colour ? colour->crColor : 0xCCCC;
    const CToptextType* items[] = {&item};
    m_nTitleShift = ::DrawTitleItems(painter, items) - kIntradayTitleShift;
}

void CDrawTVolume::Draw(plat::Dc* dc, const plat::Rect*)
{
    CKtLinear* painter = GetLinear();
    m_bDrewBars = false;
    if (!dc || !painter || !m_bEnabled || m_nDataCount <= 0 || (HasStyle(kIntradayHiddenStyleA) && HasStyle(kIntradayHiddenStyleB)))
        return;
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    CTechAnalysisObj* object = GetTechAnalysisObj();
    const CKtBase* page = GetParent();
    const int minuteCount = int(m_series[0].size());
    if (!object) {
        painter->SetValueRange(0, m_valueMax.value, 0, 0, m_nValueUnit, m_nDecimals, 0);
        painter->DrawGrid();
        painter->DrawFrame(dc);
        const int start = GetStartIndex();
        const int n = VisibleMinutes(minuteCount);
        StockUserInfo* stock = page ? const_cast<CKtBase*>(page)->GetStock() : nullptr;
        if (!m_series[0].empty() && stock && (stock->key.market & 0xF000) != kForexClass)
            DrawBars(start, n + GetRightBlank(), false);
    }
    m_nTitleShift = 0;
    if (painter->TestState(kTitleState) && !object)
        DrawTitle();
    painter->EndDraw();
    if (object && page)
        CalcAxisRange(dc, 0, dynamic_cast<const CCutStockTrend*>(page), false, minuteCount + GetRightBlank(), -1.0f,
                      -1.0f, 0.0f);
    if (m_pButtons) {
        plat::Rect r = painter->GetDrawRect();
        const plat::Rect* margins = painter->GetMarginRef();
        r.top = m_rcFigure.top + margins->top + 1;
        r.right = r.right + margins->right - 1;
        m_pButtons->DrawLabelButtons(*dc, r);
    }
}

void CDrawTVolume::DrawReplay(plat::Dc* dc, int)
{
    CKtLinear* painter = GetLinear();
    m_bDrewBars = false;
    if (!dc || !painter || !m_bEnabled || m_nRows <= 0 || m_nDataCount <= 0 ||
        (HasStyle(kIntradayHiddenStyleA) && HasStyle(kIntradayHiddenStyleB)))
        return;
    PrepareIntradayPainter(*painter, m_rcFigure);
    painter->BeginDraw(dc);
    painter->SetValueRange(0, m_valueMax.value, 0, 0, m_nValueUnit, m_nDecimals, 0);
    painter->DrawGrid();
    painter->DrawFrame(dc);
    const int windowFirst = std::max(m_nReplayStart, 0);
    if (!m_series[0].empty())
        DrawBars(windowFirst, m_nReplayPos, true);
    if (painter->TestState(kTitleState)) {
        const int keep = m_nTitleShift;
        DrawTitle();
        m_nTitleShift = keep;
    }
    painter->EndDraw();
}
