// The quote tables a page hosts in itself, and the report pages a request record opens.
#include "view/core/PageReportOpeners.h"

#include "view/ViewCutPage.h"

#include "host/CommandIds.h"
#include "platform/base/ClassRegistry.h"
#include "platform/frame/MdiChild.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "view/core/PageOpenServices.h"
#include "view/pagefile/KtDocManager.h"
#include "view/views/TableBaseWndDetail.h"
#include "view/views/TableBaseWndReportAnalysis.h"
#include "view/views/ViewMulti.h"

namespace {

constexpr std::uint32_t kPaneTableId = 101;
constexpr int kPaneStateActive = 2;
constexpr int kPaneStyleSelf = 0x1000000;

// Pages make their table hosts by class name.
void RegisterTableHostClasses()
{
    static const bool done = [] {
        plat::ClassRegistry::add<CTableBaseWnd, CTableBaseWnd>("CTableBaseWnd");
        plat::ClassRegistry::add<CTableBaseWnd, CTableBaseWndDetail>("CTableBaseWndDetail");
        plat::ClassRegistry::add<CTableBaseWnd, CTableBaseWndReportAnalysis>("CTableBaseWndReportAnalysis");
        return true;
    }();
    (void)done;
}

std::unique_ptr<CTableBaseWnd> MakeTablePane(HostedTablePanes::Slot slot)
{
    RegisterTableHostClasses();
    switch (slot) {
    case HostedTablePanes::Slot::Detail: return plat::ClassRegistry::create<CTableBaseWnd>("CTableBaseWndDetail");
    case HostedTablePanes::Slot::ReportAnalysis:
        return plat::ClassRegistry::create<CTableBaseWnd>("CTableBaseWndReportAnalysis");
    default: return plat::ClassRegistry::create<CTableBaseWnd>("CTableBaseWnd");
    }
}

CViewCutPage* ActivePageOfView(int viewType)
{
    PageFrame* frame = GetPageOpenServices().OpenPageFrame(viewType, true);
    return frame ? frame->GetActivePage() : nullptr;
}

// A table brought up by a page of another frame (a number typed on a chart): its way back
// leads to that page first, not to the table's content before.
void NoteBroughtUpBy(CViewCutPage* target, CViewCutPage& from)
{
    if (!target || target == &from || target->GetPageFrame() == from.GetPageFrame()) return;
    if (CTableBaseWnd* table = target->GetHostedTable()) table->NoteShownFromOtherPage();
}

// The target rebuilds its panes for the record, lays itself out and redraws; 0 without one.
int RebuildReportPage(CViewCutPage* target, const formula::FormulaParamInfo* record, bool redraw, CViewCutPage& from)
{
    if (!target || !record) return 0;
    target->CreateViewObjects(record, 1, 1, 0, 0);
    target->RecalcPageLayout(plat::Rect{}, -1);
    if (redraw) target->RedrawContent();
    NoteBroughtUpBy(target, from);
    return 1;
}

} // namespace

HostedTablePanes::HostedTablePanes(CViewCutPage& page) : m_page(page) {}
HostedTablePanes::~HostedTablePanes() = default;

void HostedTablePanes::Set(Slot slot, std::unique_ptr<CTableBaseWnd> table)
{
    if (slot == Slot::Count) return;
    m_panes[int(slot)] = std::move(table);
}

int HostedTablePanes::Show(Slot slot, int viewType)
{
    if (slot == Slot::Count) return 0;
    // Taken first: once a table is hosted the page's code is the table's.
    const formula::FormulaParamInfo code = *m_page.GetCurrentCode();
    CViewCutPage* target = &m_page;
    PageFrame* frame = m_page.GetPageFrame();
    const bool self = m_page.TestState(kPaneStateActive) || m_page.TestViewStyle(kPaneStyleSelf) ||
                      (frame && frame->GetViewTypeId() == kSplitAnalysisViewType);
    if (!self) {
        target = ActivePageOfView(viewType);
        if (!target) return 0;
        // A page found as its own target hosts the table, so rebuilding it cannot come back here.
        if (target != &m_page && !target->IsReportView() && target->GetPageFrame() != CurrentPageFrame()) {
            const int shown = target->Openers().OpenTrendReport(&code, viewType, true);
            NoteBroughtUpBy(target, m_page);
            return shown;
        }
    }
    // The report page shows it in its own table: one of this page's, made on the report page,
    // would lie over that one and keep its content while the page's data went to the other.
    if (target != &m_page) return target->Openers().TablePanes().Host(slot, code);
    return Host(slot, code);
}

int HostedTablePanes::Host(Slot slot, const formula::FormulaParamInfo& code)
{
    if (slot == Slot::Count) return 0;
    std::unique_ptr<CTableBaseWnd>& pane = m_panes[int(slot)];
    if (pane && !pane->exists()) pane.reset();
    const bool created = !pane;
    if (created) {
        auto table = MakeTablePane(slot);
        if (!table || !table->Create(code, plat::Rect{}, &m_page, kPaneTableId)) return 0;
        pane = std::move(table);
    } else if (!pane->isEnabled()) {
        pane->enable(true);
    }
    m_page.SetHostedTable(pane.get());
    pane->SetOwnerView(&m_page);
    pane->ShowMarket(code, 0, 1);
    if (created) {
        m_page.RecalcPageLayout(plat::Rect{}, -1);
    } else {
        pane->RecalcLayout(plat::Rect{});
        pane->invalidate();
        pane->show();
    }
    return 1;
}

void HostedTablePanes::Release()
{
    for (std::unique_ptr<CTableBaseWnd>& pane : m_panes) {
        if (!pane) continue;
        if (pane->exists()) pane->destroy();
        pane.reset();
    }
}

int PageReportOpeners::OpenQuoteReport(void*) { return m_tablePanes.Show(HostedTablePanes::Slot::Quote, kViewReport); }
int PageReportOpeners::OpenMarketReport(void*) { return m_tablePanes.Show(HostedTablePanes::Slot::Quote, kViewReport); }
int PageReportOpeners::OpenBoardReport(void*) { return m_tablePanes.Show(HostedTablePanes::Slot::Board, kViewReport); }
int PageReportOpeners::OpenDetailPage(void*) { return m_tablePanes.Show(HostedTablePanes::Slot::Detail, kPaneDetailView); }
int PageReportOpeners::OpenReportAnalysisPage(void*) { return m_tablePanes.Show(HostedTablePanes::Slot::ReportAnalysis, kReportViewType); }

int PageReportOpeners::OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw)
{
    if (viewType == 0) viewType = kViewReport;
    CViewCutPage* target = nullptr;
    if (m_page.IsEmbeddedView()) {
        if (viewType == kViewReport && (m_page.IsReportView() || m_page.HasHostedTable())) target = &m_page;
        if (viewType == kPaneDetailView && (m_page.PageTraits() & kTraitDetail)) target = &m_page;
    }
    return RebuildReportPage(target ? target : ActivePageOfView(viewType), record, redraw, m_page);
}

int CViewCutPage::OpenCodeInPage(const formula::FormulaParamInfo* record, int viewType, int flag)
{
    if (!record) return 0;
    if (viewType == kCmdMultiStock) {
        formula::FormulaParamInfo request = *record;
        return Openers().OpenLinkedMultiChart(&request);
    }
    if (viewType != 0 && viewType != kViewReport) return CKtView::OpenCodeInPage(record, viewType, flag);
    return Openers().OpenTrendReport(record, viewType, flag != 0);
}

int PageReportOpeners::OpenInViewType(const formula::FormulaParamInfo* record, int viewType, bool redraw)
{
    if (viewType == 0) viewType = kPaneDetailView;
    CViewCutPage* target = nullptr;
    if (m_page.IsPageActive()) {
        if (viewType == kViewReport && m_page.IsReportView()) target = &m_page;
        if (viewType == kPaneDetailView && (m_page.PageTraits() & kTraitDetail)) target = &m_page;
    }
    return RebuildReportPage(target ? target : ActivePageOfView(viewType), record, redraw, m_page);
}

namespace {
constexpr int kPaneLinkedFlag = 0x100;
constexpr int kPaneStyleOwnInfo = 0x20000;
} // namespace

int PageReportOpeners::OpenMultiChartPage(void*)
{
    ActivePageOfView(kCmdMultiStock);
    return 0;
}

int PageReportOpeners::OpenLinkedMultiChart(void* target)
{
    auto* request = static_cast<formula::FormulaParamInfo*>(target);
    // The page that shows the ranking: the multi-chart page laid out anew, else the page itself.
    CViewCutPage* shownIn = nullptr;
    // The ranking lists of the request, one small ranking grid per pane of the multi-chart page.
    auto showRanking = [&](CViewCutPage* page) {
        if (!page || !request) return 0;
        auto* multi = dynamic_cast<CViewMulti*>(page->GetActiveSubPage());
        if (!multi) multi = dynamic_cast<CViewMulti*>(page);
        shownIn = multi ? multi : page;
        if (!multi) return page->OnViewCommand(kCmdRankGridAlt, target);
        // The frame's active page may be one of the panes this destroys.
        multi->SetLayout("COstGridTableSpe", kCmdRankGridAlt, request, nullptr);
        return 1;
    };
    if (m_page.TestPageFlags(kPaneLinkedFlag)) {
        m_page.SetViewState(m_page.GetViewState() | kPaneLinkedFlag);
        return showRanking(&m_page);
    }
    const int shown = showRanking(ActivePageOfView(kCmdMultiStock));
    if (shown && shownIn) shownIn->RedrawContent();
    return shown;
}

int PageReportOpeners::OpenInfoPage(void* target)
{
    const auto* request = static_cast<const formula::FormulaParamInfo*>(target);
    if (!m_page.TestViewStyle(kPaneStyleOwnInfo) && m_page.IsEmbeddedView() && (m_page.PageTraits() & kTraitInfo))
        return ShowInInfoPage(request) ? 1 : 0;
    PageFrame* frame = GetPageOpenServices().OpenPageFrame(kViewInfo, true);
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    if (!page) return 0;
    return page->Openers().ShowInInfoPage(request) ? 1 : 0;
}

CViewCutPage* PageReportOpeners::ShowInInfoPage(const formula::FormulaParamInfo* request)
{
    CViewCutPage* target = &m_page;
    if (m_page.TestViewStyle(kPaneStyleOwnInfo) || !m_page.IsEmbeddedView() || !(m_page.PageTraits() & kTraitInfo)) {
        PageFrame* frame = GetPageOpenServices().OpenPageFrame(kViewInfo, true);
        target = frame ? frame->GetActivePage() : nullptr;
    }
    if (!target || !request) return target;
    target->SetCurrentCode(request);
    return target;
}

int PageReportOpeners::OpenMultiStockPage(void* record)
{
    CKtDocManager* manager = GetProgramDocManager();
    PageFrame* multi = manager ? manager->OpenViewType(kCmdMultiStock, 0, nullptr, nullptr, 0) : nullptr;
    if (multi && !multi->AsWindow()->exists()) multi = nullptr;
    PageFrame* current = CurrentPageFrame();
    auto topPageOf = [](PageFrame* frame) -> CViewCutPage* {
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        if (!page) return nullptr;
        CKtBaseView* top = page->GetActiveSubPage();
        return top ? dynamic_cast<CViewCutPage*>(top) : page;
    };
    if (multi != current && current) {
        CViewCutPage* page = topPageOf(multi);
        if (!page) return 0;
        if (auto* child = dynamic_cast<plat::MdiChild*>(multi->AsWindow())) child->activate();
        // A frame that could not be made current would send the request round again.
        if (CurrentPageFrame() != multi) return 0;
        return page->Openers().OpenMultiStockPage(record);
    }
    CViewCutPage* page = topPageOf(current);
    auto* layout = dynamic_cast<CViewMulti*>(page);
    if (!layout) return 0;
    layout->SetLayout("CViewMulti", kCmdMultiStock, static_cast<formula::FormulaParamInfo*>(record), nullptr);
    return 1;
}
