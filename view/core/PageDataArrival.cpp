// How answers and dragged data reach the pages of a frame: each page hears its frame's answers
// on the answer bus, "OST Comm Data" and "Compile Drag Data" at a page, and the per-page offer
// of one record.
#include "view/ViewCutPage.h"
#include "view/core/PageAnswers.h"

#include "chart/kline/CutTechAnalysis.h"
#include "chart/objects/KtDrawObj.h"
#include "common/RunLog.h"
#include "data/comm/CommDataManager.h"
#include "common/comm/CommLibraryAbi.h"
#include "host/Messages.h"
#include "host/AnswerBus.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <utility>

namespace {

// A dragged instrument, and the kind a drag of another kind is wrapped as.
constexpr int kDragStock = 0x101B;
constexpr int kDragOtherKind = 14;

constexpr int kPageInfoConnectionKind = 3;
constexpr int kPageReplyComplete = 4;
constexpr int kPageNotTaken = -2;

plat::MsgId PageDragDataMsg()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCompileDragData);
    return id;
}

} // namespace

void PageAnswers::FollowFrame()
{
    plat::Window* frame = PageFrameWindow(m_page.GetPageFrame());
    if (!frame || (frame->id() == m_from && Active())) return;
    HearFrame(frame->id());
}

void PageAnswers::Stop(bool forget)
{
    m_subscription.Reset();
    if (forget) m_from = 0;
}

void PageAnswers::HearFrame(plat::WindowId frame)
{
    m_subscription.Reset();
    m_from = frame;
    m_taking = false;
    if (!frame) {
        if (CTableBaseWnd* table = m_page.GetHostedTable()) table->HearAnswersOf(0);
        return;
    }
    host::AnswerFilter filter;
    filter.source = frame;
    filter.types = m_page.AnswerTypes();
    CViewCutPage* page = &m_page;
    m_subscription = host::Answers().Subscribe(host::AnswerBand::Pages, std::move(filter), [this, page](const host::Answer& answer) {
        if (!answer.record) return;
        // The page may close (and delete) itself while it reads: it is found again by its window.
        const plat::WindowId self = page->id();
        const bool wasTaking = std::exchange(m_taking, true);
        try {
            page->TakeAnswer(*answer.record);
        } catch (...) {
            // A failing page ends its own reading; the other pages still take the answer.
        }
        if (plat::Window::fromId(self) == page) m_taking = wasTaking;
    });
    // The table's grid hears them right after the page, by its own subscription.
    if (CTableBaseWnd* table = m_page.GetHostedTable()) table->HearAnswersOf(frame);
}

bool PageAnswers::HearsItself(CViewCutPage* view) const
{
    return m_taking && view && view->Answers().Active() && view->Answers().m_from == m_from;
}

void PageAnswers::ShareWith(CViewCutPage& other) const
{
    if (!other.Answers().Active() && Active()) other.Answers().HearFrame(m_from);
}

int CViewCutPage::TakeAnswer(const CommEventRecord& record) { return OnAcceptData(0, &record); }

plat::LParam CViewCutPage::OnCommData(plat::WParam, plat::LParam l)
{
    // A record sent to the page is the page's own: its linked and sub-pages hear their frames'
    // answers by their own subscriptions.
    try {
        OnAcceptData(0, reinterpret_cast<const CommEventRecord*>(l));
    } catch (const std::exception&) {
        // A page whose reading fails ends it there.
    }
    return kPageNotTaken;
}

int CViewCutPage::OnAcceptData(int code, const CommEventRecord* record)
{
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
    // The composite's views and the list beside a chart that hear the bus take its answer there.
    if (m_composite.Center() || m_composite.Right()) {
        for (CViewCutPage* view : {m_composite.Center(), m_composite.Right()})
            if (view && !m_answers.HearsItself(view)) view->OnAcceptData(code, record);
        return 0;
    }
    if (CViewCutPage* left = m_composite.Left(); left && plat::Window::fromId(left->id()) == left && !m_answers.HearsItself(left))
        left->OnAcceptData(code, record);

    CommConnection* info = GetCommDataManager().GetConnection(kPageInfoConnectionKind);
    // A closed info connection keeps handle 0, which names no connection.
    if (record && info && info->handle != 0 && record->handle == info->handle) {
        if (record->word4 == kPageReplyComplete) {
            if (GetCurrentPane())
                for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_drawObjects))
                    if (object) object->OnDataNotify(record, this);
            // The page it works with decodes the reply itself when it hears the same answer.
            CViewCutPage* target = m_links.Target();
            if (target && target != this && !m_answers.HearsItself(target))
                if (CKtDrawObj* figure = target->GetMainFigure()) figure->OnDataNotify(record, target);
        }
        return 0;
    }
    // The table's grid hears the bus itself; what a page hands on by message is passed to it.
    if (HasHostedTable())
        return m_answers.Taking() && m_pHostedTable->AnswersFrom() == m_answers.From() ? 0
                                                                                : m_pHostedTable->OnCommData(code, record);
    if (record && GetCurrentPane())
        for (CKtDrawObj* object : std::vector<CKtDrawObj*>(m_drawObjects))
            if (object && object->IsVisible()) object->OnReceiveData(record, this);
    return kPageNotTaken;
}

int CViewCutPage::RouteInnerCommand(int code, void* data)
{
    if (m_composite.Center()) {
        m_composite.Center()->RouteInnerCommand(code, data);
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
    if (msg == kMsgCollapseSplit) {
        m_split.Collapse();
        return 0;
    }
    if (plat::LParam tabResult = 0; RouteTabMessage(msg, w, l, &tabResult)) return tabResult;
    if (msg == kMsgOpenTreeTab) return OnOpenTreeTab(w, l);
    // Bound by the page so the request stops here.
    static const plat::MsgId detailReport = plat::registerMessage("OST_OPEN_DETAIL_REPORT");
    if (msg == detailReport) return 0;
    return CKtBaseView::onMessage(msg, w, l);
}
