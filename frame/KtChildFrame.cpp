#include "frame/KtChildFrame.h"

#include "app/ChildFrames.h"
#include "app/mainframe/IndexStrip.h"
#include "app/mainframe/KtStatusWnd.h"
#include "data/instruments/MarketTypes.h"
#include "frame/FloatWatchCodes.h"
#include "platform/base/ClassRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "view/ViewCutPage.h"

namespace {
// Child frames are made by class name through the main frame.
const plat::ClassRegistration<plat::MdiChild, CKtChildFrame> g_registration("CKtChildFrame");
} // namespace

CKtChildFrame::CKtChildFrame()
{
    RegisterChildFrame(this);
}

CKtChildFrame::~CKtChildFrame()
{
    UnregisterChildFrame(this);
}

CViewCutPage* CKtChildFrame::GetActivePage() const
{
    return dynamic_cast<CViewCutPage*>(activeView());
}

plat::Window* CKtChildFrame::GetFocusView() const
{
    return plat::Window::fromId(m_focusView);
}

void CKtChildFrame::SetFocusView(plat::Window* view)
{
    m_focusView = view ? view->id() : 0;
    if (view) view->setFocus();
}

bool CKtChildFrame::SwitchFocusView(plat::Window* view)
{
    if (!view) return false;
    SetFocusView(view);
    return true;
}

bool CKtChildFrame::onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from)
{
    m_receivedCommands.push_back(id);
    return true;
}

plat::LParam CKtChildFrame::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    static const plat::MsgId dragData = plat::registerMessage(kCompileDragDataMessage);
    if (msg == dragData && w == kDragCompiledFormula && l != 0) {
        // The page takes it as that formula dropped on it; the page's part comes with the views.
        m_droppedFormulas.push_back(reinterpret_cast<formula::CExpression*>(l));
        return 1;
    }
    return plat::MdiChild::onMessage(msg, w, l);
}

bool CKtChildFrame::onUpdateCommand(plat::CmdUi& ui)
{
    if (GetMarketOfCommandId(int(ui.id())) == -1) return plat::MdiChild::onUpdateCommand(ui);
    ui.enable(true);
    return true;
}

bool CKtChildFrame::ActivateView(plat::Window* view, bool notify)
{
    auto* v = dynamic_cast<plat::View*>(view);
    if (!v) return false;
    for (plat::Window* w = v->parent(); w; w = w->parent())
        if (w == this) {
            setActiveView(v, notify);
            return true;
        }
    return false;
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

void CKtChildFrame::RefreshAllFrames()
{
    ++g_refreshCount;
    for (CKtChildFrame* frame : GetChildFrameList())
        if (frame->exists()) InvalidateTree(*frame);
}

int CKtChildFrame::GetRefreshCount() { return g_refreshCount; }

int CKtChildFrame::OnDataAnswer(const std::uint8_t* answer, std::size_t length)
{
    if (!answer || length < 2) return -1;
    const auto type = std::uint16_t(answer[0] | answer[1] << 8);
    if (type != kRequestFloatQuotes || !g_pStatusWnd) return -1;
    return OnIndexStripAnswer(answer, length);
}

void CKtChildFrame::ReportCommActivity(float activity)
{
    if (g_pStatusWnd) g_pStatusWnd->SetActivity(activity);
}

// The page record; frames registered under their page name are found by it.
void CKtChildFrame::SetPageRecord(const PageRecord& record, bool registerName)
{
    m_pageRecord = record;
    m_bNameRegistered = registerName && !record.m_strName.empty();
}

CKtChildFrame* FindChildFrameByName(const std::string& pageName)
{
    if (pageName.empty()) return nullptr;
    for (CKtChildFrame* frame : GetChildFrameList()) {
        if (frame && frame->exists() && frame->IsNameRegistered() &&
            frame->GetPageRecord().m_strName == pageName)
            return frame;
    }
    return nullptr;
}
