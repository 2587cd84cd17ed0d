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
    if (refreshNewest || sameAsPair == 0)
        return false;
    CDrawTechKLine* first = FirstPaneFigure(*this);
    if (!first)
        return false;
    if (extendHistory)
        first->SetCentreDate(std::uint32_t(extendHistory));
    const int index = first->FindRememberedDate();
    if (index == -1) {
        extendHistory = int(first->GetCentreDate());
        request.barsWanted = std::uint16_t(std::clamp(GetMoreHistoryCount(), 0, 0xFFFF));
        requestSent = 0;
        if (mainData)
            SendPageRequests(mainData->GetCode(), 1, NextRequestSerial(1));
        if (!moreHistory)
            extendHistory = 0;
        return false;
    }
    if (index < 0)
        return false;
    PaneHost* view = GetView();
    for (CDrawTechKLine* figure : Figures()) {
        figure->SetPendingCentre(index);
        figure->SetStartIndex(view, figure->TakePendingCentre(), true);
    }
    extendHistory = 0;
    return true;
}

void CCutTechAnalysis::SearchByTime(int date)
{
    searchDate = date;
    searchPending = 1;
    const bool dayBars = period == kDayPeriod || period == 7 || period == 8;
    if (dayBars && std::uint32_t(date) >= kMinuteDateFloor)
        date = MinuteDateToDayDate(std::uint32_t(date));
    CDrawTechKLine* first = FirstPaneFigure(*this);
    const int index = first ? first->FindBarNearDate(std::uint32_t(date)) : -2;
    if (index == -1) {
        request.barsWanted = std::uint16_t(std::clamp(GetMoreHistoryCount(), 0, 0xFFFF));
        requestSent = 0;
        if (mainData)
            SendPageRequests(mainData->GetCode(), 1, NextRequestSerial(1));
        // Still pending: the reply runs the search again.
        if (!moreHistory)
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
    searchAnchor = start;
    searchTitleBar = -1;
    EndSearch(false);
    UpdateFigures(mainData, view, false, -1, nullptr);
    holdFound = !ShowsLastBar(first, mainData);
    searchTitleBar = cross ? index : std::max(first->GetEndIndex() - 1, index);
    for (CDrawTechKLine* figure : Figures())
        figure->SetCursorIndex(searchTitleBar, view, nullptr);
}

bool CCutTechAnalysis::HoldsFoundBars()
{
    CDrawTechKLine* first = FirstPaneFigure(*this);
    if (holdFound && (!first || !mainData || ShowsLastBar(first, mainData)))
        holdFound = false;
    return holdFound;
}

void CCutTechAnalysis::EndSearch(bool tell)
{
    searchPending = 0;
    lastWanted = 0;
    searchDate = 0;
    if (!tell)
        return;
    PaneHost* view = GetView();
    plat::messageBox(view ? view->GetViewWnd() : nullptr, kSearchOutOfRange, "", plat::MB_OK);
}
