// The analysis page's search by time and the viewed bar kept across a reload: both centre every
// figure on a bar and ask for more history while the bar lies before the loaded ones.
#include "chart/kline/CutTechAnalysis.h"

#include <algorithm>

#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/objects/DragObjManager.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Window.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kSearchOutOfRange = "查找时间不在数据范围！";

// The first figure of the first pane: the one that looks dates up for the page.
CDrawTechKLine* FirstPaneFigure(const CCutTechAnalysis& page)
{
    CDragObjManager* first = page.GetFirstPane();
    return first && first->GetObjCount() > 0 ? dynamic_cast<CDrawTechKLine*>(first->GetObjectAt(0)) : nullptr;
}

} // namespace

bool CCutTechAnalysis::RestoreViewedDate()
{
    if (m_pStock)
        pairCode = m_pStock->key;
    if (lineOptions.IsJumpToNewest() || sameAsPair == 0)
        return false;
    CDrawTechKLine* first = FirstPaneFigure(*this);
    if (!first)
        return false;
    if (search.GetExtendHistory())
        first->SetCentreDate(std::uint32_t(search.GetExtendHistory()));
    const int index = first->FindRememberedDate();
    if (index == -1) {
        search.SetExtendHistory(int(first->GetCentreDate()));
        request.barsWanted = std::uint16_t(std::clamp(GetMoreHistoryCount(), 0, 0xFFFF));
        requests.SetRequestSent(0);
        if (mainData)
            requests.SendPageRequests(mainData->GetCode(), 1, NextRequestSerial(1));
        if (!search.HasMoreHistory())
            search.SetExtendHistory(0);
        return false;
    }
    if (index < 0)
        return false;
    PaneHost* view = GetView();
    for (CDrawTechKLine* figure : Figures()) {
        figure->SetPendingCentre(index);
        figure->SetStartIndex(view, figure->TakePendingCentre(), true);
    }
    search.SetExtendHistory(0);
    return true;
}

void CCutTechAnalysis::SearchByTime(int date)
{
    search.Begin(date);
    const bool dayBars = period == kTechDayPeriod || period == 7 || period == 8;
    if (dayBars && std::uint32_t(date) >= kMinuteDateFloor)
        date = MinuteDateToDayDate(std::uint32_t(date));
    CDrawTechKLine* first = FirstPaneFigure(*this);
    const int index = first ? first->FindBarNearDate(std::uint32_t(date)) : -2;
    if (index == -1) {
        request.barsWanted = std::uint16_t(std::clamp(GetMoreHistoryCount(), 0, 0xFFFF));
        requests.SetRequestSent(0);
        if (mainData)
            requests.SendPageRequests(mainData->GetCode(), 1, NextRequestSerial(1));
        // Still pending: the reply runs the search again.
        if (!search.HasMoreHistory())
            EndSearch(true);
        return;
    }
    if (index < 0) {
        EndSearch(true);
        return;
    }
    PaneHost* view = GetView();
    int start = -1;
    for (CDrawTechKLine* figure : Figures()) {
        figure->SetPendingCentre(index);
        const int own = figure->TakePendingCentre();
        figure->SetStartIndex(view, own, true);
        if (figure == first)
            start = own;
    }
    // The cursor index holds that start through later answers. The titles name the bar found
    // under a cross, else the newest bar shown: the first shown bar comes before the averages
    // have values and would leave every title blank.
    const bool cross = Option(kOptionCrossActive) && m_nCrossMode != 0;
    m_nCrossBarIndex = start;
    search.SetFound(start, -1);
    EndSearch(false);
    barRebuild.UpdateFigures(mainData, view, false, -1, nullptr);
    search.SetHoldFound(!ShowsLastBar(first, mainData));
    search.SetFoundTitleBar(cross ? index : std::max(first->GetEndIndex() - 1, index));
    for (CDrawTechKLine* figure : Figures())
        figure->SetCursorIndex(search.FoundTitleBar(), view, nullptr);
}

bool CCutTechAnalysis::HoldsFoundBars()
{
    CDrawTechKLine* first = FirstPaneFigure(*this);
    if (search.HoldsFound() && (!first || !mainData || ShowsLastBar(first, mainData)))
        search.SetHoldFound(false);
    return search.HoldsFound();
}

void CCutTechAnalysis::EndSearch(bool tell)
{
    search.End();
    if (!tell)
        return;
    PaneHost* view = GetView();
    plat::messageBox(view ? view->GetViewWnd() : nullptr, kSearchOutOfRange, "", plat::MB_OK);
}
