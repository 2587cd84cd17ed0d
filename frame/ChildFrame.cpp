#include "frame/ChildFrame.h"

#include "controls/MenuXP.h"
#include "platform/controls/ControlConstants.h"
#include "platform/base/ClassRegistry.h"

namespace {

CChildFrame* g_mainChildFrame = nullptr;

} // namespace

CChildFrame::CChildFrame() { g_mainChildFrame = this; }

CChildFrame::~CChildFrame()
{
    if (g_mainChildFrame == this) g_mainChildFrame = nullptr;
}

void CChildFrame::ResetMainChildFrame()
{
    if (g_mainChildFrame == this) g_mainChildFrame = nullptr;
}

void CChildFrame::onDestroy()
{
    ResetMainChildFrame();
    CKtChildFrame::onDestroy();
}

CChildFrame* GetMainChildFrame() { return g_mainChildFrame; }

void RegisterChildFrameClasses() { plat::ClassRegistry::add<plat::MdiChild, CChildFrame>("CChildFrame"); }

int CChildFrame::onCreate()
{
    if (CKtChildFrame::onCreate() == -1) return -1;
    MenuXpEnableWindow(this, true);
    return 0;
}

plat::LParam CChildFrame::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    plat::LParam result = 0;
    if (msg == plat::WM_INITMENUPOPUP) {
        result = CKtChildFrame::onMessage(msg, w, l);
        MenuXpRouteMessage(this, msg, w, l, &result);
        return result;
    }
    if (MenuXpRouteMessage(this, msg, w, l, &result)) return result;
    return CKtChildFrame::onMessage(msg, w, l);
}
