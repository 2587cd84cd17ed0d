#include "view/containers/ViewNewSplit.h"

#include "view/PageFrame.h"
#include "platform/paint/Dc.h"

void CViewNewSplit::onDraw(plat::Dc& dc) { dc.fillSolidRect(clientRect(), kNewSplitFill); }

void CViewNewSplit::OnFramePageCommand()
{
    if (PageFrame* frame = GetPageFrame()) frame->AddSplitView(this);
    show(plat::SW_HIDE);
}
