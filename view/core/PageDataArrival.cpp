// How answers and dragged data reach the pages of a frame: "OST Comm Data" and "Compile Drag
// Data" at a page, and the per-page offer of one record.
#include "view/ViewCutPage.h"

#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/KtDrawObj.h"
#include "common/RunLog.h"
#include "data/comm/CommDataManager.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/Messages.h"
#include "view/TableBaseWnd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace {

constexpr int kPageInfoConnectionKind = 3;
constexpr int kPageReplyComplete = 4;
constexpr int kPageNotTaken = -2;

// The pages one record was offered to while its arrival runs (the record names the arrival).
struct PageArrival {
    const CommEventRecord* record = nullptr;
    std::vector<const CViewCutPage*> offered;
};
PageArrival* g_pageArrival = nullptr;

// Makes an arrival current for its scope (a record handed on inside its own arrival keeps
// that arrival's list) and puts the outer one back however the scope ends.
class PageArrivalScope {
public:
    explicit PageArrivalScope(PageArrival& arrival) : m_outer(g_pageArrival)
    {
        if (!m_outer || m_outer->record != arrival.record) g_pageArrival = &arrival;
    }
    ~PageArrivalScope() { g_pageArrival = m_outer; }
    PageArrivalScope(const PageArrivalScope&) = delete;
    PageArrivalScope& operator=(const PageArrivalScope&) = delete;

private:
    PageArrival* m_outer;
};

plat::MsgId PageDragDataMsg()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCompileDragData);
    return id;
}

plat::MsgId PageCommDataMsg()
{
    static const plat::MsgId id = plat::registerMessage("OST Comm Data");
    return id;
}

} // namespace

plat::LParam CViewCutPage::OnCommData(plat::WParam, plat::LParam l)
{
    const auto* record = reinterpret_cast<const CommEventRecord*>(l);
    PageArrival arrival;
    arrival.record = record;
    const PageArrivalScope scope(arrival);
    try {
        OnAcceptData(0, record);
        // A page may close pages while it takes a record: each is offered only while its
        // list still holds it.
        if (std::vector<CViewCutPage*>* pages = GetFramePages())
            for (CViewCutPage* page : std::vector<CViewCutPage*>(*pages))
                if (page && page != this && std::find(pages->begin(), pages->end(), page) != pages->end() &&
                    page->exists())
                    page->OnAcceptData(0, record);
        if (m_pLinkedPage) m_pLinkedPage->OnAcceptData(0, record);
        for (CViewCutPage* sub : std::vector<CViewCutPage*>(m_arSubPages))
            if (sub && std::find(m_arSubPages.begin(), m_arSubPages.end(), sub) != m_arSubPages.end())
                sub->OnAcceptData(0, record);
        if (m_pCenterView || m_pRightView) {
            if (m_pCenterView) m_pCenterView->OnAcceptData(0, record);
            if (m_pRightView) m_pRightView->OnAcceptData(0, record);
        }
    } catch (const std::exception&) {
        // The steps after a failing page are skipped; the frame's loop goes on.
    }
    return kPageNotTaken;
}

int CViewCutPage::OnAcceptData(int code, const CommEventRecord* record)
{
    if (g_pageArrival && g_pageArrival->record == record) {
        std::vector<const CViewCutPage*>& offered = g_pageArrival->offered;
        if (std::find(offered.begin(), offered.end(), this) != offered.end()) return kPageNotTaken;
        offered.push_back(this);
    }
    try {
        return AcceptData(code, record);
    } catch (...) {
        const int error = errno;
        char text[96];
        std::snprintf(text, sizeof text, "CViewCutPage::OnAcceptData  GetLastError %x", unsigned(error));
        WriteRunLog(text);
        return kPageNotTaken;
    }
}

int CViewCutPage::AcceptData(int code, const CommEventRecord* record)
{
    if (m_pCenterView || m_pRightView) {
        if (m_pCenterView) m_pCenterView->OnAcceptData(code, record);
        if (m_pRightView) m_pRightView->OnAcceptData(code, record);
        return 0;
    }
    if (plat::Window* left = m_pLeftView; left && plat::Window::fromId(left->id()) == left)
        left->send(PageCommDataMsg(), plat::WParam(code), reinterpret_cast<plat::LParam>(record));

    CommConnection* info = GetCommDataManager().GetConnection(kPageInfoConnectionKind);
    // A closed info connection keeps handle 0, which names no connection.
    if (record && info && info->handle != 0 && record->handle == info->handle) {
        if (record->word4 == kPageReplyComplete) {
            if (GetCurrentPane())
                for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_drawObjects))
                    if (object) object->OnDataNotify(record, this);
            CViewCutPage* target = GetLinkTarget();
            if (target && target != this)
                if (CKtDrawObj* figure = target->GetMainFigure()) figure->OnDataNotify(record, target);
        }
        return 0;
    }
    if (HasHostedTable()) return m_pHostedTable->OnCommData(code, record);
    if (record && GetCurrentPane())
        for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_drawObjects))
            if (object && object->IsVisible()) object->OnReceiveData(record, this);
    return kPageNotTaken;
}

int CViewCutPage::RouteInnerCommand(int code, void* data)
{
    if (m_pCenterView) {
        m_pCenterView->RouteInnerCommand(code, data);
        return 0;
    }
    if (code == kDragQuery) return 0;
    if (!data) {
        RefreshPage(0, 0);
        return 0;
    }
    if (!IsOwnerPageValid()) {
        CKtView* owner = GetOwnerView();
        if (!owner || owner == this || !owner->IsOwnerPageValid()) return 0;
    }
    CKtDrawObj* pane = GetSubFigure();
    if (!pane) return 0;
    const auto pointer = reinterpret_cast<std::intptr_t>(data);
    switch (code) {
    case kDragFormula:
        pane->AddObject(0x1000, pointer);
        return 0;
    case kDragIndicatorLayout:
    case kDragTemplate:
        return pane->AddObject(code, pointer);
    case kDragStock:
        pane->AddObject(0x101A, pointer);
        return 0;
    default: {
        // The pane reads a drop record: a formula without a source window.
        DropItem wrapped;
        wrapped.kind = kDragOtherKind;
        wrapped.data = data;
        return pane->AddObject(code, reinterpret_cast<std::intptr_t>(&wrapped));
    }
    }
}

plat::LParam CViewCutPage::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == PageDragDataMsg()) return RouteInnerCommand(int(w), reinterpret_cast<void*>(l));
    if (msg == kMsgCollapseSplit) return OnCollapseSplit(w, l);
    if (plat::LParam tabResult = 0; RouteTabMessage(msg, w, l, &tabResult)) return tabResult;
    if (msg == kMsgOpenTreeTab) return OnOpenTreeTab(w, l);
    // Bound by the page so the request stops here.
    static const plat::MsgId detailReport = plat::registerMessage("OST_OPEN_DETAIL_REPORT");
    if (msg == detailReport) return 0;
    return CKtBaseView::onMessage(msg, w, l);
}
