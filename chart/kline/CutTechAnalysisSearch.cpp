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
    CDragObjManager* first = page.Lookup().GetFirstPane();
    return first && first->GetObjCount() > 0 ? dynamic_cast<CDrawTechKLine*>(first->GetObjectAt(0)) : nullptr;
}

} // namespace

bool TechHistorySearch::RestoreViewedDate()
{
    if (page_.m_pStock)
        page_.pairCode = page_.m_pStock->key;
    if (page_.lineOptions.IsJumpToNewest() || page_.sameAsPair == 0)
        return false;
    CDrawTechKLine* first = FirstPaneFigure(*(&page_));
    if (!first)
        return false;
    if (GetExtendHistory())
        first->SetCentreDate(std::uint32_t(GetExtendHistory()));
    const int index = first->FindRememberedDate();
    if (index == -1) {
        SetExtendHistory(int(first->GetCentreDate()));
        page_.barPeriod.record.barsWanted = std::uint16_t(std::clamp(page_.requests.GetMoreHistoryCount(), 0, 0xFFFF));
        page_.requests.SetRequestSent(0);
        if (page_.mainData)
            page_.requests.SendPageRequests(page_.mainData->GetCode(), 1, NextRequestSerial(1));
        if (!HasMoreHistory())
            SetExtendHistory(0);
        return false;
    }
    if (index < 0)
        return false;
    PaneHost* view = page_.GetView();
    for (CDrawTechKLine* figure : page_.Figures()) {
        figure->SetPendingCentre(index);
        figure->SetStartIndex(view, figure->TakePendingCentre(), true);
    }
    SetExtendHistory(0);
    return true;
}

void CCutTechAnalysis::SearchByTime(int date)
{
    search.Begin(date);
    const bool dayBars = barPeriod.code == kTechDayPeriod || barPeriod.code == 7 || barPeriod.code == 8;
    if (dayBars && std::uint32_t(date) >= kMinuteDateFloor)
        date = MinuteDateToDayDate(std::uint32_t(date));
    CDrawTechKLine* first = FirstPaneFigure(*this);
    const int index = first ? first->FindBarNearDate(std::uint32_t(date)) : -2;
    if (index == -1) {
        barPeriod.record.barsWanted = std::uint16_t(std::clamp(requests.GetMoreHistoryCount(), 0, 0xFFFF));
        requests.SetRequestSent(0);
        if (mainData)
            requests.SendPageRequests(mainData->GetCode(), 1, NextRequestSerial(1));
        // Still pending: the reply runs the search again.
        if (!search.HasMoreHistory())
            search.EndSearch(true);
        return;
    }
    if (index < 0) {
        search.EndSearch(true);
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
    search.EndSearch(false);
    barRebuild.UpdateFigures(mainData, view, false, -1, nullptr);
    search.SetHoldFound(!ShowsLastBar(first, mainData));
    search.SetFoundTitleBar(cross ? index : std::max(first->GetEndIndex() - 1, index));
    for (CDrawTechKLine* figure : Figures())
        figure->SetCursorIndex(search.FoundTitleBar(), view, nullptr);
}

bool TechHistorySearch::HoldsFoundBars()
{
    CDrawTechKLine* first = FirstPaneFigure(*(&page_));
    if (HoldsFound() && (!first || !page_.mainData || page_.ShowsLastBar(first, page_.mainData)))
        SetHoldFound(false);
    return HoldsFound();
}

void TechHistorySearch::EndSearch(bool tell)
{
    End();
    if (!tell)
        return;
    PaneHost* view = page_.GetView();
    plat::messageBox(view ? view->GetViewWnd() : nullptr, kSearchOutOfRange, "", plat::MB_OK);
}
