#include "view/containers/ViewNewSplit.h"

#include "frame/KtChildFrame.h"
#include "platform/paint/Dc.h"

void CViewNewSplit::onDraw(plat::Dc& dc) { dc.fillSolidRect(clientRect(), kNewSplitFill); }

void CViewNewSplit::OnFramePageCommand()
{
    if (CKtChildFrame* frame = GetChildFrame()) frame->AddSplitView(this);
    show(plat::SW_HIDE);
}
