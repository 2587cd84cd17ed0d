#include "app/mainframe/GridHostImpl.h"

#include "frame/ChildFrames.h"
#include "view/CodeLink.h"
#include "app/KtControlApp.h"
#include "app/title/SuperTitle.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "formula/data/DragDataInfo.h"
#include "frame/KtChildFrame.h"
#include "frame/KtSplitterWnd.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/PageKinds.h"
#include "platform/ui/Messages.h"
#include "quote/FormulaRowItem.h"
#include "quote/GridHost.h"
#include "quote/KtGridTable.h"
#include "quote/pages/GridTableSpecialFenShiReport.h"
#include "view/TableBaseWnd.h"
#include "view/ViewCutPage.h"
#include "view/core/KtBaseView.h"
#include "view/views/ViewBlockPage.h"

// Named: the folder builds in unity batches, beside other files' helpers of the same names.
namespace gridhost {

constexpr std::uint32_t kFormulaDragCode = 0x1007;
constexpr std::uint16_t kDefaultChartView = 0xFFFF;
constexpr int kSelectKey = 13;
constexpr int kDirectSelectKey = 2;
constexpr int kSubFigureKey = 6;
constexpr std::int32_t kClickActivatesState = 0x1000000;
constexpr std::uint32_t kSplitOffersToPanes = 0x8000000;
constexpr int kFramePageKind = 3;
constexpr std::int32_t kStyleOpenChartFirst = 1;

CKtChildFrame* frameOf(plat::Window* window) { return dynamic_cast<CKtChildFrame*>(window); }
CViewCutPage* pageOf(plat::Window* window) { return dynamic_cast<CViewCutPage*>(window); }

void SendToView(plat::Window* view, std::uint32_t command)
{
    if (view) view->send(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
}

void SendToCurrentFrame(std::uint32_t command)
{
    if (CKtChildFrame* frame = GetCurrentChildFrame()) frame->send(plat::WM_COMMAND, plat::makeWParam(command, 0), 0);
}

bool StyleFlag(std::int32_t mask)
{
    const CPublicData* data = GetPublicData();
    return data && data->TestStyleFlag(mask) != 0;
}

// The active inner page of a split or tab page; null for a complete page.
CViewCutPage* InnerPage(CViewCutPage* page)
{
    return page ? dynamic_cast<CViewCutPage*>(page->GetInnerView()) : nullptr;
}

// The page takes the instrument and the grid's request list as its code list, so paging
// through instruments in the chart follows the grid.
void HandToPage(CViewCutPage* page, StockUserInfo* instrument, int flag, CKtGridTable* grid)
{
    if (!page) return;
    page->ShowStock(instrument, flag, 0, 0);
    std::vector<StockUserInfo*> list;
    if (grid) grid->CollectRequestStocks(&list);
    page->SetCodeList(page->GetCurrentCode(), &list, -1);
    // Shown without a redraw (flag 0), the new chart has asked for nothing yet: it asks now,
    // or it would show its grid without the day's data until a key asks.
    if ((flag & 0xFFFF) == 0) page->RedrawContent();
}

// The linked panes of the owner page; true when they took the instrument (nothing else runs),
// false when a page is to be opened.
bool OpenInLinkedPanes(StockUserInfo* instrument, CKtGridTable* grid, CViewCutPage* ownerView)
{
    CViewCutPage* inner = InnerPage(ownerView);
    const bool severalPanes = inner && inner->IsInMultiPageFrame();
    if (!severalPanes) {
        if (!StyleFlag(kStyleOpenChartFirst)) return false;
        SendToView(ownerView, kCmdIntraday);
        return true;
    }
    CKtChildFrame* frame = GetCurrentChildFrame();
    CViewCutPage* framePage = frame ? CViewCutPage::FindFramePage(kFramePageKind) : nullptr;
    if (inner->IsSinglePaneShown() && framePage) {
        // Zoomed in on one pane: out, the chart page re-made for the code, in again.
        SendToCurrentFrame(kCmdZoomUnit);
        const bool smallChart = framePage->IsRightSmallChartShown();
        frame->RecreatePageView(framePage, 0);
        SendToCurrentFrame(kCmdZoomUnit);
        framePage->ShowRightSmallChart(smallChart ? 1 : 0);
        CodeLink::SelectCode(ownerView, kSelectKey, instrument);
        return true;
    }
    const bool taken = (ownerView->GetSplitViewStyle() & kSplitOffersToPanes) != 0
                           ? inner->OfferCodeToPanes(kSelectKey, instrument, 1, 0)
                           : CodeLink::SelectCode(ownerView, kSelectKey, instrument) != 0;
    if (!taken) return false;
    grid->setFocus();
    return true;
}

CKtChildFrame* OpenDefaultChartFrame(bool quiet)
{
    // The chart page asks for its data once it has the instrument, not while it opens.
    if (quiet) SetRequestTarget(0);
    CKtChildFrame* frame = OpenChildFrame(kDefaultChartView, nullptr, 1);
    if (quiet) SetRequestTarget(1);
    return frame;
}

CKtChildFrame* OpenStockPageOf(StockUserInfo* instrument, CKtGridTable* grid, CViewCutPage* ownerView, int key)
{
    if (!instrument) return nullptr;
    if ((instrument->key.market & 0xFFF0) == kFormulaRowClass) {
        if (key == static_cast<int>(gridcmd::kF5Key)) return nullptr;
        CKtChildFrame* frame = GetCurrentChildFrame();
        if (!frame) return nullptr;
        DragDataInfo drag;
        // The text after the instrument part: a formula row's, or a block row's block name.
        if (auto* item = dynamic_cast<FormulaRowItem*>(instrument)) drag.SetText(item->text);
        else if (auto* block = dynamic_cast<StockUserBlock*>(instrument)) drag.SetText(block->blockName);
        static const plat::MsgId dragMessage = plat::registerMessage(kMsgCompileDragData);
        frame->send(dragMessage, kFormulaDragCode, reinterpret_cast<plat::LParam>(&drag));
        return nullptr;
    }
    if (ownerView && ownerView->TestStateEx(kClickActivatesState)) {
        // A page that activates on a click shows the intraday chart of its own pane.
        if (ownerView->GetSubFigure()) SendToView(ownerView, kCmdIntraday);
        return nullptr;
    }
    const bool linkedPanes = ownerView && grid && grid->HasHostPage() && key != static_cast<int>(gridcmd::kF5Key);
    if (linkedPanes) {
        if (OpenInLinkedPanes(instrument, grid, ownerView)) return nullptr;
    } else if (ownerView && key == kDirectSelectKey) {
        if (CodeLink::SelectCode(ownerView, kSelectKey, instrument)) return nullptr;
    } else if (ownerView && key == kSubFigureKey) {
        if (CKtDrawObj* figure = ownerView->GetSubFigure()) {
            figure->SetStockInfo(instrument);
            ownerView->InvalidateObject(figure);
        }
        return nullptr;
    }
    if (StyleFlag(kStyleOpenChartFirst)) {
        CKtChildFrame* frame = OpenDefaultChartFrame(false);
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        HandToPage(page, instrument, 1, grid);
        return grid || !page ? nullptr : frame;
    }
    CKtChildFrame* start = grid ? dynamic_cast<CKtChildFrame*>(grid->GetParentChildFrame()) : nullptr;
    if (!start) start = GetCurrentChildFrame();
    CKtChildFrame* frame = nullptr;
    if (IsStockMarketCode(instrument->key.market)) {
        frame = OpenDefaultChartFrame(true);
        if (!grid) return frame && frame->GetActivePage() ? frame : nullptr;
        CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
        HandToPage(page, instrument, 0, grid);
        if (page) page->RefreshView();
        return nullptr;
    }
    CViewCutPage* current = start ? start->GetActivePage() : nullptr;
    const std::string layout = current ? current->ResolvePageName(instrument, kCmdIntraday) : std::string();
    if (!layout.empty()) {
        start->OpenLayout(layout, 0);
        frame = start;
    } else {
        frame = OpenDefaultChartFrame(false);
    }
    CViewCutPage* page = frame ? frame->GetActivePage() : nullptr;
    HandToPage(page, instrument, 0, grid);
    return grid || !page ? nullptr : frame;
}

class ProgramGridHostImpl final : public GridHost {
public:
    GridFrameTraits FrameTraits(plat::Window* window) override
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
    plat::Window* FrameActiveView(plat::Window* window) override
    {
        CKtChildFrame* frame = frameOf(window);
        return frame ? frame->GetActiveViewEx() : nullptr;
    }
    plat::Window* FrameActivePage(plat::Window* window) override
    {
        CKtChildFrame* frame = frameOf(window);
        return frame ? frame->GetActivePage() : nullptr;
    }
    bool IsLocalAnswer(plat::Window* window, const CommEventRecord* record) override
    {
        CKtChildFrame* frame = frameOf(window);
        return frame && frame->IsLocalDataNotification(record);
    }
    void RefreshFrameCodeLists(plat::Window* window) override
    {
        if (CKtChildFrame* frame = frameOf(window)) frame->RefreshCodeLists();
    }
    void RebuildPageView(plat::Window* window, plat::Window* page) override
    {
        if (CKtChildFrame* frame = frameOf(window)) frame->RebuildPageView(page, 0);
    }
    bool IsFrameViewType(plat::Window* window, std::uint16_t viewType) override
    {
        CKtChildFrame* frame = frameOf(window);
        return frame && frame->IsViewType(viewType);
    }
    void BuildPageCodes(plat::Window* window, std::vector<StockUserInfo*>* codes) override
    {
        if (CKtChildFrame* frame = frameOf(window)) frame->BuildPageCodes(codes, -1, nullptr, nullptr);
    }
    bool IsFrameSplitter(plat::Window* window) override { return dynamic_cast<CKtSplitterWnd*>(window) != nullptr; }

    plat::Window* PageFrame(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetChildFrame() : nullptr;
    }
    StockUserInfo* PageStock(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetCurrentStock() : nullptr;
    }
    bool IsCodeLinked(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page && page->IsCodeLinked();
    }
    bool IsSinglePaneShown(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page && page->IsSinglePaneShown();
    }
    int LinkedPageNameCount(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetLinkedPageNameCount() : 0;
    }
    std::uint32_t SplitViewStyle(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetSplitViewStyle() : 0;
    }
    void ResetZoomState(plat::Window* window) override
    {
        if (CViewCutPage* page = pageOf(window)) page->ResetZoomState();
    }
    std::string PageTitle(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->GetTitleText() : std::string();
    }
    bool AcceptsGridContextMenu(plat::Window* window) override
    {
        CViewCutPage* page = pageOf(window);
        return page && page->AcceptsGridContextMenu();
    }
    void PageContextMenu(plat::Window* window, int command, int x, int y) override
    {
        if (CViewCutPage* page = pageOf(window)) page->OnContextMenuCommand(command, x, y, 0);
    }
    void PageModeMenu(plat::Window* window, std::uint32_t mode, int x, int y) override
    {
        if (CViewCutPage* page = pageOf(window)) page->BuildContextMenu(mode, x, y);
    }
    void PageMyBlockKey(plat::Window* window) override
    {
        if (CViewCutPage* page = pageOf(window)) page->OnKeyMyBlock(nullptr);
    }
    bool SyncLinkedPages(plat::Window* window, const StockUserInfo* stock, int flag) override
    {
        auto* page = dynamic_cast<CViewBlockPage*>(window);
        if (!page) return false;
        page->SyncLinkedPages(stock, flag);
        return true;
    }
    void ResetPageGrid(plat::Window* window) override
    {
        if (CViewCutPage* page = pageOf(window)) page->ResetGrid();
    }
    void ApplyExchangeRate(plat::Window* window, double factor) override
    {
        if (CViewCutPage* page = pageOf(window)) page->ApplyExchangeRate(factor);
    }
    int SelectPageCode(plat::Window* window, int key, const StockUserInfo* stock, int flag) override
    {
        CViewCutPage* page = pageOf(window);
        return page ? page->OnCodeSelected(key, stock, flag, 0) : 0;
    }
    void ShowPageStock(plat::Window* window, const StockUserInfo* stock, std::uint32_t flags,
                       std::intptr_t further) override
    {
        if (CViewCutPage* page = pageOf(window)) page->ShowStock(stock, flags, 0, further);
    }

    bool ShowInCompositeCentre(plat::Window* window, StockUserInfo* stock,
                               const std::vector<StockUserInfo*>& listStocks) override
    {
        CViewCutPage* host = pageOf(window);
        CViewCutPage* center = host ? host->GetLinkedCenterPage() : nullptr;
        if (!center) return false;
        std::vector<StockUserInfo*> codes;
        if (const std::vector<StockUserInfo*>* list = host->GetCodeList(); list && !list->empty()) codes = *list;
        if (codes.empty())
            for (StockUserInfo* listed : listStocks)
                if (listed) codes.push_back(listed);
        if (CKtDrawObj* pane = center->GetSubFigure()) pane->SetStockInfo(stock);
        if (CViewCutPage* smallChart = center->GetRightChartPage()) smallChart->ShowStock(stock, 1, 0, 0);
        center->SetCodeList(center->GetCurrentCode(), &codes, -1);
        if (center->IsViewKind(kViewKindStockTrend))
            if (CCutStockTrend* trend = center->GetStockTrend()) trend->SetReloadAllDays(true);
        center->OnCodeSelected(fenshilist::kTypedCodeSource, stock, 1, 0);
        return true;
    }
    plat::Window* HideCompositeColumns(plat::Window* window) override
    {
        CViewCutPage* composite = pageOf(window);
        if (!composite) return nullptr;
        CViewCutPage* center = composite->GetLinkedCenterPage();
        if (!center || !composite->GetRightChartPage() || !composite->GetLeftListPage()) return nullptr;
        composite->ShowRightSmallChart(0);
        composite->ShowLeftQuoteList(0);
        return center;
    }

    void SetPageStockTitle(plat::Window* window, const std::string& day, const std::string& code) override
    {
        auto* page = dynamic_cast<CKtBaseView*>(window);
        if (auto* title = page ? dynamic_cast<CSuperTitle*>(page->GetPageData()) : nullptr)
            title->SetStockTitle(day, code);
    }

    void LayOutTable(plat::Window* window) override
    {
        if (auto* table = dynamic_cast<CTableBaseWnd*>(window)) table->RecalcLayout(plat::Rect{});
    }
    const RequestInfo* TableRequest(plat::Window* window) override
    {
        auto* table = dynamic_cast<CTableBaseWnd*>(window);
        return table ? table->GetGridRequestInfo() : nullptr;
    }
    void ShowTableMarket(plat::Window* window, const RequestInfo& request) override
    {
        if (auto* table = dynamic_cast<CTableBaseWnd*>(window)) table->ShowMarket(request, 0, 1);
    }

    plat::Window* OpenStockPage(StockUserInfo* instrument, CKtGridTable* grid, plat::Window* ownerPage,
                                int key) override
    {
        return OpenStockPageOf(instrument, grid, pageOf(ownerPage), key);
    }
};

} // namespace gridhost

GridHost& ProgramGridHost()
{
    static gridhost::ProgramGridHostImpl host;
    return host;
}
