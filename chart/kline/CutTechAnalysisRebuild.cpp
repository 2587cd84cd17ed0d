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

void TechBarRebuild::SetSourcePeriod(AnalisysObjData* block)
{
    formula::DataSourceCodeBlock code{};
    page_.barPeriod.record.ToBytes(code.data());
    const CodeInfo key = block->GetCode();
    code[formula::kBlockMarketOffset] = std::uint8_t(key.market);
    code[formula::kBlockMarketOffset + 1] = std::uint8_t(key.market >> 8);
    std::memcpy(code.data() + formula::kBlockCodeOffset, key.code, sizeof key.code);
    page_.dataSource.SetPeriod(&code, page_.barPeriod.code);
}

void TechBarRebuild::LoadDataSource(AnalisysObjData* block)
{
    if (!block)
        return;
    SetSourcePeriod(block);
    page_.dataSource.LoadBars(block->Bars().data(), block->GetCount(), page_.barPeriod.volumeUnit, 0, 0, page_.barPeriod.priceUnit, page_.barPeriod.priceDecimals,
                        formula::kFieldAll, 0, int(sizeof(StockDay)));
}

void TechBarRebuild::ComputeFiguresOf(AnalisysObjData* block, int cursor)
{
    PaneHost* view = page_.GetView();
    for (CDrawTechKLine* figure : page_.Figures()) {
        if (DataOf(figure) != block)
            continue;
        KLineDataNotice notice;
        notice.count = block->GetCount();
        notice.bars = block->Bars().data();
        figure->SetKLineData(notice, view, cursor != -1, cursor);
    }
}

int TechCrossCursor::TitleBar(int last) const
{
    // A bar the cross or a search named holds the titles (the cross flag alone stays after Esc).
    if (const int found = page_.search.SearchTitleBar(page_.m_nCrossBarIndex); found >= 0)
        return std::min(found, last);
    if (page_.m_nCrossBarIndex >= 0)
        return std::min(page_.m_nCrossBarIndex, last);
    return BarOrLast(RestingPointerBar(), last);
}

int TechCrossCursor::RestingPointerBar() const
{
    plat::Point at;
    if (!page_.klineFigure || !page_.PointerInCrossRect(&at))
        return -1;
    const int n = page_.klineFigure->GetBarNumberAt(at, !page_.klineFigure->IsIntradayLayout());
    return n > 0 ? n - 1 : -1;
}

void TechCrossCursor::FollowRestingPointer(PaneHost* view)
{
    const int count = page_.mainData ? page_.mainData->GetCount() : 0;
    if (!page_.textMode || count == 0 || !page_.klineFigure)
        return;
    const int bar = BarOrLast(RestingPointerBar(), count - 1);
    if (bar == page_.klineFigure->GetCursorIndex())
        return;
    for (CDrawTechKLine* figure : page_.Figures()) {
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

void TechBarRebuild::UpdateFigures(AnalisysObjData* block, PaneHost* view, bool rebuild, int startHint,
                                     const StockDay* pushed)
{
    view = page_.ViewOr(view);
    if (!block || !view)
        return;
    if (rebuild) {
        const CDrawTechKLine* figure = block->GetFigure();
        if (figure && figure->IsOverlaid() && block != page_.mainData)
            RebuildBarsPlain(block, view);
        else if (!UpdateNewestBar(block, pushed)) {
            // A push changes the newest bar only: the instrument's lists stay as last read.
            page_.barMarks.listsLoaded = page_.barMarks.listsLoaded && pushed != nullptr;
            RebuildBars(block, view);
            if (block == page_.mainData)
                RealignOverlays(view);
        }
        // An overlay's bar i is the main instrument's bar i: its history is cut to the main dates.
        if (block != page_.mainData)
            block->AlignTo(page_.mainData);
    }
    if (page_.reciprocalShown) {
        // The shown bars come from the raw ones on every update: inverting in place would
        // turn them back at the next update and lose prices to truncation.
        for (const auto& data : page_.dataSets) {
            data->RestoreBackup();
            data->InvertPrices(page_.barPeriod.priceUnit);
            if (data.get() == page_.mainData)
                LoadDataSource(page_.mainData);
            ComputeFiguresOf(data.get(), -1);
        }
        return;
    }
    const int last = block->GetCount() - 1;
    const bool cross = page_.m_bCrossShown != 0;
    // A push keeps a shown cross's bar; otherwise the titles follow a resting pointer or the
    // newest bar (the cross flag stays after Esc without a bar).
    const bool crossBar = cross && page_.m_nCrossBarIndex >= 0;
    if (pushed) {
        for (CDrawTechKLine* figure : page_.Figures()) {
            if (DataOf(figure) != block)
                continue;
            KLineDataNotice notice;
            notice.kind = kPushedBarNotice;
            notice.count = block->GetCount();
            notice.firstChanged = last;
            notice.bars = block->Bars().data();
            figure->SetKLineData(notice, view, !crossBar, crossBar ? -1 : page_.cross.TitleBar(last));
        }
    } else {
        ComputeFiguresOf(block, cross ? -1 : last);
    }
    // Without the cross the 成 tab's distribution is the last bar's (the cursor moves it otherwise).
    if (!cross && block == page_.mainData && CostDistributionBeside())
        page_.cross.UpdateCostDistribution(block, last);
    if (page_.klineFigure && DataOf(page_.klineFigure) == block && page_.ShowsLastBar(page_.klineFigure, block)) {
        // A title left at -1 took the pointer's bar at the next paint and kept it after the
        // pointer had gone.
        if (page_.textMode) {
            // A search's start comes back through its cursor index; its titles' bar follows.
            const int titleBar =
                page_.search.SearchTitleBar(page_.m_nCrossBarIndex) >= 0 ? std::min(int(page_.m_nCrossBarIndex), last) : page_.cross.TitleBar(last);
            for (CDrawTechKLine* figure : page_.Figures())
                figure->SetCursorIndex(titleBar, view, nullptr);
        }
        int start = page_.klineFigure->GetStartIndex();
        const int capacity = page_.klineFigure->GetVisibleCount();
        const int count = block->GetCount();
        const int cursor = page_.m_nCrossBarIndex;
        const bool lastScreen = cursor == -1 || (count - cursor < capacity && cursor < count);
        if (capacity < count && lastScreen)
            start = count - capacity;
        if (startHint > 0 && start == page_.klineFigure->GetStartIndex())
            start = std::max(0, start);
        for (CDrawTechKLine* figure : page_.Figures())
            if (figure->GetStartIndex() != start)
                figure->SetStartIndex(view, start, false);
        if (const int found = page_.search.SearchTitleBar(page_.m_nCrossBarIndex); page_.textMode && found >= 0)
            for (CDrawTechKLine* figure : page_.Figures())
                figure->SetCursorIndex(std::min(found, last), view, nullptr);
    }
    page_.m_rectSaved = page_.m_rect;
}

bool TechBarRebuild::UpdateNewestBar(AnalisysObjData* block, const StockDay* pushed)
{
    // Where the shown bars are the raw ones, a push that updates the newest bar changes that
    // bar alone: its marks stay and nothing else is rebuilt.
    const bool plain = page_.barPeriod.code == kPeriodDay || (page_.barPeriod.record.multiplier <= 1 && page_.barPeriod.code != kPeriodMulti);
    if (!pushed || !plain || page_.compressionMode == kCmdCompress || block->GetRawCount() == 0 ||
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
    if (page_.barMarks.exRightsAdjust)
        ApplyExRights(shown, page_.barMarks.exRights, page_.barMarks.exRightsAdjust, page_.barPeriod.priceUnit, nullptr);
    if (block == page_.mainData)
        LoadDataSource(block);
    return true;
}

void TechBarRebuild::RefreshFigures()
{
    if (page_.mainData)
        UpdateFigures(page_.mainData, page_.GetView(), true, -1, nullptr);
}

void TechBarMarks::LoadLists(const CodeInfo& code, bool mainSet)
{
    exRights.clear();
    GetExRightList(&code, exRights);
    ReadMemoIndexFile(&code, memos);
    listsLoaded = mainSet;
}

void TechBarRebuild::PrepareBlockData(AnalisysObjData* block, PaneHost* view)
{
    if (!block)
        return;
    const CodeInfo code = block->GetCode();
    page_.barMarks.LoadLists(code, block == page_.mainData);
    if (page_.textMode && page_.m_nCrossBarIndex > block->GetCount())
        page_.m_nCrossBarIndex = block->GetCount() - 1;
    LoadDataSource(block);
}

void TechBarRebuild::OnBarsChanged(AnalisysObjData* block, PaneHost* view, bool rebuild, int startHint,
                                     bool keepStart)
{
    view = page_.ViewOr(view);
    if (!block || !view)
        return;
    const CDrawTechKLine* own = block->GetFigure();
    if (rebuild && !(own && own->IsOverlaid() && block != page_.mainData))
        PrepareBlockData(block, view);
    if (page_.reciprocalShown) {
        UpdateFigures(block, view, false, startHint, nullptr);
        return;
    }
    std::uint8_t header[PeriodRecord::kSize];
    page_.barPeriod.record.ToBytes(header);
    for (std::size_t i = 1; i < page_.dataSets.size(); ++i) {
        AnalisysObjData* overlay = page_.dataSets[i].get();
        overlay->ReadFromLocalStore(header, page_.mainData);
        overlay->AlignTo(page_.mainData);
        ComputeFiguresOf(overlay, -1);
    }
    ComputeFiguresOf(block, -1);
    if (!page_.m_bCrossShown && block == page_.mainData && CostDistributionBeside())
        page_.cross.UpdateCostDistribution(block, block->GetCount() - 1);
    // The titles name the cross's bar, or the newest one (also once Esc has ended the cross).
    const bool cross = page_.m_bCrossShown && page_.m_nCrossBarIndex >= 0;
    if (!cross && page_.textMode)
        page_.m_nCrossBarIndex = block->GetCount() - 1;
    if (page_.textMode)
        for (CDrawTechKLine* figure : page_.Figures())
            figure->SetCursorIndex(page_.m_nCrossBarIndex, view, nullptr);
    if (keepStart && page_.klineFigure)
        for (CDrawTechKLine* figure : page_.Figures())
            if (figure != page_.klineFigure)
                figure->SetStartIndex(view, page_.klineFigure->GetStartIndex(), false);
    if (!cross)
        page_.m_nCrossBarIndex = -1;
    page_.m_rectSaved = page_.m_rect;
}

// ---- rebuilding the period's bars ----

void TechBarRebuild::RebuildBars(AnalisysObjData* block, PaneHost* view)
{
    if (!block)
        return;
    const int before = block->GetCount();
    const CodeInfo code = block->GetCode();
    if (!page_.barMarks.listsLoaded || block != page_.mainData)
        page_.barMarks.LoadLists(code, block == page_.mainData);
    block->RestoreBackup();
    // The day-based periods show the prices adjusted as the ex-rights switch now says, before
    // the marks (which only mark) and the period conversion.
    page_.barMarks.exRightsAdjust = ExRightsAdjustOfOptions(page_.barPeriod.code);
    if (page_.barMarks.exRightsAdjust)
        for (StockDay& bar : block->Bars())
            ApplyExRights(bar, page_.barMarks.exRights, page_.barMarks.exRightsAdjust, page_.barPeriod.priceUnit, nullptr);
    AttachBarMarks(nullptr, block->Bars().data(), block->GetCount());
    // Day bars are rebuilt into weeks, months and multiple days; a plain period keeps its bars.
    const bool identity = page_.barPeriod.record.multiplier <= 1 && page_.barPeriod.code != kPeriodMulti;
    if (page_.barPeriod.code != kPeriodDay && !identity)
        ConvertBarsToPeriod(block, page_.barPeriod.record.unitCode, page_.barPeriod.record.multiplier);
    if (page_.compressionMode == kCmdCompress)
        MergeDirectionRuns(block);
    const int after = block->GetCount();
    if (page_.textMode && page_.m_nCrossBarIndex >= 0)
        page_.m_nCrossBarIndex += after - before;
    if (page_.textMode && page_.m_nCrossBarIndex >= after)
        page_.m_nCrossBarIndex = after - 1;
    if (block == page_.mainData)
        LoadDataSource(block);
}

void TechBarRebuild::RealignOverlays(PaneHost* view)
{
    for (std::size_t i = 1; i < page_.dataSets.size(); ++i) {
        AnalisysObjData* overlay = page_.dataSets[i].get();
        if (overlay == page_.mainData || overlay->GetRawCount() == 0)
            continue;
        RebuildBarsPlain(overlay, view);
        overlay->AlignTo(page_.mainData);
        ComputeFiguresOf(overlay, -1);
    }
}

void TechBarRebuild::RebuildBarsPlain(AnalisysObjData* block, PaneHost* view)
{
    if (!block)
        return;
    std::vector<ChuQuanData*> own;
    const CodeInfo code = block->GetCode();
    GetExRightList(&code, own);
    block->RestoreBackup();
    for (StockDay& bar : block->Bars()) {
        bar.marks = nullptr;
        ApplyExRights(bar, own, 0, page_.barPeriod.priceUnit, nullptr);
    }
    if ((page_.barPeriod.code == kPeriodWeek || page_.barPeriod.code == kPeriodMonth || page_.barPeriod.code == kPeriodMulti) &&
        ConvertBarsToPeriod(block, page_.barPeriod.record.unitCode, page_.barPeriod.record.multiplier))
        block->SaveBackup();
    if (page_.compressionMode == kCmdCompress)
        MergeDirectionRuns(block);
}

void TechBarRebuild::AttachBarMarks(std::unique_ptr<InfoIndexSubList> items, StockDay* bars, int count)
{
    if (items)
        page_.barMarks.infoList = std::move(items);
    FreeDataMarkLists(page_.barMarks.markPool);
    if (!bars || count <= 0)
        return;
    const CodeInfo code = page_.mainData ? page_.mainData->GetCode() : CodeInfo{};
    const std::vector<TradeRecord>* trades[2][2] = {};
    for (int k = 0; k < 2; ++k)
        for (int s = 0; s < 2; ++s)
            trades[k][s] = GetTradeRecordList(code, page_.barPeriod.record.unitCode, page_.barPeriod.record.multiplier, kTradeKinds[k], kTradeSides[s]);
    std::size_t tradeAt[2][2] = {};
    const auto markOf = [&](StockDay& bar) {
        if (!bar.marks)
            bar.marks = NewDataMarkList(page_.barMarks.markPool);
        return bar.marks;
    };
    for (int i = 0; i < count; ++i) {
        StockDay& bar = bars[i];
        bar.flags &= kBarFromServer;
        bar.marks = nullptr;
        const int d = CalendarDate(bar.date);
        if (page_.barMarks.infoList)
            for (const InfoIndexSubList::DayEntry& day : page_.barMarks.infoList->days)
                if (day.date == d && !day.items.empty()) {
                    // The tip finds the day by the bar's date: the list's head carries nothing.
                    bar.flags |= kBarInfoMark | kBarHasMark;
                    markOf(bar);
                    break;
                }
        if (page_.barPeriod.code == kPeriodDay) {
            ApplyExRights(bar, page_.barMarks.exRights, 0, page_.barPeriod.priceUnit, &page_.barMarks.markPool);
            for (const MemoIndexRecord& memo : page_.barMarks.memos)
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

void TechBarRebuild::MergeDirectionRuns(AnalisysObjData* block)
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

void TechBarRebuild::BuildFinanceModeBars()
{
    page_.zoom.SetLevel(2);
    if (!page_.mainData)
        return;
    SetSourcePeriod(page_.mainData);
    PaneHost* view = page_.GetView();
    for (CDrawTechKLine* figure : page_.Figures()) {
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        if (DataOf(figure) != page_.mainData || !object)
            continue;
        object->Compute(figure, 0, page_.mainData->GetCount(), 0);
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
        page_.mainData->SetBars(bars.data(), int(bars.size()));
        figure->SetOverlaid(false);
        break;
    }
    ComputeFiguresOf(page_.mainData, -1);
    if (page_.klineFigure)
        page_.klineFigure->SetOverlaid(true);
    if (view)
        view->InvalidateObject((&page_));
    page_.zoom.ZoomKLine(1, view, 0);
}
