#include "app/mainframe/GridHostImpl.h"

#include "app/title/SuperTitle.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/StockUserInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/KtSplitterWnd.h"
#include "host/KeyBindings.h"
#include "host/PageKinds.h"
#include "host/WorkspaceOpening.h"
#include "quote/GridHost.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"
#include "view/TableBaseWnd.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"
#include "view/core/KtBaseView.h"
#include "view/views/ViewBlockPage.h"

// Named: the folder builds in unity batches, beside other files' helpers of the same names.
namespace gridhost {

CKtChildFrame* frameOf(PageFrame* frame) { return frame ? frame->AsChildFrame() : nullptr; }
CViewCutPage* pageOf(PageAccess* page) { return dynamic_cast<CViewCutPage*>(page); }

class ProgramGridHostImpl final : public GridHost {
public:
    ::PageFrame* FrameOf(plat::Window* window) override { return dynamic_cast<CKtChildFrame*>(window); }
    GridFrameTraits FrameTraits(::PageFrame* window) override
    {
        GridFrameTraits traits;
        if (CKtChildFrame* frame = frameOf(window)) {
            traits.childFrame = true;
            traits.splitView = frame->IsSplitViewFrame();
            traits.history = frame->IsHistoryFrame();
            traits.wideDetail = frame->IsWideDetailFrame();
        }
        return traits;
    }
    StockUserInfo* FrameStock(::PageFrame* frame) override
    {
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        return page ? page->GetCurrentStock() : nullptr;
    }
    void ApplyFrameExchangeRate(::PageFrame* frame, double factor) override
    {
        if (CViewCutPage* page = frame ? frame->GetActivePage() : nullptr) page->ApplyExchangeRate(factor);
    }
    void RebuildPageView(::PageFrame* window, PageAccess* page) override
    {
        if (CKtChildFrame* frame = frameOf(window)) frame->RebuildPageView(page ? page->PageWindow() : nullptr, 0);
    }
    bool IsFrameViewType(::PageFrame* window, std::uint16_t viewType) override
    {
        CKtChildFrame* frame = frameOf(window);
        return frame && frame->IsViewType(viewType);
    }
    bool IsFrameSplitter(plat::Window* window) override { return dynamic_cast<CKtSplitterWnd*>(window) != nullptr; }

    ::PageFrame* FrameOfPage(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetChildFrame() : nullptr;
    }
    StockUserInfo* PageStock(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetCurrentStock() : nullptr;
    }
    bool IsCodeLinked(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page && page->GridLinks().IsCodeLinked();
    }
    bool IsSinglePaneShown(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page && page->GridLinks().IsSinglePaneShown();
    }
    int LinkedPageNameCount(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GridLinks().GetLinkedPageNameCount() : 0;
    }
    std::uint32_t SplitViewStyle(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GridLinks().GetSplitViewStyle() : 0;
    }
    void ResetZoomState(PageAccess* window) override
    {
        if (CViewCutPage* page = pageOf(window)) page->GridLinks().ResetZoomState();
    }
    std::string PageTitle(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetTitleText() : std::string();
    }
    bool AcceptsGridContextMenu(PageAccess* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page && page->AcceptsGridContextMenu();
    }
    void PageContextMenu(PageAccess* window, int command, int x, int y) override
    {
        if (CViewCutPage* page = pageOf(window)) page->OnContextMenuCommand(command, x, y, 0);
    }
    void PageModeMenu(PageAccess* window, std::uint32_t mode, int x, int y) override
    {
        if (CViewCutPage* page = pageOf(window)) page->BuildContextMenu(mode, x, y);
    }
    void PageMyBlockKey(PageAccess* window) override
    {
        if (CViewCutPage* page = pageOf(window)) page->KeyActions().OnKeyMyBlock(nullptr);
    }
    bool SyncLinkedPages(PageAccess* window, const StockUserInfo* stock, int flag) override
    {
        auto* page = dynamic_cast<CViewBlockPage*>(window);
        if (!page) return false;
        page->SyncLinkedPages(stock, flag);
        return true;
    }
    void ResetPageGrid(PageAccess* window) override
    {
        if (CViewCutPage* page = pageOf(window)) page->ResetGrid();
    }
    int SelectPageCode(PageAccess* window, int key, const StockUserInfo* stock, int flag) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->OnCodeSelected(key, stock, flag, 0) : 0;
    }
    bool ShowInCompositeCentre(PageAccess* window, StockUserInfo* stock,
                               const std::vector<StockUserInfo*>& listStocks) override
    {
        CViewCutPage* host = pageOf(window);
        CViewCutPage* center = host ? host->Columns().GetLinkedCenterPage() : nullptr;
        if (!center) return false;
        std::vector<StockUserInfo*> codes;
        if (const std::vector<StockUserInfo*>* list = host->GetCodeList(); list && !list->empty()) codes = *list;
        if (codes.empty())
            for (StockUserInfo* listed : listStocks)
                if (listed) codes.push_back(listed);
        if (CKtDrawObj* pane = center->GetSubFigure()) pane->SetStockInfo(stock);
        if (CViewCutPage* smallChart = center->Columns().GetRightChartPage()) smallChart->ShowStock(stock, 1, 0, 0);
        center->SetCodeList(center->GetCurrentCode(), &codes, -1);
        if (center->IsViewKind(kViewKindStockTrend))
            if (CCutStockTrend* trend = center->ShownFigures().trend) trend->SetReloadAllDays(true);
        center->OnCodeSelected(kSelectCodeAgain, stock, 1, 0);
        return true;
    }
    bool HideCompositeColumns(PageAccess* window, ::PageFrame* frame) override
    {
        CViewCutPage* composite = pageOf(window);
        if (!composite) return false;
        CViewCutPage* center = composite->Columns().GetLinkedCenterPage();
        if (!center || !composite->Columns().GetRightChartPage() || !composite->Columns().GetLeftListPage()) return false;
        composite->ShowRightSmallChart(0);
        composite->ShowLeftQuoteList(0);
        RebuildPageView(frame, center);
        return true;
    }

    void SetPageStockTitle(plat::Window* window, const std::string& day, const std::string& code) override
    {
        auto* page = dynamic_cast<CKtBaseView*>(window);
        if (auto* title = page ? dynamic_cast<CSuperTitle*>(page->GetPageData()) : nullptr)
            title->SetStockTitle(day, code);
    }
    void SetPageTitleItem(plat::Window* window, int item, const std::string& text) override
    {
        auto* page = dynamic_cast<CKtBaseView*>(window);
        if (auto* title = page ? dynamic_cast<CSuperTitle*>(page->GetPageData()) : nullptr) title->SetItemText(item, text);
    }

    void LayOutTable(plat::Window* window) override
    {
        if (auto* table = dynamic_cast<CTableBaseWnd*>(window)) table->RecalcLayout(plat::Rect{});
    }
    const RequestInfo* TableRequest(CTableBaseWnd* table) override { return table ? table->GetGridRequestInfo() : nullptr; }
    void ShowTableMarket(CTableBaseWnd* table, const RequestInfo& request) override
    {
        if (table) table->ShowMarket(request, 0, 1);
    }

    void RowChosen(StockUserInfo* instrument, PageKind kind, const InstrumentList& list) override
    {
        GetWorkspaceOpening().OpenInstrument(instrument, kind, list);
    }
};

} // namespace gridhost

GridHost& ProgramGridHost()
{
    static gridhost::ProgramGridHostImpl host;
    return host;
}
