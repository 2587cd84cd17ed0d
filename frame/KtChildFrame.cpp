#include "frame/KtChildFrame.h"

#include "frame/ChildFrames.h"
#include "frame/MainFrameHost.h"
#include "frame/StatusWindow.h"
#include "common/instruments/MarketTypes.h"
#include "view/FloatWatchCodes.h"
#include "frame/TrayDataFlow.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "frame/KtSplitterWnd.h"
#include "frame/KtChildFrameMap.h"
#include "dialogs/DialogFloat.h"
#include "view/ViewCutPage.h"
#include "view/ViewUserDefIndex.h"

namespace {
// Child frames are made by class name through the main frame.
const plat::ClassRegistration<plat::MdiChild, CKtChildFrame> g_registration("CKtChildFrame");
} // namespace

CKtChildFrame::CKtChildFrame() : m_hFrame(FrameTimerHandles().add(this))
{
    m_pageRecord.nPageId = kSplitAnalysisViewType;
    RegisterChildFrame(this);
}

CKtChildFrame::~CKtChildFrame()
{
    ForgetFrameInMap(this);
    FrameTimerHandles().release(m_hFrame);
    m_splitViews.clear();
    m_mainView = 0;
    UnregisterChildFrame(this);
    // The splitter's window goes before the frame's own.
    if (m_pSplitter) m_pSplitter->destroy();
    m_pSplitter.reset();
}

CViewCutPage* CKtChildFrame::GetActivePage() const
{
    return dynamic_cast<CViewCutPage*>(GetActiveViewEx());
}

plat::Window* CKtChildFrame::GetFocusView() const
{
    return plat::Window::fromId(m_focusView);
}

bool CKtChildFrame::onUpdateCommand(plat::CmdUi& ui)
{
    if (m_commandStates.UpdateByRange(ui)) return true;
    if (GetMarketOfCommandId(int(ui.id())) == -1) return plat::MdiChild::onUpdateCommand(ui);
    ui.enable(true);
    return true;
}

plat::Window* CKtChildFrame::GetMainFrame() const
{
    return mdiFrame();
}

int CKtChildFrame::SwitchFocusPage(plat::Window* page, bool notify)
{
    plat::Window* target = page ? page : activeView();
    auto* cut = dynamic_cast<CViewCutPage*>(target);
    if (!cut) return 0;
    m_switchedPages.push_back(cut->id());
    SetFocusView(cut);
    return 1;
}

namespace {
int g_refreshCount = 0;

void InvalidateTree(plat::Window& w)
{
    w.invalidate(true);
    for (plat::Window* c : w.children())
        if (c) InvalidateTree(*c);
}
} // namespace

int CKtChildFrame::RefreshAllFrames()
{
    ++g_refreshCount;
    for (plat::FrameWindow* window : plat::FrameWindow::frameWindows()) {
        auto* frame = dynamic_cast<CKtChildFrame*>(window);
        if (!frame) continue;
        frame->InvalidateAllPages();
        InvalidateTree(*frame);
    }
    if (CViewCutPage* page = GetRightBarPage()) {
        page->invalidate(true);
        if (plat::Window* parent = page->parent()) parent->invalidate(true);
    }
    for (UserItemData& item : FloatItemList())
        if (item.floatWnd && item.floatWnd->exists() && item.floatWnd->m_bOpen) item.floatWnd->invalidate(false);
    return 1;
}

int GetFrameRefreshCount() { return g_refreshCount; }

int CKtChildFrame::OnDataAnswer(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < 2) return -1;
    const auto type = std::uint16_t(answer[0] | answer[1] << 8);
    if (type != kRequestFloatQuotes || !MainStatusWindow()) return -1;
    return MainIndexStripAnswer(answer, length);
}

void CKtChildFrame::ReportCommActivity(float activity)
{
    ShowDataFlow(activity);
}

// The page record; frames registered under their page name are found by it.
void CKtChildFrame::SetPageRecord(const PageRecord& record, bool registerName)
{
    SetPageAttributes(&record, registerName);
}
