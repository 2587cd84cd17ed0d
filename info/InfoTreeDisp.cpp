#include "info/InfoTreeDisp.h"

#include "host/TopWindows.h"
#include "platform/frame/MdiChild.h"
#include "common/InfoIndexFile.h"
#include "common/InfoPaths.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketWord.h"
#include "host/Workspace.h"
#include "info/DlgKtInfoDataBrowse.h"
#include "platform/base/Text.h"
#include "info/InfoTreePage.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiFrame.h"

#include <cstring>

namespace {

constexpr int kFeaturedInfoKind = 101;
constexpr std::size_t kListCodeAt = 8;
constexpr std::size_t kListSourceAt = 32;
constexpr int kStockMarketKind = 0x1000;

const plat::ClassRegistration<plat::View, CInfoTreeDisp> g_infoTreeDispRegistration("CInfoTreeDisp");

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

void CInfoTreeDisp::OnSize(std::uint32_t type, int cx, int cy)
{
    CViewCutPage::OnSize(type, cx, cy);
    RecalcPageLayout(plat::Rect {}, -1);
}

CDlgKtInfoDataBrowse* ShowInInfoTreePage(const InfoOpenRequest& request)
{
    auto* frame = dynamic_cast<plat::MdiChild*>(WorkspaceOpenViewKind(kInfoTreePageTemplate, true));
    if (!frame) return nullptr;
    auto* active = dynamic_cast<CViewCutPage*>(WorkspacePageOf(frame));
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
    if (plat::MdiFrame* main = GetMainFrameWindow()) main->mdiActivate(frame);
    return browse;
}

bool OpenInfoListAnswer(const CommEventRecord& record)
{
    std::vector<InfoIndex> heads;
    if (!GetInfoFilePath(kFeaturedInfoKind, &record, &heads, nullptr, false) || heads.empty()) return false;
    // The reader checked that the answer holds its whole header.
    const CodeInfo code = CodeInfo::fromBytes(record.data + kListCodeAt);
    if (GetMarketKind(code.market) == kStockMarketKind) {
        const std::string text = code.codeText();
        std::erase_if(heads, [&text](const InfoIndex& head) { return head.title().find(text) == std::string::npos; });
    }
    if (heads.empty()) return false;
    const char* source = reinterpret_cast<const char*>(record.data + kListSourceAt);
    std::string entry(source, strnlen(source, kInfoSourceBytes));
    entry = plat::isValidUtf8(entry) ? entry : plat::fromGbk(entry);
    std::string keyFormat, provider, key, settingsFile;
    ParseInfoSourceEntry(entry, keyFormat, provider, key, settingsFile);
    InfoOpenRequest request;
    if (plat::Window* frame = WorkspaceFrame()) request.owner = frame->id();
    request.key = keyFormat;
    request.title = provider + "-" + key;
    request.time = provider;
    request.source = key;
    request.kind = settingsFile;
    request.heads = std::move(heads);
    return OpenInfoInTreePage(request);
}
