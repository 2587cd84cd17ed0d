// The panels that follow a page: the focus and cross cursor, the right-hand manager and tool
// bar, the composite's right view, the docked-bar pages and the frame's right-hand panel.
#include "view/core/PageSidePanels.h"

#include "view/ViewCutPage.h"

#include "chart/CutRMainManager.h"
#include "chart/objects/KtDrawObj.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "host/PageKinds.h"
#include "view/PageFrame.h"

#include <cstring>

namespace {

constexpr std::uint32_t kPaneOptionRightPanel = 0x20000000;
constexpr int kPaneKeepShown = 2;

bool PaneShowsOther(CKtDrawObj* figure, const StockUserInfo* stock)
{
    const StockUserInfo* shown = figure ? figure->GetStock() : nullptr;
    if (!shown) return true;
    return shown->key.market != stock->key.market ||
           std::memcmp(shown->key.code, stock->key.code, sizeof shown->key.code) != 0;
}

bool PaneIsLive(const plat::Window* w) { return w && w->exists(); }

} // namespace

int CViewCutPage::CreatePaneView(int viewKind, StockUserInfo* stock, int flag, plat::Window* focus)
{
    PageFrame* frame = GetPageFrame();
    if (frame) {
        plat::Window* before = frame->GetFocusView();
        frame->SetFocusView(focus);
        plat::Window* after = frame->GetFocusView();
        if (after != before && PaneIsLive(after) && PaneIsLive(before))
            for (plat::Window* w : {after, before})
                if (auto* page = dynamic_cast<CViewCutPage*>(w)) {
                    page->ShowCrossCursor(w == focus);
                    page->InvalidateObject(nullptr);
                }
    }
    // The default instrument: the given one, else the sub-figure's.
    auto defaultStock = [this, stock]() -> StockUserInfo* {
        if (stock) return stock;
        CKtDrawObj* sub = GetSubFigure();
        return sub ? sub->GetStock() : nullptr;
    };
    if (!m_links.Partner() && !m_composite.Right()) {
        if (StockUserInfo* s = defaultStock()) m_sidePanels.ShowInSubPages(s);
        return 0;
    }
    CViewCutPage* target = m_links.Target();
    if (!target) return 0;
    if (auto* manager = dynamic_cast<CCutRMainManager*>(target->GetMainFigure())) {
        const bool chart = IsChartKind();
        int result = 0;
        StockUserInfo* s = defaultStock();
        const std::uint16_t market = s ? s->key.market : 0;
        bool doSwitch = false;
        if (!manager->IsPaneOfViewKind(viewKind, market) && chart) {
            doSwitch = true;
            result = 1;
        }
        if (frame && frame->RightToolBarFollows(kPaneKeepShown, viewKind, s, true) && doSwitch)
            manager->SetPaneType(viewKind);
        if (m_composite.Right()) {
            StockUserInfo* forRight = s;
            if (m_composite.Left() && m_composite.Center())
                if (CKtDrawObj* sub = m_composite.Center()->GetSubFigure()) forRight = sub->GetStock();
            m_composite.Right()->CreatePaneView(viewKind, forRight, flag, focus);
            if (doSwitch) manager->SetPaneType(viewKind);
        }
        if (m_links.Subs().empty()) m_sidePanels.ShowRight(chart, viewKind);
        if (flag == 0 && chart && s) {
            if (PaneShowsOther(manager, s)) {
                manager->SwitchStock(s);
                result = 1;
            }
            m_sidePanels.ShowInSubPages(s);
        }
        if (s) target->OnPanelFollows(s, viewKind);
        return result;
    }
    target->OnInitialUpdateHook();
    StockUserInfo* s = defaultStock();
    target->MakePane().RightPaneManager(s, 0);
    target->RecalcPageLayout(plat::Rect{}, -1);
    CKtDrawObj* pane = GetCurrentPane();
    if (frame && pane && (pane == Panes().Own(ViewPane::IndexTrend) || pane == Panes().Linked(ViewPane::IndexTrend)))
        frame->RightToolBarFollows(kPaneKeepShown, viewKind, s, false);
    m_sidePanels.ShowRight(IsChartKind(), viewKind);
    auto* manager = dynamic_cast<CCutRMainManager*>(target->GetMainFigure());
    if (manager && s && PaneShowsOther(manager, s)) manager->SwitchStock(s);
    // The K-line kinds get their own pane type too: a "no pane" type would leave the panel
    // blank beside a K-line page until some later page change switched it.
    if (manager) manager->SetPaneType(viewKind);
    return 0;
}

std::vector<std::pair<CViewCutPage*, CKtDrawObj*>> PageSidePanels::Following()
{
    std::vector<std::pair<CViewCutPage*, CKtDrawObj*>> out;
    auto add = [&out](CViewCutPage* host, CKtDrawObj* figure) {
        if (!host || !dynamic_cast<CCutRMainManager*>(figure)) return;
        for (const auto& [h, f] : out)
            if (f == figure) return;
        out.emplace_back(host, figure);
    };
    add(&m_page, m_page.GetRightManager());
    for (CViewCutPage* page : {m_page.Links().Target(), m_page.Composite().OwnerRight()})
        if (PaneIsLive(page) && page != &m_page) add(page, page->GetMainFigure());
    // The panel view beside the chart in the frame's splitter follows the frame's active page.
    if (PageFrame* frame = out.empty() ? m_page.GetPageFrame() : nullptr; frame && frame->GetActivePage() == &m_page)
        for (CKtView* split : frame->GetSplitPageViews())
            if (auto* page = dynamic_cast<CViewCutPage*>(split); page && page != &m_page && page->IsRightView())
                add(page, page->GetMainFigure());
    return out;
}

void CViewCutPage::SetLinkedStock(const StockUserInfo* shown)
{
    // The panel's own charts (its trend and index tabs) link nothing: the index a tab shows is
    // no instrument of the panel, which keeps the share beside the page.
    if (!shown || IsRightView()) return;
    // The panel keeps the stock table's record, never the chart's own copy.
    StockUserInfo* stock = FindStockByCodeInfo(&shown->key, false);
    if (!stock) return;
    // The page's record names what its chart shows: F5 and the period keys open the
    // instrument stepped to, not the one the page was opened with.
    const int kind = m_currentCode.first;
    if (!IsRightView() && (kind == kPageKindIntraday || kind == kPageKindKLine)) PutStockCode(m_currentCode, stock);
    for (const auto& [host, manager] : m_sidePanels.Following()) {
        if (!PaneShowsOther(manager, stock)) continue;
        manager->SwitchStock(stock);
        host->OnPanelFollows(stock, GetViewKind(nullptr));
        host->InvalidateObject(manager);
    }
}

void PageSidePanels::ShowInSubPages(StockUserInfo* stock)
{
    for (CViewCutPage* page : m_page.Links().Subs()) {
        if (!page) continue;
        CKtDrawObj* figure = page->GetMainFigure();
        if (!figure)
            page->ShowStock(stock, 1, 0, 0);
        else if (stock && PaneShowsOther(figure, stock))
            figure->SwitchStock(stock);
    }
}

int PageSidePanels::ShowRight(bool show, int viewKind)
{
    PageFrame* frame = m_page.GetPageFrame();
    if (!frame) return 0;
    if (viewKind == 0) viewKind = m_page.GetViewKind(nullptr);
    if (show && !GetPublicData()->HasOptions(kPaneOptionRightPanel, 0)) return 0;
    return frame->ShowRightPanel(show ? 1 : 0, viewKind);
}
