// How answers and dragged data reach the pages of a frame: "OST Comm Data" and "Compile Drag
// Data" at a page, and the per-page offer of one record. The frame holds the arrival of the
// record its pages take, so each of them takes it once.
#include "view/ViewCutPage.h"

#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/KtDrawObj.h"
#include "common/RunLog.h"
#include "data/comm/CommDataManager.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/Messages.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace {

constexpr int kPageInfoConnectionKind = 3;
constexpr int kPageReplyComplete = 4;
constexpr int kPageNotTaken = -2;

// The frame a page takes answers in, found again by its window (a page may close its frame
// while it takes one).
PageFrame* LivePageFrame(plat::WindowId id)
{
    return id ? dynamic_cast<PageFrame*>(plat::Window::fromId(id)) : nullptr;
}

// Makes an arrival of the record the frame's current one for its scope (a record handed on
// inside its own arrival joins that arrival) and puts the outer one back however it ends.
class PageArrivalScope {
public:
    PageArrivalScope(PageFrame* frame, const CommEventRecord* record)
    {
        m_own.record = record;
        if (!frame) return;
        m_outer = frame->GetPageArrival();
        if (m_outer && m_outer->record == record) return;
        m_frame = frame->AsWindow() ? frame->AsWindow()->id() : 0;
        frame->SetPageArrival(&m_own);
    }
    ~PageArrivalScope()
    {
        if (PageFrame* frame = LivePageFrame(m_frame); frame && frame->GetPageArrival() == &m_own)
            frame->SetPageArrival(m_outer);
    }
    PageArrivalScope(const PageArrivalScope&) = delete;
    PageArrivalScope& operator=(const PageArrivalScope&) = delete;

private:
    PageArrival m_own;
    PageArrival* m_outer = nullptr;
    plat::WindowId m_frame = 0;  // set only when this scope made its own arrival current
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
    const PageArrivalScope scope(GetPageFrame(), record);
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
    if (PageFrame* frame = GetPageFrame())
        if (PageArrival* arrival = frame->GetPageArrival(); arrival && arrival->record == record) {
            std::vector<const CViewCutPage*>& taken = arrival->taken;
            if (std::find(taken.begin(), taken.end(), this) != taken.end()) return kPageNotTaken;
            taken.push_back(this);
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
