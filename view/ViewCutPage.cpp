#include "view/ViewCutPage.h"

#include "app/ChildFrames.h"
#include "frame/KtChildFrame.h"
#include "view/pagefile/RequestSwitch.h"

#include <functional>

void CViewCutPage::GetViewRect(plat::Rect* rc)
{
    if (rc) *rc = clientRect();
}

CViewCutPage* CViewCutPage::FindParentPage(const plat::Window* window)
{
    for (plat::Window* w = window ? window->parent() : nullptr; w; w = w->parent())
        if (auto* page = dynamic_cast<CViewCutPage*>(w)) return page;
    return nullptr;
}

namespace {
constexpr std::uint32_t kViewStateActive = 2;
constexpr std::uint32_t kViewStateClickActivates = 0x1000000;

int CountPages(const plat::Window* window)
{
    int n = 0;
    for (plat::Window* child : window->children()) {
        if (dynamic_cast<CViewCutPage*>(child)) ++n;
        n += CountPages(child);
    }
    return n;
}
} // namespace

bool CViewCutPage::IsZoomable()
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return false;
    const bool active = m_dwViewState == kViewStateActive || frame->GetActivePage() == this;
    return active && CountPages(frame) > 1;
}

void CViewCutPage::ActivateOnClick()
{
    // The frame's view switching comes with the page framework; the click is kept for now.
    if (m_dwViewState & kViewStateClickActivates) ++m_nActivateClicks;
}

CViewCutPage* CViewCutPage::FindFramePage(int viewKind)
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    if (!frame) return nullptr;
    std::function<CViewCutPage*(plat::Window*)> search = [&](plat::Window* w) -> CViewCutPage* {
        for (plat::Window* c : w->children()) {
            auto* page = dynamic_cast<CViewCutPage*>(c);
            if (page && page->isVisible() && page->IsViewKind(viewKind)) return page;
            if (CViewCutPage* found = search(c)) return found;
        }
        return nullptr;
    };
    return search(frame);
}

// --- what page opening asks of a page ---
void CViewCutPage::SetInnerView(plat::View* view)
{
    m_pInnerView = view;
    m_innerView = view ? view->id() : 0;
}

CViewCutPage* CViewCutPage::FindContentPage(CViewCutPage* page)
{
    if (!page) return nullptr;
    plat::View* inner = page->GetInnerView();
    if (!inner) return page;
    return dynamic_cast<CViewCutPage*>(inner);
}

bool CViewCutPage::IsInMultiPageFrame() const
{
    CKtChildFrame* frame = GetCurrentChildFrame();
    return frame && CountPages(frame) > 1;
}

void CViewCutPage::Reactivate()
{
    // The page's drawing objects come with the page framework; until then it repaints.
    ++m_nReactivations;
    m_bMarkedForUpdate = true;
    invalidate();
}

void SetRequestTarget(int value) { SetRequestSwitch(value); }
int GetRequestTarget() { return GetRequestSwitch(); }

// --- key actions and repaint ---
int CViewCutPage::OnKeyTradeDetail(plat::Window* target, const formula::FormulaParamInfo* record)
{
    m_keyCalls.push_back({1, record ? *record : *GetCurrentCode()});
    return kKeyHandled;
}

int CViewCutPage::OnKeyPriceTable(plat::Window* target, const formula::FormulaParamInfo* record)
{
    m_keyCalls.push_back({2, record ? *record : *GetCurrentCode()});
    return kKeyHandled;
}

int CViewCutPage::OnKeyStockInfo(plat::Window* target)
{
    m_keyCalls.push_back({10, {}});
    return kKeyHandled;
}

void CViewCutPage::InvalidateObject(void* object)
{
    ++m_nInvalidatedObjects;
    if (exists()) invalidate();
}

// ===== what the quote grids ask of a page: linking, panes, side columns, menus =====
namespace {
CViewCutPage* ViewCutPageById(plat::WindowId id) { return dynamic_cast<CViewCutPage*>(plat::Window::fromId(id)); }
plat::WindowId ViewCutPageId(CViewCutPage* page) { return page ? page->id() : 0; }
} // namespace

CViewCutPage* CViewCutPage::GetLinkedCenterPage() const { return ViewCutPageById(m_centerPage); }
void CViewCutPage::SetLinkedCenterPage(CViewCutPage* page) { m_centerPage = ViewCutPageId(page); }
CViewCutPage* CViewCutPage::GetRightChartPage() const { return ViewCutPageById(m_rightChartPage); }
void CViewCutPage::SetRightChartPage(CViewCutPage* page) { m_rightChartPage = ViewCutPageId(page); }
CViewCutPage* CViewCutPage::GetLeftListPage() const { return ViewCutPageById(m_leftListPage); }
void CViewCutPage::SetLeftListPage(CViewCutPage* page) { m_leftListPage = ViewCutPageId(page); }

void CViewCutPage::OnContextMenuCommand(int command, int x, int y, int)
{
    // The page menus come with the page framework; the request is kept until then.
    m_contextMenuCalls.push_back({command, plat::Point{x, y}});
}
