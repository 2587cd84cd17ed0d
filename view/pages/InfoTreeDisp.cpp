#include "host/CommandIds.h"
#include "view/pages/InfoTreeDisp.h"

#include "common/InfoIndexFile.h"
#include "host/WorkspaceActivation.h"
#include "host/WorkspaceViewKinds.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "info/InfoTreePage.h"
#include "platform/base/ClassRegistry.h"
#include "view/PageFrame.h"

namespace {

const plat::ClassRegistration<plat::View, CInfoTreeDisp> g_infoTreeDispRegistration("CInfoTreeDisp");
// The page shows the requests no handler takes.
const bool g_infoTreeShowerRegistered = (SetInfoTreePageShower([](const InfoOpenRequest& request) {
    return ShowInInfoTreePage(request) != nullptr;
}), true);

}  // namespace

CInfoTreeDisp::CInfoTreeDisp() = default;

CInfoTreeDisp::~CInfoTreeDisp()
{
    m_pBrowse.reset();
    destroy();
}

CDlgKtInfoDataBrowse* CInfoTreeDisp::GetInfoBrowseDialog()
{
    if (!m_pBrowse && exists()) {
        auto browse = std::make_unique<CDlgKtInfoDataBrowse>(this, nullptr, nullptr, kBrowseCommandId, true);
        if (!browse->exists()) return nullptr;
        // The panel is made hidden; it fills the page, which shows nothing of its own.
        browse->show(plat::SW_SHOW);
        m_pBrowse = std::move(browse);
    }
    RecalcPageLayout(plat::Rect {}, -1);
    return m_pBrowse.get();
}

void CInfoTreeDisp::RecalcPageLayout(plat::Rect rect, int flag)
{
    if (!m_pBrowse || !m_pBrowse->exists()) return CViewCutPage::RecalcPageLayout(rect, flag);
    m_pBrowse->moveWindow(rect.isEmpty() ? clientRect() : rect, true);
}

void CInfoTreeDisp::onInitialUpdate()
{
    CViewCutPage::onInitialUpdate();
    GetInfoBrowseDialog();
}

void CInfoTreeDisp::onSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::onSize(type, cx, cy);
    RecalcPageLayout(plat::Rect {}, -1);
}

CDlgKtInfoDataBrowse* ShowInInfoTreePage(const InfoOpenRequest& request)
{
    PageFrame* frame = GetWorkspaceViewKinds().OpenViewKindFrame(kViewInfoTree);
    if (!frame) return nullptr;
    CViewCutPage* active = frame->GetActivePage();
    auto* page = active ? dynamic_cast<CInfoTreeDisp*>(active->GetActiveSubPage()) : nullptr;
    if (!page) page = dynamic_cast<CInfoTreeDisp*>(active);
    if (!page) return nullptr;
    CDlgKtInfoDataBrowse* browse = page->GetInfoBrowseDialog();
    if (browse) {
        std::vector<InfoIndex*> heads;
        for (const InfoIndex& head : request.heads) heads.push_back(const_cast<InfoIndex*>(&head));
        const InfoIndex* select = request.record ? &request.record->item : (heads.empty() ? nullptr : heads.front());
        browse->ShowInfoItems(request.key, select, nullptr, nullptr, heads.empty() ? nullptr : &heads, request.title,
                              request.time, request.source, request.kind, request.records, request.modes[0]);
    }
    GetWorkspaceActivation().ActivateFrame(frame);
    return browse;
}
