#include "frame/ChildFrameSplit.h"

#include "platform/frame/FrameIds.h"
#include "platform/frame/View.h"

CChildFrameSplit::CChildFrameSplit() = default;

CChildFrameSplit::~CChildFrameSplit()
{
    if (m_pClientHost) m_pClientHost->destroy();
}

plat::View* CChildFrameSplit::CreateClientView(const std::string& viewClass, plat::Document* doc)
{
    auto host = std::make_unique<plat::Window>();
    if (!host->createChild(*this, clientRect(), 0, plat::WS_CHILD | plat::WS_VISIBLE)) return nullptr;
    setClientWindow(host.get());
    plat::View* view = createView(viewClass, doc, host.get(), plat::AFX_IDW_PANE_FIRST, host->clientRect());
    if (!view) {
        setClientWindow(nullptr);
        host->destroy();
        return nullptr;
    }
    m_pClientHost = std::move(host);
    setActiveView(view, false);
    SetFirstView(view);
    return view;
}

plat::LParam CChildFrameSplit::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kSplitFrameBlockedMessage || msg == plat::WM_CONTEXTMENU) return 0;
    return CChildFrame::onMessage(msg, w, l);
}
