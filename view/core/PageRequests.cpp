// The page's data requests, its code list and stepping, the views it works with, the routing
// of right-hand panel commands and the back action of Escape.
#include "host/CommandIds.h"
#include "view/ViewCutPage.h"

#include "chart/CutRMainManager.h"
#include "chart/objects/KtDrawObj.h"
#include "chart/objects/KtRequest.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/TopWindows.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/SplitterWindow.h"
#include "quote/KtGridTable.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "view/ViewSuspensionPage.h"
#include "view/ViewUserDefIndex.h"
#include "common/instruments/MarketGroup.h"
#include "view/views/ViewMulti.h"
#include "view/views/ViewMutiInfo.h"
#include "view/views/ViewQuickInfoIndex.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint8_t kPageNoSerial = 0xFF; // the serial -1 as a signed byte
constexpr int kPageBackBaseOnly = -1;
constexpr std::int32_t kPageInfoKind = 80;
constexpr std::int32_t kPageInfoPeriod = 96;
constexpr std::int32_t kPageReportKind = 130;
constexpr std::int32_t kPageReportPeriod = 0x8100;
constexpr int kPageTableListPage = 1;
constexpr int kPageStateActive = 2;

void PageAppendRequest(std::uint8_t* buffer, int length, std::vector<std::uint8_t*>* buffers,
    std::vector<std::uint16_t>* lengths)
{
    if (!buffer || length <= 0 || !buffers || !lengths) return;
    buffers->push_back(buffer);
    lengths->push_back(std::uint16_t(std::min(length, 0xFFFF)));
}

bool PageIsLive(const plat::Window* w) { return w && w->exists(); }

} // namespace

// --- requests ---

std::uint8_t* CViewCutPage::BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
    int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    CKtDrawObj* pane = GetCurrentPane();
    if (!pane) {
        if (HasHostedTable())
            return m_pHostedTable->BuildRequest(stock, serial, outLength, type, reserved, buffers, lengths);
        if (outLength) *outLength = 0;
        return nullptr;
    }
    if (m_composite.Right() && m_composite.Right()->exists() && serial != kPageNoSerial) {
        const std::uint8_t current = NextRequestSerial(0);
        CKtView* peer = GetPeerView();
        CKtDrawObj* figure = peer ? peer->GetMainFigure() : nullptr;
        if (figure) {
            int length = 0;
            std::uint8_t* side = figure->GetRequestData(stock, current, &length, 0, 0, buffers, lengths);
            PageAppendRequest(side, length, buffers, lengths);
        }
    }
    if (auto* left = dynamic_cast<CKtView*>(m_composite.Left())) {
        int length = 0;
        std::uint8_t* side = left->BuildRequest(stock, serial, &length, type, reserved, buffers, lengths);
        PageAppendRequest(side, length, buffers, lengths);
    }
    return pane->GetRequestData(stock, serial, outLength, type, reserved, buffers, lengths);
}

int CViewCutPage::CollectLinkedRequests(std::uint8_t serial, std::vector<std::uint8_t*>* buffers,
    std::vector<std::uint16_t>* lengths)
{
    // A round the panel sent alone would be replaced by the page's within the batching's grace
    // period, or outdated by its serial: the panel's tab data (ticks, price table) go with it.
    if (!buffers || !lengths || IsRightView()) return 0;
    // And a composite's chart the quote list at its left: the list's own round would outdate
    // the chart's, or the chart's the list's.
    if (auto* left = dynamic_cast<CKtView*>(m_composite.Left()); left && PageIsLive(m_composite.Left()) && m_composite.Center() == nullptr) {
        int length = 0;
        std::uint8_t* own = left->BuildRequest(nullptr, serial, &length, 0, 0, buffers, lengths);
        PageAppendRequest(own, length, buffers, lengths);
    }
    // A composite's chart carries the panel beside it the same way.
    CViewCutPage* panel = m_links.Partner() ? m_links.Partner() : m_composite.OwnerRight();
    if (!PageIsLive(panel) || panel == m_composite.Right() || !panel->IsRightView()) return 0;
    CKtDrawObj* manager = panel->GetMainFigure();
    if (!manager) return 0;
    int length = 0;
    std::uint8_t* request = manager->GetRequestData(nullptr, serial, &length, 0, 0, buffers, lengths);
    PageAppendRequest(request, length, buffers, lengths);
    return 0;
}

int CViewCutPage::BuildSubPageRequests(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type,
    int reserved, std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths)
{
    for (CViewCutPage* sub : m_links.Subs()) {
        if (!sub) continue;
        if (stock) *stock = nullptr;
        int length = 0;
        std::uint8_t* request = sub->BuildRequest(stock, serial, &length, 0, 0, buffers, lengths);
        PageAppendRequest(request, length, buffers, lengths);
        if (outLength) *outLength = length;
    }
    return 0;
}

// --- the code list ---

std::vector<StockUserInfo*>* CViewCutPage::GetCodeList()
{
    std::vector<StockUserInfo*>* list = CKtView::GetCodeList();
    if (HasHostedTable() && list) {
        list->clear();
        if (CKtGridTable* grid = m_pHostedTable->GetGrid()) grid->CollectRequestStocks(list);
    }
    // The user-defined index view's members join with the view itself (it is no page yet).
    return list;
}

StockUserInfo* CViewCutPage::StepCode(StockUserInfo* current, int next)
{
    if (m_pCodeList && m_nCurrentIndex != -1) {
        const int n = int(m_pCodeList->size());
        int i = m_nCurrentIndex;
        if (next & 0xFF) {
            if (++i >= n) i = 0;
        } else if (--i < 0) {
            i = n - 1;
        }
        m_nCurrentIndex = std::int16_t(i);
        if (i >= 0 && i < n && n > 0) return (*m_pCodeList)[std::size_t(i)];
    }
    if (!current) return nullptr;
    PageFrame* frame = GetPageFrame();
    if (!frame) return nullptr;
    const std::string code = current->key.codeText();
    return (next & 0xFF) ? frame->GetNextStock(code.c_str(), current->key.market, kFindByCode)
                         : frame->GetPrevStock(code.c_str(), current->key.market, kFindByCode);
}

// --- the views the page works with ---

int CViewCutPage::GetViewKind(const formula::FormulaParamInfo* record) const
{
    const int base = CKtView::GetViewKind(record);
    auto* self = const_cast<CViewCutPage*>(this);
    if (!self->IsRightView()) return base;
    PageFrame* frame = self->GetPageFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    if (!PageIsLive(active) || active == this) return base;
    return CKtView::GetViewKind(active->GetCurrentCode());
}

StockUserInfo* CViewCutPage::GetHostedGridStock()
{
    return HasHostedTable() ? m_pHostedTable->GetCurrentStock() : nullptr;
}

CKtGridTable* CViewCutPage::GetGridTable()
{
    if (!m_pHostedTable || !HasHostedTable() || !IsOwnerPageValid()) return nullptr;
    return m_pHostedTable->GetGrid();
}

CKtView* CViewCutPage::GetLinkedView()
{
    if (IsInMultiViewFrame() && m_composite.Center()) return m_composite.Center();
    if (!IsRightView()) return this;
    return m_links.Partner();
}

CKtView* CViewCutPage::GetPeerView()
{
    if (IsInMultiViewFrame()) {
        if (m_links.Partner()) return m_links.Partner();
        if (m_composite.Right()) return m_composite.Right();
    }
    if (m_composite.OwnerRight()) return m_composite.OwnerRight();
    return m_links.Target();
}

CKtDrawObj* CViewCutPage::RouteRightPaneCommand(std::uint32_t id)
{
    CViewCutPage* target = m_links.Target();
    if (PageIsLive(target) && target != this)
        if (auto* manager = dynamic_cast<CCutRMainManager*>(target->GetMainFigure()))
            return manager->FindTabFigure(id);
    if (!IsRightView()) return nullptr;
    if (id != kRightTabTrend) {
        auto* manager = dynamic_cast<CCutRMainManager*>(GetMainFigure());
        return manager ? manager->FindTabFigure(id) : nullptr;
    }
    CKtView* linked = GetLinkedView();
    if (!linked) return nullptr;
    CKtDrawObj* pane = linked->GetSubFigure();
    const bool tech = IsMainFigureOf(pane, linked->Panes().Own(ViewPane::TechAnalysis),
                                     linked->Panes().Linked(ViewPane::TechAnalysis));
    return tech ? pane : nullptr;
}

bool CViewCutPage::SetTabTextFor(const std::string& text, plat::Window* window)
{
    CKtSplitViewBase* unit = FindParentSplitView(this);
    if (!unit || unit == this) return false;
    return unit->SetTabTextFor(text, window);
}

// --- the back action ---

bool CViewCutPage::RefreshData(int how)
{
    if (IsInMultiViewFrame() && !CountFramePages()) return true;
    // A composite's Escape first brings back a hidden side pane; with both shown (or kept out
    // by a narrow window) it goes back like any page, or a page file could never be left.
    if (m_composite.Left() || m_composite.OwnerCenter()) {
        CViewCutPage* composite = FindCompositePage(this);
        auto sides = [composite] {
            return std::pair{IsLeftPaneShown(composite), IsRightPaneShown(composite)};
        };
        const auto before = sides();
        m_composite.ShowBothSides();
        if (composite && sides() != before) return true;
    }
    if (auto* multi = dynamic_cast<CViewMulti*>(this)) {
        if (CViewCutPage* list = multi->GetFloatingList()) {
            list->Composite().ShowBothSides();
            return true;
        }
        plat::Window* up = parent() ? parent()->parent() : nullptr;
        if (auto* outer = dynamic_cast<CViewMulti*>(up))
            if (CViewCutPage* list = outer->GetFloatingList()) {
                list->Composite().ShowBothSides();
                return true;
            }
    } else if (dynamic_cast<CViewUserDefIndex*>(this) || dynamic_cast<CViewMutiInfo*>(this) ||
               dynamic_cast<CViewQuickInfoIndex*>(this)) {
        return true;
    }
    if (how == kPageBackBaseOnly) {
        CKtView::RefreshData(kPageBackBaseOnly);
        return true;
    }
    if (CKtView::RefreshData(how)) return true;

    if (TestState(kPageStateActive) || IsEmbeddedView()) {
        CKtSplitViewBase* unit = FindParentSplitView(this);
        if (unit && unit->RestoreZoom()) {
            CViewCutPage* page = CurrentFramePage();
            if (page && page->IsInMultiViewFrame()) page = FindFramePage(kPageTableListPage);
            // The table's grid would find the last linked code there; the linked-code store
            // comes with the linked units, so the table keeps its row until then.
            (void)page;
            return true;
        }
        if (IsSpecialState() && !dynamic_cast<CViewMulti*>(this)) return true;
        if (!unit) {
            CKtView* owner = GetOwnerView();
            auto* ownerPage = dynamic_cast<CViewCutPage*>(owner);
            CKtSplitViewBase* ownerUnit = ownerPage ? FindParentSplitView(ownerPage) : nullptr;
            if (ownerUnit && ownerUnit->RestoreZoom()) return true;
        }
    }
    if (HasHostedTable())
        if (CKtGridTable* grid = GetGridTable(); grid && grid->ClearSortColumn()) return true;
    // A table comes back to the content it showed before (another market, a block).
    if (CTableBaseWnd* host = GetHostedTable(); host && host->ShowPreviousContent()) return true;

    plat::MdiFrame* main = GetMainFrameWindow();
    if (!main) return false;
    plat::MdiChild* active = main->activeChild();
    plat::MdiChild* next = nullptr;
    if (active) {
        const std::vector<plat::MdiChild*> list = main->windowList();
        const auto it = std::find(list.begin(), list.end(), active);
        if (it != list.end() && it + 1 != list.end()) next = *(it + 1);
    }
    const formula::FormulaParamInfo* rec = GetCurrentCode();
    if (!next && rec && rec->first == kPageInfoKind && rec->second == kPageInfoPeriod) {
        formula::FormulaParamInfo report = *rec;
        std::fill(std::begin(report.params), std::end(report.params), std::int16_t(0));
        report.first = kPageReportKind;
        report.second = kPageReportPeriod;
        if (StockUserInfo* stock = GetCurrentStock(0)) report.market = stock->key.market;
        ExpandMarketGroup(&report);
        Openers().OpenTrendReport(&report, 0, true);
        return false;
    }
    main->mdiNext();
    if (PageFrame* current = CurrentPageFrame()) {
        if (auto* view = dynamic_cast<CKtView*>(current->GetActiveViewEx()))
            view->RecalcPageLayout(plat::Rect{}, -1);
        current->RefreshCodeLists();
    }
    return false;
}
