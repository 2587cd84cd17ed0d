// The K-line figure's bar marks: the bands of ex-rights, pick, memo and info-mine marks, their
// tips and what a double click on them opens, and the dotted time-axis and time-interval lines.
#include "chart/figures/DrawTechKLine.h"

#include <algorithm>
#include <cstdio>

#include "chart/KLineDates.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/painter/KtLinear.h"
#include "common/DataRecordHelpers.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "formula/engine/FormulaText.h"
#include "host/CommandIds.h"
#include "host/RequestChannel.h"
#include "host/InfoBrowserRequest.h"
#include "info/InfoIndexSubList.h"
#include "platform/base/Text.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr int kMarkBandHalfWidth = 8;
constexpr int kMarkLowBand = 17;
constexpr int kMarkInfoBand = 16;
constexpr int kMarkSearchBack = 3;
constexpr int kMarkSearchAhead = 3;
constexpr int kMarkLineSpacing = 20;
constexpr int kMarkDotStep = 3;
constexpr std::int32_t kMarkInfo = 0x1;
constexpr std::int32_t kMarkExRights = 0x80;
constexpr std::int32_t kMarkPick = 0x100;
constexpr std::int32_t kMarkMemo = 0x400;
constexpr std::int16_t kMarkTimeLineColour = 151;
constexpr const char* kMarkPickTitle = "选股提示";
constexpr const char* kMarkExRightsTitle = "除权日提示";
constexpr const char* kMarkMemoTitle = "备忘录提示";
constexpr const char* kMarkInfoPathKey = "%s盘后资讯路径";
constexpr const char* kMarkInfoPathFile = "infopath.ini";
constexpr int kMarkInfoBrowserMode = 2;

// The value of a node after the head of the bar's mark list; 0 without one.
std::intptr_t MarkNodeValue(const StockDay& bar, int index)
{
    const DataListNode* node = bar.marks ? bar.marks->GetAt(index) : nullptr;
    return node ? node->value : 0;
}

// A number of the ex-rights text: three decimals, trailing zeros and point dropped.
std::string MarkNumber(double value)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = formula::TrimNumberText(buffer);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string MarkDate(const char* format, int date)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, date / 10000, date / 100 % 100, date % 100);
    return buffer;
}

// "2015年06月15日除权(每十股:送3股,配2股,配股价8.5,红利5元)", only the non-zero parts.
std::string ExRightsText(const ChuQuanData& record)
{
    std::string text = MarkDate("%04d年%02d月%02d日除权(每十股:", record.date);
    if (record.bonus != 0.0f)
        text += "送" + MarkNumber(double(record.bonus) * 10) + "股,";
    if (record.rights != 0.0f)
        text += "配" + MarkNumber(double(record.rights) * 10) + "股,";
    if (record.rightsPrice != 0.0f)
        text += "配股价" + MarkNumber(double(record.rightsPrice)) + ",";
    if (record.dividend != 0.0f)
        text += "红利" + MarkNumber(double(record.dividend) * 10) + "元";
    if (!text.empty() && text.back() == ',')
        text.pop_back();
    return text + ")";
}

// The info day of the bar in the page's list. The mark list's head is shared by the bar's
// other marks, so the day is looked up by the bar's date instead of trusting the head.
const InfoIndexSubList::DayEntry* InfoDayOf(const CCutTechAnalysis* page, const StockDay& bar)
{
    const InfoIndexSubList* list = page ? page->Marks().infoList.get() : nullptr;
    if (!list)
        return nullptr;
    const int date = bar.date >= kMinuteDateFloor ? MinuteDateToDayDate(bar.date) : int(bar.date);
    for (const InfoIndexSubList::DayEntry& day : list->days)
        if (day.date == date && !day.items.empty())
            return &day;
    return nullptr;
}

CCutTechAnalysis* OwnerTechPage(const CDrawTechKLine* figure)
{
    CKtLinear* painter = figure->GetLinear();
    return painter ? dynamic_cast<CCutTechAnalysis*>(painter->GetOwnerPage()) : nullptr;
}

} // namespace

int CDrawTechKLine::MarkBandAt(int bar, plat::Point point) const
{
    CKtLinear* painter = GetLinear();
    const int x = GetBarXAbs(bar);
    if (!painter || x < 0 || point.x < x - kMarkBandHalfWidth || point.x > x + kMarkBandHalfWidth)
        return 0;
    const plat::Rect r = painter->GetDrawRect();
    if (point.y >= r.bottom - kMarkLowBand && point.y < r.bottom)
        return kBandExRights;
    if (point.y >= r.bottom - 2 * kMarkLowBand && point.y < r.bottom - kMarkLowBand)
        return kBandMemo;
    if (point.y >= r.top && point.y < r.top + kMarkInfoBand)
        return kBandInfo;
    return 0;
}

int CDrawTechKLine::GetBarAtX(int x) const
{
    if (!m_pBars || m_barPositions.empty())
        return -1;
    const double half = std::max(double(m_fBarStep) / 2, 0.5);
    const int end = std::min(GetEndIndex(), m_nDataCount);
    for (int i = m_nStartIndex; i < end && std::size_t(i - m_nStartIndex) < m_barPositions.size(); ++i) {
        const double centre = m_barPositions[std::size_t(i - m_nStartIndex)].x;
        if (x >= centre - half && x < centre + half)
            return i;
    }
    return -1;
}

int CDrawTechKLine::GetPageBarAt(int x, int y, bool exact) const
{
    const int slot = GetBarIndexAt(x, y, exact);
    // A K-line figure's slots start at its first shown bar.
    if (slot < 0)
        return -1;
    return IsKLineFigure() && !m_bIntradayLayout ? slot + m_nStartIndex : slot;
}

int CDrawTechKLine::FindMarkedBar(int bar, std::int32_t wanted) const
{
    const StockDay& own = m_pBars[bar];
    if (own.marks && (own.flags & wanted))
        return bar;
    const int last = std::min(bar + kMarkSearchAhead, m_nDataCount);
    for (int i = std::max(bar - kMarkSearchBack, 0); i < last; ++i)
        if (m_pBars[i].marks && (m_pBars[i].flags & wanted))
            return i;
    return bar;
}

int CDrawTechKLine::GetMarkTipText(TipTextInfo* tip, int bar, plat::Point point)
{
    if (!tip || !IsKLineStyle() || !m_pBars || bar < 0 || bar >= m_nDataCount)
        return 0;
    tip->Clear();
    CCutTechAnalysis* page = OwnerTechPage(this);
    switch (MarkBandAt(bar, point)) {
    case kBandExRights: {
        const StockDay& marked = m_pBars[FindMarkedBar(bar, kMarkExRights | kMarkPick)];
        const auto* pick = reinterpret_cast<const std::int32_t*>(MarkNodeValue(marked, kPickMarkSlot));
        const auto* record = reinterpret_cast<const ChuQuanData*>(MarkNodeValue(marked, kExRightsMarkSlot));
        if ((marked.flags & kMarkPick) && pick) {
            tip->title = kMarkPickTitle;
            tip->text = MarkDate("%04d年%02d月%02d日 ", *pick);
            return 1;
        }
        if ((marked.flags & kMarkExRights) && record) {
            tip->title = kMarkExRightsTitle;
            tip->text = ExRightsText(*record);
            return 1;
        }
        return 0;
    }
    case kBandMemo: {
        const StockDay& own = m_pBars[bar];
        if (!(own.flags & kMarkMemo) || !page)
            return 0;
        std::string text;
        int n = 0;
        for (const MemoIndexRecord& memo : page->Marks().memos)
            if (memo.date() == std::int32_t(own.date))
                text += std::to_string(++n) + "、" + memo.text() + "\r\n";
        if (n == 0)
            return 0;
        tip->title = kMarkMemoTitle;
        tip->text = text;
        return 1;
    }
    case kBandInfo: {
        const StockDay& marked = m_pBars[FindMarkedBar(bar, kMarkInfo)];
        const InfoIndexSubList::DayEntry* day = (marked.flags & kMarkInfo) ? InfoDayOf(page, marked) : nullptr;
        if (!day)
            return 0;
        std::string text;
        for (std::size_t j = 0; j < day->items.size(); ++j) {
            if (j > 0)
                text += "\r\n";
            text += std::string(plat::trimBlanks(std::to_string(j + 1) + "、" + day->items[j].title()));
        }
        tip->title.clear();
        tip->text = text;
        return 1;
    }
    default:
        return 0;
    }
}

bool CDrawTechKLine::OnMarkBandDblClk(plat::Point point)
{
    if (!IsKLineStyle() || !m_pBars)
        return false;
    const int bar = GetBarAtX(point.x);
    if (bar < 0 || bar >= m_nDataCount)
        return false;
    CCutTechAnalysis* page = OwnerTechPage(this);
    PaneHost* view = m_pView ? m_pView : (page ? page->GetView() : nullptr);
    plat::Window* window = view ? view->GetViewWnd() : nullptr;
    switch (MarkBandAt(bar, point)) {
    case kBandExRights: {
        const StockDay& marked = m_pBars[FindMarkedBar(bar, kMarkExRights)];
        if (!(marked.flags & kMarkExRights) || !MarkNodeValue(marked, kExRightsMarkSlot) || !view)
            return false;
        view->DispatchPageMessage(int(kMarkCommandExRights), nullptr);
        return true;
    }
    case kBandMemo: {
        if (!(m_pBars[bar].flags & kMarkMemo) || !RequestHasProvider(window))
            return false;
        if (plat::WindowId frame = RequestProviderFrameWindow(window))
            plat::sendMessage(frame, plat::WM_COMMAND, kMarkCommandMemo, 0);
        return true;
    }
    case kBandInfo: {
        const StockDay& marked = m_pBars[FindMarkedBar(bar, kMarkInfo)];
        const InfoIndexSubList::DayEntry* day = (marked.flags & kMarkInfo) ? InfoDayOf(page, marked) : nullptr;
        if (!day || !page)
            return false;
        const StockUserInfo* stock = page->GetStock();
        OpenInfoBrowser(window ? window->id() : 0, kMarkInfoPathKey, &day->items.front(), stock ? &stock->key : nullptr,
                        page->Marks().infoList.get(), {}, {}, {}, kMarkInfoPathFile, kMarkInfoBrowserMode);
        return true;
    }
    default:
        return false;
    }
}

void CDrawTechKLine::DrawDottedLines(plat::Dc* dc, bool labels)
{
    CKtLinear* painter = GetLinear();
    CCutTechAnalysis* page = OwnerTechPage(this);
    if (!dc || !painter || !page || !m_pBars || m_nDataCount <= 0)
        return;
    plat::Color colour = painter->GetGridVColor().crColor;
    if (!labels)
        if (CPublicData* data = GetPublicData())
            if (const ColorProperty* own = data->GetColorProperty(kMarkTimeLineColour))
                colour = own->crColor;
    const plat::Rect r = painter->GetDrawRect();
    const int step = std::max(int(m_fBarStep), 1);
    const int end = std::min(GetEndIndex(), m_nDataCount);
    int lastX = 0;
    for (int i = m_nStartIndex; i < end; i += step) {
        std::string label;
        i = labels ? page->Texts().FindTimeAxisLabel(i, &label) : page->Texts().FindTimeLineBar(i);
        if (i < 0 || i >= end)
            break;
        const int x = GetBarXAbs(i);
        if (x < 0)
            break;
        if (labels && x - lastX < kMarkLineSpacing)
            continue;
        for (int y = r.top; y < r.bottom; y += kMarkDotStep)
            dc->setPixel(x, y, colour);
        lastX = x;
    }
}

void CDrawTechKLine::DrawTimeAxisGrid(plat::Dc* dc) { DrawDottedLines(dc, true); }

void CDrawTechKLine::DrawTimeIntervalLines(plat::Dc* dc)
{
    if (intervalLines)
        DrawDottedLines(dc, false);
}
