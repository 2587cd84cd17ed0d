// What the rest of the program asks the child frame about its views: the active view and page,
// the focus and its history, the split views and the splitter, and the current code.
#include "frame/KtChildFrame.h"

#include "common/instruments/StockLookup.h"
#include "formula/data/DragDataInfo.h"
#include "frame/ChildFrames.h"
#include "frame/bars/DialogBarBaseEx.h"
#include "frame/KtChildFrameMap.h"
#include "frame/KtSplitterWnd.h"
#include "host/KeyBindings.h"
#include "host/CommandIds.h"
#include "info/web/KtHtmlView.h"
#include "info/ViewInfo.h"
#include "platform/frame/MdiFrame.h"
#include "platform/frame/View.h"
#include "view/KtSplitViewBase.h"
#include "view/core/KtView.h"
#include "view/ViewCutPage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kSidePanelActiveState = 0x2;
constexpr int kSplitSideWidth = 200;
constexpr int kSplitMinWidth = 100;
constexpr int kSplitRowMinHeight = 100;
constexpr int kSplitFirstColumnMin = 300;
// The refresh code the active pages are given by RefreshActivePage.
constexpr int kRefreshActivePageCode = 28704;
constexpr int kPageCommands[] = {kOpenCmdStarField, kCmdTechAnalysis, kCmdIntraday};
// Instruments a code request falls back on, in order.
constexpr const char* kFallbackCodes[] = {"000001", "0001", "1A0001"};

// The page or info view that holds a browser view.
plat::Window* ownerOfBrowser(plat::Window* browser)
{
    for (plat::Window* w = browser->parent(); w; w = w->parent())
        if (dynamic_cast<CViewInfo*>(w) || dynamic_cast<CViewCutPage*>(w)) return w;
    return nullptr;
}

bool isLiveView(const plat::Window* w) { return w && w->exists() && dynamic_cast<const plat::View*>(w); }

} // namespace

plat::Window* CKtChildFrame::GetActiveViewEx() const
{
    plat::View* v = activeView();
    if (auto* browser = dynamic_cast<CKtHtmlView*>(v)) {
        if (plat::Window* owner = ownerOfBrowser(browser)) return owner;
    } else if (auto* page = dynamic_cast<CViewCutPage*>(v)) {
        if (!(page->PageTraits() & kTraitSidePanel) || (page->GetViewState() & kSidePanelActiveState)) return page;
    }
    if (plat::Window* pageView = plat::Window::fromId(m_pageView)) return pageView;
    if (plat::View* main = GetMainView()) return main;
    if (auto* page = dynamic_cast<CViewCutPage*>(v)) {
        if (!(page->PageTraits() & kTraitSidePanel)) return page;
    }
    return nullptr;
}

CViewCutPage* CKtChildFrame::GetCurrentPage() const
{
    if (CViewCutPage* page = GetActivePage()) return FindContentPage(page);
    for (plat::WindowId id : m_splitViews)
        if (auto* split = dynamic_cast<CViewCutPage*>(plat::Window::fromId(id)))
            return FindContentPage(FindContentPage(split));
    return nullptr;
}

plat::View* CKtChildFrame::GetMainView() const { return dynamic_cast<plat::View*>(plat::Window::fromId(m_mainView)); }

void CKtChildFrame::SetMainView(plat::View* view, bool replace)
{
    if (replace && GetMainView()) m_mainView = 0;
    if (!GetMainView() && view) m_mainView = view->id();
    AddSplitView(view);
}

void CKtChildFrame::AddSplitView(plat::View* view)
{
    if (!dynamic_cast<CKtSplitViewBase*>(view)) return;
    if (std::find(m_splitViews.begin(), m_splitViews.end(), view->id()) == m_splitViews.end())
        m_splitViews.push_back(view->id());
}

plat::View* CKtChildFrame::FindSplitViewOfActiveView() const
{
    plat::Window* w = activeView();
    while (w && w->exists() && !dynamic_cast<CKtSplitViewBase*>(w) && !dynamic_cast<plat::SplitterWindow*>(w))
        w = w->parent();
    return dynamic_cast<CKtSplitViewBase*>(w);
}

CViewCutPage* CKtChildFrame::GetRightBarPage() const
{
    // The right-side bar's page comes with the dialog bars; the splitter's second pane meanwhile.
    if (!m_pSplitter || !m_pSplitter->exists() || m_pSplitter->columnCount() < 2) return nullptr;
    return dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(0, 1));
}

plat::Window* CKtChildFrame::GetFirstPane() const
{
    if (!m_pSplitter) return GetMainView();
    return dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(0, 0));
}

bool CKtChildFrame::IsChildWindow(const plat::Window* window) const
{
    if (!window) return false;
    for (const plat::Window* w = window->parent(); w; w = w->parent())
        if (w == this) return true;
    return false;
}

bool CKtChildFrame::ActivateView(plat::Window* view, bool notify)
{
    if (view && !IsChildWindow(view)) return false;
    auto* v = dynamic_cast<plat::View*>(view);
    if (view && !v) return false;
    setActiveView(v, notify);
    if (!view && isLiveView(GetFocusView())) m_focusView = 0;
    return true;
}

bool CKtChildFrame::IsCoveredChild() const
{
    plat::MdiFrame* main = mdiFrame();
    plat::MdiChild* active = main ? main->activeChild() : nullptr;
    return active && active != this;
}

int CKtChildFrame::SetFocusView(plat::Window* view)
{
    if (view && view->exists() && view->id() == m_focusView) {
        if (isLiveView(view)) {
            ActivateView(view, false);
            if (!IsCoveredChild()) view->setFocus();
        }
        return 0;
    }
    if (m_focusView != 0) m_arFocusHistory.push_back(m_focusView);
    m_focusView = view && view->exists() ? view->id() : 0;
    if (!view || !view->exists()) {
        ActivateView(nullptr, false);
        return 0;
    }
    // Panes that are no views (grids of a composite pane) take the key focus only.
    if (isLiveView(view)) ActivateView(view, false);
    // A frame behind the active one (a page re-made after a key opened another) keeps its view
    // for when it comes up again: the keys stay with the page in sight.
    if (IsCoveredChild()) return m_nViewType == kSplitAnalysisViewType ? int(m_splitViews.size()) : 0;
    view->setFocus();
    // A view not shown yet can't hold the focus: it takes it once the frame has come up, or the
    // keys would go back to the page it covers.
    if (!view->isVisible()) post(plat::registerMessage(kFrameFocusShownViewMessage), 0, 0);
    if (m_nViewType != kSplitAnalysisViewType) return 0;
    return int(m_splitViews.size());
}

void CKtChildFrame::FocusShownView()
{
    plat::Window* view = plat::Window::fromId(m_focusView);
    if (!view || !view->exists() || !view->isVisible() || GetCurrentChildFrame() != this) return;
    // A window in sight over the program (a dialog) keeps the keys.
    plat::Window* focused = plat::Window::fromId(plat::Window::focus());
    if (focused && focused->isVisible() && focused->topLevel() != topLevel()) return;
    view->setFocus();
}

bool CKtChildFrame::SwitchFocusView(plat::Window* view)
{
    if (!view) return false;
    plat::Window* before = GetFocusView();
    SetFocusView(view);
    plat::Window* after = GetFocusView();
    if (before && after && before != after) {
        for (plat::Window* w : {before, after})
            if (auto* page = dynamic_cast<CViewCutPage*>(w)) page->InvalidateObject(nullptr);
    }
    return true;
}

int CKtChildFrame::DispatchLookupResult(int kind, const formula::DragDataInfo* record)
{
    constexpr int kLookupOtherMarket = 4096;
    CViewCutPage* page = GetActivePage();
    if (!page || !record) return 0;
    const int result = page->OnLookupResult(kind, record);
    if (result != kLookupOtherMarket) return result;
    CodeInfo code = CodeInfo::fromBytes(record->code);
    if (StockUserInfo* stock = FindStockByCodeInfo(&code, false)) page->OpenCodePage(stock, true);
    return result;
}

void CKtChildFrame::RestoreFocus()
{
    plat::Window* view = GetFocusView();
    m_focusView = 0;
    if (!view) view = GetActiveViewEx();
    SetFocusView(view);
}

void CKtChildFrame::ApplySplitSide(int side)
{
    const int width = m_pSplitter->clientRect().width();
    if (side == 1) {
        m_pSplitter->setColumnInfo(1, kSplitSideWidth, kSplitMinWidth);
        m_pSplitter->setColumnInfo(0, std::max(width - kSplitSideWidth, 0), kSplitMinWidth);
    } else {
        m_pSplitter->setColumnInfo(1, 0, kSplitMinWidth);
        m_pSplitter->setColumnInfo(0, width, kSplitMinWidth);
    }
    m_pSplitter->RecalcLayout();
}

int CKtChildFrame::ToggleSplitSide(int side, int argument)
{
    // The right-side bar's own switch comes with the dialog bars.
    if (!m_pSplitter || !m_pSplitter->exists() || m_pSplitter->columnCount() < 2) return 0;
    int wanted = m_nSplitSide;
    if (side == 0 || side == 1) {
        m_nSplitSide = side;
        wanted = side;
    } else if (side != 2) {
        return 0;
    }
    if (wanted != 0 && wanted != 1) return 0;
    const bool shown = m_pSplitter->idealColumnSize(1) > 0;
    if ((wanted == 1) == shown) return 0;
    ApplySplitSide(wanted);
    return 0;
}

void CKtChildFrame::RecalcSplitLayout()
{
    if (!m_pSplitter || !m_pSplitter->exists()) return;
    const plat::Rect client = clientRect();
    const int rows = m_pSplitter->rowCount();
    for (int r = 0; r < rows; ++r) m_pSplitter->setRowInfo(r, client.height() / rows, kSplitRowMinHeight);
    m_pSplitter->setColumnInfo(0, std::max(client.width() - kSplitSideWidth, 0), kSplitFirstColumnMin);
    for (int c = 1; c < m_pSplitter->columnCount(); ++c) m_pSplitter->setColumnInfo(c, kSplitSideWidth, kSplitMinWidth);
    m_pSplitter->RecalcLayout();
}

int CKtChildFrame::InvalidateAllPages()
{
    for (plat::WindowId id : m_splitViews)
        if (plat::Window* split = plat::Window::fromId(id)) split->invalidate(true);
    if (m_pSplitter && m_pSplitter->exists()) m_pSplitter->invalidate(true);
    return 0;
}

int CKtChildFrame::RefreshActivePage()
{
    if (CViewCutPage* page = GetRightBarPage()) page->RefreshPage(kRefreshActivePageCode, 0);
    if (CViewCutPage* page = GetActivePage()) page->RefreshPage(kRefreshActivePageCode, 0);
    return 0;
}

const StockUserInfo* CKtChildFrame::GetCurrentCode()
{
    if (CViewCutPage* page = GetActivePage()) m_pCurrentCode = page->GetCurrentStock();
    return m_pCurrentCode;
}

int CKtChildFrame::RebuildPageView(plat::Window* view, int /*kind*/)
{
    // The page makes its pane view again for the kind it shows now (its panels follow).
    auto* page = dynamic_cast<CViewCutPage*>(view ? view : GetActiveViewEx());
    if (!page) return 0;
    return page->CreatePaneView(page->GetViewKind(nullptr), nullptr, 0, page);
}

CKtView* CKtChildFrame::GetActiveKtView() { return GetActivePage(); }

const FormulaParamInfo* CKtChildFrame::GetActiveViewCode()
{
    CViewCutPage* page = GetActivePage();
    if (!page) return nullptr;
    if (const FormulaParamInfo* record = page->GetCurrentCode()) m_activeViewCode = *record;
    return &m_activeViewCode;
}

bool CKtChildFrame::DoCodeRequest(const int* command, const FormulaParamInfo* code, const std::string& layout,
                                  DragDataInfo* drag)
{
    // The web-page frame and the multi-chart layouts come with the page kinds.
    if (!command || *command == 0) return false;
    CViewCutPage* page = GetActivePage();
    if (!page) return false;
    if (*command >= int(kCmdMultiStock) && *command <= int(kCmdMultiPeriod)) return false;
    if (*command >= kViewReport && *command <= kToolCommandLast)
        return send(plat::WM_COMMAND, plat::WParam(*command), 0) != 0;
    FormulaParamInfo record = *page->GetCurrentCode();
    const StockUserInfo* stock = nullptr;
    if (drag) {
        const CodeInfo key = CodeInfo::fromBytes(drag->code);
        stock = FindStockByCodeInfo(&key, false);
        drag->Clear();
    } else {
        for (const char* text : kFallbackCodes)
            if ((stock = FindStockByCodeTextAny(text, kFindByCode))) break;
    }
    if (stock) {
        record.market = stock->key.market;
        std::memcpy(record.code, stock->key.code, sizeof record.code);
    }
    page->SetCurrentCode(&record);
    if (std::find(std::begin(kPageCommands), std::end(kPageCommands), *command) != std::end(kPageCommands)) {
        page->send(plat::WM_COMMAND, plat::WParam(*command), 0);
        return true;
    }
    page->OnCodeSelected(kSelectCodeByKey, stock, 1, 0);
    return true;
}

namespace {
// The control bar id of the frame's information bar.
constexpr std::uint32_t kInfoBarId = 0x1001;
} // namespace

bool CKtChildFrame::IsInfoBarShown() const
{
    auto* bar = dynamic_cast<CDialogBarBaseEx*>(controlBar(kInfoBarId));
    return bar && bar->isVisible();
}

void CKtChildFrame::SetInfoBarStock(const StockUserInfo* stock, const CodeInfo* code)
{
    if (auto* bar = dynamic_cast<CDialogBarBaseEx*>(controlBar(kInfoBarId))) bar->SetInfoStock(stock, code);
}
