#include "view/ViewSuspensionPage.h"

#include "app/ChildFrames.h"
#include "chart/CutTechAnalysis.h"
#include "frame/KtChildFrame.h"

#include <functional>

namespace {

constexpr int kBoardReloadMark = 1;

void markBoardChartsOf(plat::Window& window)
{
    for (plat::Window* child : window.children()) {
        if (auto* page = dynamic_cast<CViewCutPage*>(child))
            if (CCutTechAnalysis* chart = page->GetTechAnalysis()) chart->SetRefreshMark(kBoardReloadMark);
        markBoardChartsOf(*child);
    }
}

} // namespace

void CViewSuspensionPage::MarkChartsForReload()
{
    for (CKtChildFrame* frame : GetChildFrameList())
        if (frame && frame->exists()) markBoardChartsOf(*frame);
}
