#include "frame/ChildFrameSplit.h"

#include "platform/frame/FrameIds.h"
#include "platform/frame/View.h"
#include "view/KtSplitViewBase.h"
#include "view/containers/ViewNewSplit.h"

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

CKtSplitViewBase* CChildFrameSplit::TakePageCommand()
{
    if (auto* placeholder = dynamic_cast<CViewNewSplit*>(GetFirstView()))
        placeholder->OnFramePageCommand();
    if (auto* unit = dynamic_cast<CKtSplitViewBase*>(GetMainView())) return unit;
    auto* unit = dynamic_cast<CKtSplitViewBase*>(
        createView("CKtSplitViewBase", nullptr, this, plat::AFX_IDW_PANE_FIRST + 1, clientRect()));
    if (!unit) return nullptr;
    // The unit is the client, so it follows the frame's size (the frame lays nothing out).
    setClientWindow(unit);
    unit->onInitialUpdate();
    SetMainView(unit, true);
    setActiveView(unit, false);
    // The focus the frame gives back on activation is the unit's, not the hidden placeholder's.
    SetFocusView(unit);
    return unit;
}

void CChildFrameSplit::OnPageOpened()
{
    CChildFrame::OnPageOpened();
    if (dynamic_cast<CViewNewSplit*>(GetFirstView())) TakePageCommand();
}

plat::LParam CChildFrameSplit::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == kSplitFrameBlockedMessage || msg == plat::WM_CONTEXTMENU) return 0;
    return CChildFrame::onMessage(msg, w, l);
}
