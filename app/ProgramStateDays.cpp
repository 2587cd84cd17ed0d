#include "app/ProgramStateDays.h"
#include "app/ProgramStateLine.h"

#include "chart/intraday/CutStockTrend.h"
#include "frame/replay/HisFrameWnd.h"
#include "frame/replay/HisMainWnd.h"
#include "view/core/KtView.h"

void DescribeDaysState(std::string& out)
{
    std::string replay;
    CHisMainWnd* window = GetReplayWindow();
    CHisFrameWnd* frame = window && window->exists() && window->isVisible() ? GetReplayFrame(false) : nullptr;
    const ReplayRecord* record = frame ? frame->GetReplayRecord() : nullptr;
    auto* pane = frame ? dynamic_cast<CKtView*>(frame->GetQuotePane()) : nullptr;
    if (record) {
        auto* trend = pane ? dynamic_cast<CCutStockTrend*>(pane->GetSubFigure()) : nullptr;
        replay = std::to_string(record->day) + '|' + (trend ? std::to_string(trend->GetShownDate()) : std::string()) +
                 '|' + (trend ? std::to_string(trend->GetFilled()) : std::string()) + '|' +
                 (trend ? trend->GetCaption() : std::string());
    }
    AddStateLine(out, "replay", replay);
}
