// The technical-analysis page's bar rebuild: raw bars to the period's bars with their marks (info
// items, ex-rights, memos, trade records), the bar compression, the data source and the update
// of every figure.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>
#include <cstring>

#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/figures/TechAnalysisObj.h"
#include "chart/kline/PeriodBars.h"
#include "common/DataRecordHelpers.h"
#include "common/DateHelpers.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/NegativeIndex.h"
#include "common/settings/PublicData.h"
#include "common/TradeRecords.h"
#include "host/CommandIds.h"
#include "info/InfoIndexSubList.h"
#include "formula/engine/LineProperty.h"
#include "host/PaneHost.h"

namespace {

constexpr std::int32_t kBarHasMark = 0x2000;
constexpr std::int32_t kTradeFlags[2][2] = {{0x4000, 0x8000}, {0x10000, 0x20000}};
constexpr int kTradeKinds[2] = {kTradeKindSignal, kTradeKindOrder};
constexpr int kTradeSides[2] = {kTradeSideLong, kTradeSideShort};

// The bar when it lies in 0..last, else the newest one.
int BarOrLast(int bar, int last) { return bar >= 0 && bar <= last ? bar : last; }

int CalendarDate(std::uint32_t packed)
{
    return packed >= kMinuteDateFloor ? MinuteDateToDayDate(packed) : int(packed);
}

// The adjustment the program-wide ex-rights switch gives a period: kExRightForward,
// kExRightBackward or 0 (none, or a period not made of day bars).
int ExRightsAdjustOfOptions(int period)
{
    // 0x40000 adjusts, 0x80000 with it backward.
    constexpr std::uint32_t kAdjustOption = 0x40000;
    constexpr std::uint32_t kBackwardOption = 0x80000;
    const bool days = (period >= kPeriodDay && period <= kPeriodMultiple) || period == kPeriodQuarter ||
                      period == kPeriodYear;
    const CPublicData* data = GetPublicData();
    if (!days || !data || !data->HasOptions(kAdjustOption, 0))
        return 0;
    return data->HasOptions(kBackwardOption, 0) ? kExRightBackward : kExRightForward;
}

} // namespace

// ---- the data source and the figures ----

void CCutTechAnalysis::SetSourcePeriod(AnalisysObjData* block)
{
    formula::DataSourceCodeBlock code{};
    request.ToBytes(code.data());
    const CodeInfo key = block->GetCode();
    code[formula::kBlockMarketOffset] = std::uint8_t(key.market);
    code[formula::kBlockMarketOffset + 1] = std::uint8_t(key.market >> 8);
    std::memcpy(code.data() + formula::kBlockCodeOffset, key.code, sizeof key.code);
    dataSource.SetPeriod(&code, period);
}

void CCutTechAnalysis::LoadDataSource(AnalisysObjData* block)
{
    if (!block)
        return;
    SetSourcePeriod(block);
    dataSource.LoadBars(block->Bars().data(), block->GetCount(), volumeUnit, 0, 0, priceUnit, priceDecimals,
                        formula::kFieldAll, 0, int(sizeof(StockDay)));
}

void CCutTechAnalysis::ComputeFiguresOf(AnalisysObjData* block, int cursor)
{
    PaneHost* view = GetView();
    for (CDrawTechKLine* figure : Figures()) {
        if (DataOf(figure) != block)
            continue;
        KLineDataNotice notice;
        notice.count = block->GetCount();
        notice.bars = block->Bars().data();
        figure->SetKLineData(notice, view, cursor != -1, cursor);
    }
}

int CCutTechAnalysis::TitleBar(int last) const
{
    // A bar the cross or a search named holds the titles (the cross flag alone stays after Esc).
    if (const int found = search.SearchTitleBar(m_nCrossBarIndex); found >= 0)
        return std::min(found, last);
    if (m_nCrossBarIndex >= 0)
        return std::min(m_nCrossBarIndex, last);
    return BarOrLast(RestingPointerBar(), last);
}

int CCutTechAnalysis::RestingPointerBar() const
{
    plat::Point at;
    if (!klineFigure || !PointerInCrossRect(&at))
        return -1;
    const int n = klineFigure->GetBarNumberAt(at, !klineFigure->IsIntradayLayout());
    return n > 0 ? n - 1 : -1;
}

void CCutTechAnalysis::FollowRestingPointer(PaneHost* view)
{
    const int count = mainData ? mainData->GetCount() : 0;
    if (!textMode || count == 0 || !klineFigure)
        return;
    const int bar = BarOrLast(RestingPointerBar(), count - 1);
    if (bar == klineFigure->GetCursorIndex())
        return;
    for (CDrawTechKLine* figure : Figures()) {
        figure->SetCursorIndex(bar, view, nullptr);
        if (view)
            view->InvalidateObject(figure);
    }
}

bool CCutTechAnalysis::ShowsLastBar(const CDrawTechKLine* figure, const AnalisysObjData* block) const
{
    if (!figure || !block)
        return false;
    const int visible = std::min(figure->GetVisibleCount(), block->GetCount() - figure->GetStartIndex());
    return figure->GetStartIndex() + visible + figure->GetRightBlank() >= block->GetCount();
}

void CCutTechAnalysis::UpdateFigures(AnalisysObjData* block, PaneHost* view, bool rebuild, int startHint,
                                     const StockDay* pushed)
{
    view = ViewOr(view);
    if (!block || !view)
        return;
    if (rebuild) {
        const CDrawTechKLine* figure = block->GetFigure();
        if (figure && figure->IsOverlaid() && block != mainData)
            RebuildBarsPlain(block, view);
        else if (!UpdateNewestBar(block, pushed)) {
            // A push changes the newest bar only: the instrument's lists stay as last read.
            m_bListsLoaded = m_bListsLoaded && pushed != nullptr;
            RebuildBars(block, view);
        }
    }
    if (reciprocalShown) {
        // The shown bars come from the raw ones on every update: inverting in place would
        // turn them back at the next update and lose prices to truncation.
        for (const auto& data : dataSets) {
            data->RestoreBackup();
            data->InvertPrices(priceUnit);
            if (data.get() == mainData)
                LoadDataSource(mainData);
            ComputeFiguresOf(data.get(), -1);
        }
        return;
    }
    const int last = block->GetCount() - 1;
    const bool cross = m_bCrossShown != 0;
    // A push keeps a shown cross's bar; otherwise the titles follow a resting pointer or the
    // newest bar (the cross flag stays after Esc without a bar).
    const bool crossBar = cross && m_nCrossBarIndex >= 0;
    if (pushed) {
        for (CDrawTechKLine* figure : Figures()) {
            if (DataOf(figure) != block)
                continue;
            KLineDataNotice notice;
            notice.kind = kPushedBarNotice;
            notice.count = block->GetCount();
            notice.firstChanged = last;
            notice.bars = block->Bars().data();
            figure->SetKLineData(notice, view, !crossBar, crossBar ? -1 : TitleBar(last));
        }
    } else {
        ComputeFiguresOf(block, cross ? -1 : last);
    }
    // Without the cross the 成 tab's distribution is the last bar's (the cursor moves it otherwise).
    if (!cross && block == mainData && CostDistributionBeside())
        UpdateCostDistribution(block, last);
    if (klineFigure && DataOf(klineFigure) == block && ShowsLastBar(klineFigure, block)) {
        // A title left at -1 took the pointer's bar at the next paint and kept it after the
        // pointer had gone.
        if (textMode) {
            // A search's start comes back through its cursor index; its titles' bar follows.
            const int titleBar =
                search.SearchTitleBar(m_nCrossBarIndex) >= 0 ? std::min(int(m_nCrossBarIndex), last) : TitleBar(last);
            for (CDrawTechKLine* figure : Figures())
                figure->SetCursorIndex(titleBar, view, nullptr);
        }
        int start = klineFigure->GetStartIndex();
        const int capacity = klineFigure->GetVisibleCount();
        const int count = block->GetCount();
        const int cursor = m_nCrossBarIndex;
        const bool lastScreen = cursor == -1 || (count - cursor < capacity && cursor < count);
        if (capacity < count && lastScreen)
            start = count - capacity;
        if (startHint > 0 && start == klineFigure->GetStartIndex())
            start = std::max(0, start);
        for (CDrawTechKLine* figure : Figures())
            if (figure->GetStartIndex() != start)
                figure->SetStartIndex(view, start, false);
        if (const int found = search.SearchTitleBar(m_nCrossBarIndex); textMode && found >= 0)
            for (CDrawTechKLine* figure : Figures())
                figure->SetCursorIndex(std::min(found, last), view, nullptr);
    }
    m_rectSaved = m_rect;
}

bool CCutTechAnalysis::UpdateNewestBar(AnalisysObjData* block, const StockDay* pushed)
{
    // Where the shown bars are the raw ones, a push that updates the newest bar changes that
    // bar alone: its marks stay and nothing else is rebuilt.
    const bool plain = period == kPeriodDay || (request.multiplier <= 1 && period != kPeriodMulti);
    if (!pushed || !plain || compressionMode == kCmdCompress || block->GetRawCount() == 0 ||
        block->GetCount() != block->GetRawCount())
        return false;
    StockDay& shown = block->Bars().back();
    const StockDay& raw = block->RawBars().back();
    if (shown.date != raw.date)
        return false;
    const std::int32_t flags = shown.flags;
    DataListNode* marks = shown.marks;
    shown = raw;
    shown.flags = flags;
    shown.marks = marks;
    if (m_nExRightsAdjust)
        ApplyExRights(shown, exRights, m_nExRightsAdjust, priceUnit, nullptr);
    if (block == mainData)
        LoadDataSource(block);
    return true;
}

void CCutTechAnalysis::RefreshFigures()
{
    if (mainData)
        UpdateFigures(mainData, GetView(), true, -1, nullptr);
}

void CCutTechAnalysis::PrepareBlockData(AnalisysObjData* block, PaneHost* view)
{
    if (!block)
        return;
    const CodeInfo code = block->GetCode();
    exRights.clear();
    GetExRightList(&code, exRights);
    ReadMemoIndexFile(&code, infoIndex);
    m_bListsLoaded = block == mainData;
    if (textMode && m_nCrossBarIndex > block->GetCount())
        m_nCrossBarIndex = block->GetCount() - 1;
    LoadDataSource(block);
}

void CCutTechAnalysis::OnBarsChanged(AnalisysObjData* block, PaneHost* view, bool rebuild, int startHint,
                                     bool keepStart)
{
    view = ViewOr(view);
    if (!block || !view)
        return;
    const CDrawTechKLine* own = block->GetFigure();
    if (rebuild && !(own && own->IsOverlaid() && block != mainData))
        PrepareBlockData(block, view);
    if (reciprocalShown) {
        UpdateFigures(block, view, false, startHint, nullptr);
        return;
    }
    std::uint8_t header[PeriodRecord::kSize];
    request.ToBytes(header);
    for (std::size_t i = 1; i < dataSets.size(); ++i) {
        AnalisysObjData* overlay = dataSets[i].get();
        overlay->ReadFromLocalStore(header, mainData);
        overlay->AlignTo(mainData);
        ComputeFiguresOf(overlay, -1);
    }
    ComputeFiguresOf(block, -1);
    if (!m_bCrossShown && block == mainData && CostDistributionBeside())
        UpdateCostDistribution(block, block->GetCount() - 1);
    // The titles name the cross's bar, or the newest one (also once Esc has ended the cross).
    const bool cross = m_bCrossShown && m_nCrossBarIndex >= 0;
    if (!cross && textMode)
        m_nCrossBarIndex = block->GetCount() - 1;
    if (textMode)
        for (CDrawTechKLine* figure : Figures())
            figure->SetCursorIndex(m_nCrossBarIndex, view, nullptr);
    if (keepStart && klineFigure)
        for (CDrawTechKLine* figure : Figures())
            if (figure != klineFigure)
                figure->SetStartIndex(view, klineFigure->GetStartIndex(), false);
    if (!cross)
        m_nCrossBarIndex = -1;
    m_rectSaved = m_rect;
}

// ---- rebuilding the period's bars ----

void CCutTechAnalysis::RebuildBars(AnalisysObjData* block, PaneHost* view)
{
    if (!block)
        return;
    const int before = block->GetCount();
    const CodeInfo code = block->GetCode();
    if (!m_bListsLoaded || block != mainData) {
        exRights.clear();
        GetExRightList(&code, exRights);
        ReadMemoIndexFile(&code, infoIndex);
        m_bListsLoaded = block == mainData;
    }
    block->RestoreBackup();
    // The day-based periods show the prices adjusted as the ex-rights switch now says, before
    // the marks (which only mark) and the period conversion.
    m_nExRightsAdjust = ExRightsAdjustOfOptions(period);
    if (m_nExRightsAdjust)
        for (StockDay& bar : block->Bars())
            ApplyExRights(bar, exRights, m_nExRightsAdjust, priceUnit, nullptr);
    AttachBarMarks(nullptr, block->Bars().data(), block->GetCount());
    // Day bars are rebuilt into weeks, months and multiple days; a plain period keeps its bars.
    const bool identity = request.multiplier <= 1 && period != kPeriodMulti;
    if (period != kPeriodDay && !identity)
        ConvertBarsToPeriod(block, request.unitCode, request.multiplier);
    if (compressionMode == kCmdCompress)
        MergeDirectionRuns(block);
    const int after = block->GetCount();
    if (textMode && m_nCrossBarIndex >= 0)
        m_nCrossBarIndex += after - before;
    if (textMode && m_nCrossBarIndex >= after)
        m_nCrossBarIndex = after - 1;
    if (block == mainData)
        LoadDataSource(block);
}

void CCutTechAnalysis::RebuildBarsPlain(AnalisysObjData* block, PaneHost* view)
{
    if (!block)
        return;
    std::vector<ChuQuanData*> own;
    const CodeInfo code = block->GetCode();
    GetExRightList(&code, own);
    block->RestoreBackup();
    for (StockDay& bar : block->Bars()) {
        bar.marks = nullptr;
        ApplyExRights(bar, own, 0, priceUnit, nullptr);
    }
    if ((period == kPeriodWeek || period == kPeriodMonth || period == kPeriodMulti) &&
        ConvertBarsToPeriod(block, request.unitCode, request.multiplier))
        block->SaveBackup();
    if (compressionMode == kCmdCompress)
        MergeDirectionRuns(block);
}

void CCutTechAnalysis::AttachBarMarks(std::unique_ptr<InfoIndexSubList> items, StockDay* bars, int count)
{
    if (items)
        infoList = std::move(items);
    FreeDataMarkLists(markPool);
    if (!bars || count <= 0)
        return;
    const CodeInfo code = mainData ? mainData->GetCode() : CodeInfo{};
    const std::vector<TradeRecord>* trades[2][2] = {};
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 2; ++s)
            trades[k][s] = GetTradeRecordList(code, request.unitCode, request.multiplier, kTradeKinds[k], kTradeSides[s]);
    std::size_t tradeAt[2][2] = {};
    const auto markOf = [&](StockDay& bar) {
        if (!bar.marks)
            bar.marks = NewDataMarkList(markPool);
        return bar.marks;
    };
    for (int i = 0; i < count; ++i) {
        StockDay& bar = bars[i];
        bar.flags &= kBarFromServer;
        bar.marks = nullptr;
        const int d = CalendarDate(bar.date);
        if (infoList)
            for (const InfoIndexSubList::DayEntry& day : infoList->days)
                if (day.date == d && !day.items.empty()) {
                    // The tip finds the day by the bar's date: the list's head carries nothing.
                    bar.flags |= kBarInfoMark | kBarHasMark;
                    markOf(bar);
                    break;
                }
        if (period == kPeriodDay) {
            ApplyExRights(bar, exRights, 0, priceUnit, &markPool);
            for (const MemoIndexRecord& memo : infoIndex)
                if (memo.date() == d) {
                    bar.flags |= kBarMemoMark | kBarHasMark;
                    markOf(bar);
                    break;
                }
        }
        const std::uint32_t previous = i > 0 ? bars[i - 1].date : 0;
        for (int k = 0; k < 2; ++k)
            for (int s = 0; s < 2; ++s) {
                const std::vector<TradeRecord>* list = trades[k][s];
                if (!list)
                    continue;
                std::size_t& at = tradeAt[k][s];
                while (at < list->size() && std::uint32_t((*list)[at].date) <= previous && i > 0)
                    ++at;
                if (at < list->size() && std::uint32_t((*list)[at].date) <= bar.date) {
                    bar.flags |= kTradeFlags[k][s] | kBarHasMark;
                    // The trade slot of the list; a record the result line shows is kept.
                    DataListNode* chain = markOf(bar);
                    if (!chain->GetAt(kTradeMarkSlot))
                        if (DataListNode* last = chain->GetAt(kTradeMarkSlot - 1))
                            AppendDataListNodes(last, 1);
                    if (DataListNode* slot = chain->GetAt(kTradeMarkSlot)) {
                        const auto* kept = reinterpret_cast<const TradeRecord*>(slot->value);
                        if (!kept || kept->kind != 1.0f)
                            slot->value = reinterpret_cast<std::intptr_t>(&(*list)[at]);
                    }
                    ++at;
                }
            }
    }
}

void CCutTechAnalysis::MergeDirectionRuns(AnalisysObjData* block)
{
    if (!block || block->GetCount() == 0)
        return;
    std::vector<StockDay>& bars = block->Bars();
    std::vector<int> signs(bars.size(), 0);
    for (std::size_t i = 1; i < bars.size(); ++i)
        signs[i] = block->GetChangeSign(int(i));
    std::vector<StockDay> out;
    std::size_t first = 0;
    int runSign = 0;
    const auto flush = [&](std::size_t end) {
        StockDay merged = bars[end - 1];
        merged.open = bars[first].open;
        merged.further = bars[first].further;
        merged.flags = bars[first].flags;
        merged.marks = bars[first].marks;
        merged.high = bars[first].high;
        merged.low = bars[first].low;
        merged.amount = 0;
        merged.volume = 0;
        for (std::size_t j = first; j < end; ++j) {
            merged.high = std::max(merged.high, bars[j].high);
            merged.low = std::min(merged.low, bars[j].low);
            merged.amount += bars[j].amount;
            merged.volume += bars[j].volume;
        }
        out.push_back(merged);
    };
    for (std::size_t i = 1; i < bars.size(); ++i) {
        const int sign = signs[i];
        if (sign == 0 || sign == runSign)
            continue;
        flush(i);
        first = i;
        runSign = sign;
    }
    flush(bars.size());
    block->SetBars(out.data(), int(out.size()));
}

namespace {

// The first line of the indicator that holds a value, null when none does.
const formula::CLineProperty* FirstValueLine(const CTechAnalysisObj* object)
{
    for (int i = 0; object && i < object->GetLineCount(); ++i) {
        const formula::CLineProperty* line = object->GetLine(i);
        if (!line || !line->series)
            continue;
        for (int j = 0; j < line->count; ++j)
            if (line->series[j].value != formula::kNoValue)
                return line;
    }
    return nullptr;
}

} // namespace

void CCutTechAnalysis::BuildFinanceModeBars()
{
    klineRatio = 2;
    if (!mainData)
        return;
    SetSourcePeriod(mainData);
    PaneHost* view = GetView();
    for (CDrawTechKLine* figure : Figures()) {
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        if (DataOf(figure) != mainData || !object)
            continue;
        object->Compute(figure, 0, mainData->GetCount(), 0);
        const formula::CLineProperty* line = FirstValueLine(object);
        if (!line)
            continue;
        // A finance value list is dated: each entry's number is its report date.
        std::vector<StockDay> bars;
        for (int i = 0; i < line->count; ++i) {
            const double date = line->series[i].value;
            if (date == formula::kNoValue || !(date > 0.0) || date >= 4294967296.0)
                continue;
            StockDay bar{};
            bar.date = std::uint32_t(date);
            bar.close = formula::kNoValueInt;
            bars.push_back(bar);
        }
        mainData->SetBars(bars.data(), int(bars.size()));
        figure->SetOverlaid(false);
        break;
    }
    ComputeFiguresOf(mainData, -1);
    if (klineFigure)
        klineFigure->SetOverlaid(true);
    if (view)
        view->InvalidateObject(this);
    ZoomKLine(1, view, 0);
}
