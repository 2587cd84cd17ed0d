// The split panes of a page: splitting into two units, inserting and deleting units, taking a
// split down, the frame's page array, zooming a pane and the tests other code asks of a pane.
#include "view/core/PageSplitter.h"

#include "view/ViewCutPage.h"

#include "chart/objects/KtDrawObj.h"
#include "host/CommandIds.h"
#include "platform/ui/DeferredDelete.h"
#include "view/KtSplitViewBase.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "view/core/ST_SplitterWnd.h"

#include <memory>

namespace {

constexpr int kPageSplitStyle = 5;
constexpr int kViewStyleUnitTitleBar = 64;
constexpr int kCodeKindActivatesA = 96;
constexpr int kCodeKindActivatesB = 105;
constexpr int kCodeKindActivatesC = 130;

bool IsLiveWindow(const plat::Window* w) { return w && w->exists(); }

// The window a frame keeps its main page under: its first view child.
plat::Window* FirstFrameView(plat::Window* frame)
{
    for (plat::Window* child : frame->children())
        if (dynamic_cast<plat::View*>(child)) return child;
    return frame->children().empty() ? nullptr : frame->children().front();
}

// Hands a window over from whoever keeps it (its splitter or its frame); null when the caller
// does not own it there.
std::unique_ptr<plat::Window> TakeWindowFromOwner(plat::Window& w, plat::Window* owner)
{
    if (auto* split = dynamic_cast<plat::SplitterWindow*>(owner)) return split->releasePane(w);
    if (auto* frame = dynamic_cast<plat::FrameWindow*>(owner)) return frame->releaseWindow(w);
    return nullptr;
}

void GiveWindowToOwner(std::unique_ptr<plat::Window> w, plat::Window* owner)
{
    if (!w) return;
    if (auto* split = dynamic_cast<plat::SplitterWindow*>(owner)) split->adoptPane(std::move(w));
    else if (auto* frame = dynamic_cast<plat::FrameWindow*>(owner)) frame->adoptWindow(std::move(w));
}

} // namespace

CKtSplitViewBase* FindParentSplitView(plat::Window* window)
{
    plat::Window* w = window;
    while (IsLiveWindow(w) && !dynamic_cast<CKtSplitViewBase*>(w) && !dynamic_cast<plat::SplitterWindow*>(w))
        w = w->parent();
    return IsLiveWindow(w) ? dynamic_cast<CKtSplitViewBase*>(w) : nullptr;
}

namespace {

// The unit that holds the page, or with `viaOwner` the one that holds its owner view.
CKtSplitViewBase* EnclosingUnit(CViewCutPage& page, bool viaOwner)
{
    CKtSplitViewBase* unit = FindParentSplitView(&page);
    if (!unit && viaOwner)
        if (CKtView* owner = page.GetOwnerView()) unit = FindParentSplitView(owner->GetViewWnd());
    return unit;
}

} // namespace

PageSplitter::PageSplitter(CViewCutPage& page) : m_page(page) {}
PageSplitter::~PageSplitter() = default;

bool PageSplitter::Exists()
{
    if (!m_splitter) return false;
    if (m_splitter->exists()) return true;
    m_splitter.reset();
    return false;
}

int PageSplitter::Split(int mode)
{
    if (Exists() || !m_page.IsPlainPage() || mode == 0) return 0;
    m_page.RemoveViewStyle(kViewStyleUnitTitleBar, true);
    const int before = m_page.Modes().Split();
    m_page.Modes().SetSplit(mode);
    const bool rows = mode == kSplitRows;
    if (mode != kSplitRows && mode != kSplitColumns) {
        m_page.Modes().SetSplit(before);
        m_splitter.reset();
        return 0;
    }
    const int nRows = rows ? 2 : 1;
    const int nCols = rows ? 1 : 2;
    auto splitter = std::make_unique<ST_SplitterWnd>(0, !rows);
    if (!splitter->CreateStatic(&m_page, nRows, nCols, plat::WS_CHILD | plat::WS_VISIBLE, plat::AFX_IDW_PANE_FIRST)) {
        m_page.Modes().SetSplit(before);
        return 0;
    }
    splitter->SetSplitStyle(kPageSplitStyle, nullptr, plat::rgb(0xFF, 0xFF, 0xFF));
    m_splitter = std::move(splitter);
    plat::Window* panes[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        const int row = rows ? i : 0;
        const int col = rows ? 0 : i;
        auto unit = std::make_unique<CKtSplitViewBase>();
        if (!unit->createView(*m_splitter, plat::Rect{}, m_splitter->idFromRowCol(row, col), nullptr)) continue;
        CKtSplitViewBase* made = unit.get();
        m_splitter->adoptPane(std::move(unit));
        made->onInitialUpdate();
        panes[i] = made;
    }
    m_pane1 = panes[0];
    m_pane2 = panes[1];

    plat::Rect rc;
    m_page.GetViewRect(&rc);
    m_page.LPtoDPRect(&rc);
    for (int r = 0; r < nRows; ++r) m_splitter->setRowInfo(r, rc.height() / nRows, 0);
    for (int c = 0; c < nCols; ++c) m_splitter->setColumnInfo(c, rc.width() / nCols, 0);
    m_splitter->RecalcLayout();
    m_splitter->moveWindow(rc, true);
    for (plat::Window* pane : panes)
        if (auto* view = dynamic_cast<CKtView*>(pane)) view->RecalcPageLayout(plat::Rect{}, -1);
    CollectPages(m_page.GetFramePages());
    return 1;
}

void PageSplitter::ReleaseOuterSizeLocks()
{
    if (auto* outer = dynamic_cast<CKtSplitViewBase*>(m_page.GetActiveSubPage())) outer->ReleaseSizeLocks();
}

int CViewCutPage::OnSplitCommand(int arg)
{
    CKtSplitViewBase* unit = EnclosingUnit(*this, true);
    if (!unit) return 0;
    if (arg == int(kCmdZoomUnit)) {
        plat::Window* w = unit;
        while (auto* splitter = dynamic_cast<ST_SplitterWnd*>(w->parent())) {
            splitter->ToggleSolo(w);
            auto* next = dynamic_cast<CKtSplitViewBase*>(splitter->parent());
            if (!next) break;
            w = next;
        }
        return 0;
    }
    m_split.ReleaseOuterSizeLocks();
    const int result = unit->Split().Split(kSplitColumns);
    if (unit == this) return result;
    PageSplitter& holder = unit->Split();
    auto* target = dynamic_cast<CKtSplitViewBase*>(arg != 0 ? holder.Pane2() : holder.Pane1());
    if (target && target != unit) return unit->MoveTabsTo(target) ? 1 : 0;
    return 0;
}

int CViewCutPage::InsertUnit(bool contentBelow)
{
    CKtSplitViewBase* unit = FindParentSplitView(this);
    if (!unit) return 0;
    m_split.ReleaseOuterSizeLocks();
    const int result = unit->Split().Split(kSplitRows);
    if (unit == this) return result;
    PageSplitter& holder = unit->Split();
    auto* target = dynamic_cast<CKtSplitViewBase*>(contentBelow ? holder.Pane2() : holder.Pane1());
    if (target && target != unit) return unit->MoveTabsTo(target) ? 1 : 0;
    return 0;
}

bool CanInsertUnit(CViewCutPage& page, bool viaOwner)
{
    CKtSplitViewBase* unit = EnclosingUnit(page, viaOwner);
    return unit && !unit->Split().Exists() && unit->IsPlainPage();
}

bool CanDeleteUnit(CViewCutPage& page)
{
    CKtSplitViewBase* unit = FindParentSplitView(&page);
    auto* holder = unit && unit->parent() ? dynamic_cast<CKtSplitViewBase*>(unit->parent()->parent()) : nullptr;
    if (!holder) return false;
    const PageSplitter& split = holder->Split();
    return dynamic_cast<CKtSplitViewBase*>(split.Pane1()) && dynamic_cast<CKtSplitViewBase*>(split.Pane2()) &&
           (unit == split.Pane1() || unit == split.Pane2());
}

bool CanZoomUnit(CViewCutPage& page)
{
    CKtSplitViewBase* unit = EnclosingUnit(page, true);
    return unit && dynamic_cast<ST_SplitterWnd*>(unit->parent());
}

void CViewCutPage::DeleteUnit()
{
    if (!CanDeleteUnit(*this)) return;
    CKtSplitViewBase* unit = FindParentSplitView(this);
    PageSplitter& holder = dynamic_cast<CKtSplitViewBase*>(unit->parent()->parent())->Split();
    PageFrame* frame = GetPageFrame();
    const plat::WindowId frameId = frame ? frame->AsWindow()->id() : 0;
    if (unit == holder.Pane1()) holder.Unsplit(holder.Pane2());
    else if (unit == holder.Pane2()) holder.Unsplit(holder.Pane1());
    // This page waits for deletion now; only the frame taken before is used.
    auto* liveFrame = dynamic_cast<PageFrame*>(plat::Window::fromId(frameId));
    if (!liveFrame) return;
    if (CViewCutPage* current = liveFrame->GetCurrentPage()) current->Split().CollectPages(current->GetFramePages());
}

int PageSplitter::Unsplit(plat::Window* keep)
{
    if (!keep) return 0;
    plat::Window* up = m_page.parent();
    auto* outer = dynamic_cast<CKtSplitterWnd*>(up);
    auto* frameParent = outer ? nullptr : dynamic_cast<PageFrame*>(up);
    if (!outer && up && !frameParent) return 0;
    ReleaseOuterSizeLocks();
    PageFrame* frame = m_page.GetPageFrame();
    std::unique_ptr<plat::Window> kept = m_splitter ? m_splitter->releasePane(*keep) : nullptr;
    if (outer) {
        if (auto* ownerUnit = dynamic_cast<CKtSplitViewBase*>(outer->parent())) {
            PageSplitter& owner = ownerUnit->Split();
            if (owner.m_pane1 == &m_page) owner.m_pane1 = keep;
            else if (owner.m_pane2 == &m_page) owner.m_pane2 = keep;
        }
        outer->ReplacePane(&m_page, keep);
        GiveWindowToOwner(std::move(kept), outer);
    } else if (frameParent) {
        plat::Window* frameWindow = frameParent->AsWindow();
        plat::Window* first = FirstFrameView(frameWindow);
        const std::uint32_t firstId = first ? first->controlId() : plat::AFX_IDW_PANE_FIRST;
        if (auto* keepPage = dynamic_cast<CViewCutPage*>(keep)) frameParent->AddPage(keepPage, true);
        // The frame lays out no pane of its own: the kept unit takes this page's place.
        const plat::Rect place = m_page.rectInParent();
        keep->setParent(*frameWindow);
        keep->setControlId(firstId);
        GiveWindowToOwner(std::move(kept), frameWindow);
        keep->moveWindow(place, true);
    }
    DropOwnSplit();
    m_page.invalidate();
    std::unique_ptr<plat::Window> self = TakeWindowFromOwner(m_page, up);
    if (self) plat::deleteLater(std::move(self));
    else plat::destroyLater(m_page);
    if (outer) {
        outer->RecalcLayout();
        outer->invalidate();
    }
    if (frame) frame->RecalcFrameLayout();
    keep->invalidate();
    return 1;
}

void PageSplitter::DropOwnSplit()
{
    SetLastClickedPage(nullptr);
    if (PageFrame* frame = m_page.GetPageFrame()) frame->ActivateView(nullptr, false);
    std::vector<CViewCutPage*>* pages = m_page.GetFramePages();
    if (pages) pages->clear();
    // The splitter goes with the panes left in it (perhaps the page whose command runs now).
    if (m_splitter) plat::deleteLater(std::unique_ptr<plat::Window>(m_splitter.release()));
    m_page.Modes().SetSplit(kSplitSingle);
    m_pane1 = m_pane2 = nullptr;
    CollectPages(pages);
}

void PageSplitter::Collapse() { DropOwnSplit(); }

void PageSplitter::VisitPanes(CViewCutPage* page, std::vector<CViewCutPage*>& pages)
{
    const PageSplitter& split = page->Split();
    for (plat::Window* pane : {split.m_pane1, split.m_pane2}) {
        auto* sub = dynamic_cast<CViewCutPage*>(pane);
        if (!sub) continue;
        pages.push_back(sub);
        VisitPanes(sub, pages);
    }
    if (split.m_pane1 || split.m_pane2) return;
    auto* inner = dynamic_cast<CViewCutPage*>(page->GetInnerView());
    if (!inner) return;
    const int kind = inner->GetCurrentCode() ? inner->GetCurrentCode()->first : 0;
    if (kind == kCodeKindActivatesA || kind == kCodeKindActivatesB || kind == kCodeKindActivatesC)
        if (PageFrame* frame = m_page.GetPageFrame()) frame->ActivateView(inner, true);
}

void PageSplitter::CollectPages(std::vector<CViewCutPage*>* pages)
{
    if (!pages) return;
    pages->clear();
    auto* outer = dynamic_cast<CViewCutPage*>(m_page.GetActiveSubPage());
    const bool outerSplit = outer && (outer->Split().m_pane1 || outer->Split().m_pane2);
    if (outer) {
        if (outer != &m_page && !outerSplit) pages->push_back(outer);
        VisitPanes(outer, *pages);
    }
    if (!outer || outerSplit) return;
    if (plat::View* inner = outer->GetInnerView())
        if (PageFrame* frame = m_page.GetPageFrame()) frame->ActivateView(inner, true);
}

int PageSplitter::ZoomPane(plat::Window* pane)
{
    if (!Exists()) return 0;
    plat::Rect r;
    m_page.GetViewRect(&r);
    const bool first = pane && pane == m_splitter->GetPane(0, 0);
    if (m_page.Modes().IsSplitRows()) {
        m_splitter->setRowInfo(0, first ? r.height() : 0, 0);
        m_splitter->setRowInfo(1, first ? 0 : r.height(), 0);
    } else {
        m_splitter->setColumnInfo(0, first ? r.width() : 0, 0);
        m_splitter->setColumnInfo(1, first ? 0 : r.width(), 0);
    }
    // The two-pane style's own layout scales the sizes the panes had before, which would undo
    // the zoom; the zoom's sizes are placed as given.
    m_splitter->plat::SplitterWindow::recalcLayout();
    return 1;
}

int PageSplitter::ZoomToFrame()
{
    plat::Window* w = &m_page;
    while (w->parent()) {
        auto* page = dynamic_cast<CViewCutPage*>(w->parent()->parent());
        if (!page) break;
        page->Split().ZoomPane(w);
        w = page;
    }
    return 0;
}

bool PageSplitter::IsUnitHidden()
{
    auto* splitter = dynamic_cast<CKtSplitterWnd*>(m_page.parent());
    if (!splitter) return false;
    for (int row = 0; row < splitter->rowCount(); ++row)
        for (int col = 0; col < splitter->columnCount(); ++col) {
            if (splitter->GetPane(row, col) != &m_page) continue;
            int rowSize = 0, colSize = 0;
            splitter->getRowInfo(row, &rowSize, nullptr);
            splitter->getColumnInfo(col, &colSize, nullptr);
            if (rowSize <= 0 || colSize <= 0) return true;
        }
    if (m_page.IsRightView()) return false;
    auto* owner = dynamic_cast<CViewCutPage*>(splitter->parent());
    PageFrame* frame = m_page.GetPageFrame();
    if (owner && (!frame || frame->GetActiveViewEx() != owner) && owner->GetViewKind(nullptr) != 0)
        return owner->Split().IsUnitHidden();
    return false;
}

bool PageSplitter::IsPaneSelectable()
{
    if (m_page.Links().Target() == &m_page || Exists() || m_page.HasHostedTable() || IsUnitHidden()) return true;
    if (m_page.GetViewKind(nullptr) != 0) return !m_page.IsChartKind();
    return false;
}

bool PageSplitter::AllPanesSelectable()
{
    std::vector<CViewCutPage*>* pages = m_page.GetFramePages();
    if (!pages) return true;
    for (CViewCutPage* page : *pages)
        if (IsLiveWindow(page) && !page->Split().IsPaneSelectable()) return false;
    return true;
}

int CViewCutPage::RefreshPage(int code, int arg)
{
    // The refresh code travels in the expression slot, as the panes read it.
    return RefreshPane(reinterpret_cast<formula::CExpression*>(static_cast<std::intptr_t>(code)), arg);
}

int CViewCutPage::RefreshFormula(formula::CExpression* expression) { return RefreshPane(expression, 0); }

int CViewCutPage::RefreshPane(formula::CExpression* expression, int arg)
{
    ++m_steps.refreshes;
    if (CTableBaseWnd* table = GetHostedTable()) {
        table->ActivateTab(1, 0);
    } else if (CKtDrawObj* pane = GetCurrentPane()) {
        if (!IsOwnerPageValid()) {
            expression = nullptr;
            arg = 0;
        }
        pane->OnFormulaChanged(this, expression, arg);
    }
    if (COstCoolTab* strip = GetTabCtrl(); strip && strip->exists() && strip->isVisible()) strip->invalidate();
    if (ST_SplitterWnd* splitter = m_split.Get(); splitter && splitter->exists() && splitter->isVisible()) splitter->invalidate();
    return 1;
}
