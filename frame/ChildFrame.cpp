#include "frame/ChildFrame.h"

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
