// The child frame's tests of its own kind that grids and pages ask.
#include "frame/KtChildFrame.h"

#include "common/comm/CommLibraryAbi.h"
#include "frame/requests/FrameRequests.h"
#include "host/CommandIds.h"

bool CKtChildFrame::IsSplitViewFrame() const { return GetViewTypeId() == kSplitAnalysisViewType; }

bool CKtChildFrame::IsWideDetailFrame() const
{
    const int type = GetViewTypeId();
    if (type == kCmdMultiStock || type == -1) return true;
    return IsSplitViewFrame() && GetPageRecord().IsGrouped();
}

bool FrameSession::IsLocalDataNotification(const CommEventRecord* record)
{
    return record && m_frame.IsLocalData(const_cast<CommEventRecord*>(record)) != 0;
}
