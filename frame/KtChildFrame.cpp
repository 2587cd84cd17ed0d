#include "frame/KtChildFrame.h"

#include "app/ChildFrames.h"
#include "platform/base/ClassRegistry.h"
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
