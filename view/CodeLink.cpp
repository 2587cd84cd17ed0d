#include "view/CodeLink.h"

#include "chart/right/DrawBox.h"
#include "common/RunLog.h"
#include "platform/ui/Ipc.h"
#include "view/ViewCutPage.h"

namespace {
// The kind of the peer's registration, which the values go back with.
constexpr std::intptr_t kPeerRecordKind = 1000;
} // namespace

int CodeLink::SelectCode(CViewCutPage* page, int key, const StockUserInfo* record)
{
    if (!page || !record) return 0;
    return page->OnCodeSelected(key, record, 1, 0);
}

CodeLink& GetCodeLink()
{
    static CodeLink link;
    return link;
}

void CodeLink::SetPeerWindow(std::uint64_t handle)
{
    m_hPeerWindow = handle;
    m_nRelayState = 0;
    if (!handle) {
        CDrawBox::SetPeerRelay(nullptr);
        return;
    }
    // A post, so a cursor move never waits on a slow peer; a failed delivery is logged once.
    CDrawBox::SetPeerRelay([this](const std::string& gbk) {
        const plat::RemoteWindow peer = plat::RemoteWindow::fromHandle(m_hPeerWindow);
        if (plat::Ipc::postCopyData(peer, 0, kPeerRecordKind, gbk.data(), gbk.size())) {
            m_nRelayState = 0;
        } else if (m_nRelayState == 0) {
            m_nRelayState = 1;
            WriteRunLog("详细信息窗口: 数据未能送达");
        }
    });
}
