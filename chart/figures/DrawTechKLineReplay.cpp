// The K-line figure's history playback: the chart replays from its first bar, the window
// follows the playback bar, and the window and bar width come back when playback ends.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <cstdlib>

#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/kline/CutTechAnalysis.h"
#include "host/CommandIds.h"
#include "platform/base/Time.h"
#include "host/PaneHost.h"

namespace {

constexpr int kReplayZoomLevel = 6;
constexpr std::uint32_t kOverlayFlag = 0x40000;

} // namespace

std::uint32_t PackPeriodDate(int type, const plat::DateTime& t)
{
    if (type >= 1 && type <= 5) {
        // Unsigned, as the bars store it: from 2012 on the value no longer fits a signed int.
        return std::uint32_t(t.year - 1990) * 100000000u + std::uint32_t(t.month) * 1000000u +
               std::uint32_t(t.day) * 10000u + std::uint32_t(t.hour) * 100u + std::uint32_t(t.minute);
    }
    if (type >= 6 && type <= 9)
        return std::uint32_t(t.year * 10000 + t.month * 100 + t.day);
    return 0;
}

void UnpackPeriodDate(int type, std::uint32_t a, plat::DateTime* t)
{
    if (!t)
        return;
    *t = plat::DateTime{0, 0, 0, 0, 0, 0, 0, 0};
    if (type >= 6 && type <= 9) {
        t->year = int(a / 10000);
        t->month = int(a / 100 % 100);
        t->day = int(a % 100);
    } else if (type >= 1 && type <= 5) {
        t->year = int(a / 100000000) + 1990;
        t->month = int(a / 1000000 % 100);
        t->day = int(a / 10000 % 100);
        t->hour = int(a / 100 % 100);
        t->minute = int(a % 100);
    }
}

int CDrawTechKLine::GetOwnerPeriod() const
{
    const CCutTechAnalysis* page = m_pKLineData ? m_pKLineData->GetPage() : nullptr;
    return page ? page->Period().code : kPeriodDay;
}

namespace {

bool IsCandleStyle(CTechAnalysisObj* object) { return object && object->GetStyleCommand() == kCmdKLine; }

} // namespace

void CDrawTechKLine::BeginReplay()
{
    m_cReplaying = 1;
    m_nReplayRequestedFrom = 0;
    m_nReplayStart = 0;
    m_nReplayBars = GetEndIndex();
    m_nReplayPos = 0;
    m_replaySaved = {m_fBarStep, m_fBarWidth, m_bWholeHistory};
    m_fReplayBarScale = m_fBarStep;
    ScrollTo(m_pView, 0, kScrollWithRange);
    SetBarWidthLevel(kReplayZoomLevel, m_pView, nullptr, -1);
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CDrawTechKLine::EndReplay()
{
    // The bar width in force when playback began comes back.
    m_fBarStep = m_replaySaved.step;
    m_fBarWidth = m_replaySaved.width;
    m_bWholeHistory = m_replaySaved.wholeHistory;
    RecalAxisScalePos(0);
    ScrollTo(m_pView, m_nReplayBars - m_nVisibleCount, kScrollWithRange);
    m_cReplaying = 0;
    m_nReplayBars = m_nReplayStart = m_nReplayPos = 0;
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

void CDrawTechKLine::ReplayStep(int steps)
{
    const int old = m_nReplayPos;
    const long long wanted = (long long)m_nReplayPos + steps;
    m_nReplayPos = int(std::clamp<long long>(wanted, 0, std::max(0, m_nReplayBars - m_nReplayStart)));
    if (m_nReplayPos == old)
        return;
    const int p = m_nReplayStart + m_nReplayPos;
    if (p < m_nReplayRequestedFrom) {
        m_nReplayRequestedFrom = p;
        ScrollTo(m_pView, m_nReplayRequestedFrom, kScrollWithRange);
    } else if (m_nVisibleCount < p - m_nReplayRequestedFrom) {
        m_nReplayRequestedFrom = p - m_nVisibleCount;
        ScrollTo(m_pView, m_nReplayRequestedFrom, kScrollWithRange);
    } else if (IsCandleStyle(m_pTechObj.get())) {
        m_pTechObj->CalcVisibleRange(this, m_nReplayRequestedFrom, p, 1);
        TakeObjectRange();
    }
    m_rectSaved = m_rect;
    if (m_pView)
        m_pView->InvalidateObject(this);
}

bool CDrawTechKLine::GetReplayDate(int index, plat::DateTime* out)
{
    if (!out || !IsCandleStyle(m_pTechObj.get()) || HasStyle(kOverlayFlag) || IsOverlaid() || !m_pKLineData)
        return false;
    const int bar = m_nReplayStart + index;
    if (bar < 0 || bar >= m_pKLineData->GetCount())
        return false;
    UnpackPeriodDate(GetOwnerPeriod(), m_pKLineData->Bars()[std::size_t(bar)].date, out);
    return true;
}

int CDrawTechKLine::FindReplayIndex(const plat::DateTime& when)
{
    if (m_nDrawStyle == kDrawStyleTimeAxis) {
        // Bars and time compared with their years: without them a chart over the year end has its
        // January bars before its December ones. An intraday figure's bars keep MMDDhhmm only;
        // those take the year nearest today.
        const long long target = plat::yearStamp(when.year, when.month, when.day, when.hour, when.minute);
        const int today = plat::packDate(plat::marketTime(plat::nowUtc()));
        int best = -1;
        long long bestDistance = 0;
        for (int j = std::max(m_nReplayStart, 0); m_pBars && j < m_nDataCount; ++j) {
            const long long distance = std::llabs(MinuteDateStamp(m_pBars[j].date, today) - target);
            if (best < 0 || distance < bestDistance) {
                best = j;
                bestDistance = distance;
            }
        }
        return best < 0 ? -1 : best - m_nReplayStart;
    }
    if (m_nDrawStyle != kDrawStyleKLine || !IsCandleStyle(m_pTechObj.get()) || HasStyle(kOverlayFlag) ||
        IsOverlaid() || !m_pKLineData)
        return -1;
    const std::vector<StockDay>& bars = m_pKLineData->Bars();
    const long long target = PackPeriodDate(GetOwnerPeriod(), when);
    int best = -1;
    long long bestDistance = 0;
    const int end = std::min(m_nReplayBars, int(bars.size()));
    for (int j = m_nReplayStart; j < end; ++j) {
        const long long distance = std::llabs((long long)bars[std::size_t(j)].date - target);
        if (best < 0 || distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best < 0 ? -1 : best - m_nReplayStart;
}

void CDrawTechKLine::DrawReplay(plat::Dc* dc, int)
{
    if (!m_cReplaying) {
        Draw(dc, nullptr);
        return;
    }
    // Only the bars before the playback bar are drawn.
    const int shown = m_nDataCount;
    const int start = m_nStartIndex;
    m_nDataCount = std::clamp(m_nReplayStart + m_nReplayPos, 0, shown);
    m_nStartIndex = std::min(m_nReplayRequestedFrom, std::max(m_nDataCount - 1, 0));
    Draw(dc, nullptr);
    m_nDataCount = shown;
    m_nStartIndex = start;
}
