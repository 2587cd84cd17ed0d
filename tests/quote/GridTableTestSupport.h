// Shared pieces of the quote grid tests: loaded settings and markets, a host window and a
// quote grid with a chosen column set that records its requests and redraws; a page frame
// stand-in for the grids and pages that ask their frame, and a page that records what the
// grid hands it.
#pragma once

#include "tests/controls/grid/PaintTestSupport.h"
#include "tests/host/FakeWorkspace.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/ModalHook.h"
#include "quote/GridHost.h"
#include "quote/KtGridTable.h"
#include "controls/grid/TableColume.h"
#include "quote/resources/QuoteResources.h"
#include "view/PageFrame.h"
#include "view/ViewCutPage.h"
#include "common/comm/CommLibraryAbi.h"
#include "view/pagefile/PageRecord.h"

namespace gridtabletest {

// The quote grid with the column set of a test.
class TestGridTable : public CKtGridTable {
public:
    std::vector<std::uint16_t> layout;
    std::vector<std::uint16_t> rawColumns;
    int sendRequests = 0;
    int sentSortColumn = -2;
    int openRequests = 0;
    bool openForced = false;
    int cellDraws = 0;
    int autoPageTicks = 0;

    void LoadColumns(const std::string& name) override
    {
        FreeColumns(-1, -1);
        for (std::uint16_t id : layout) AddColumn(id);
        // Columns of other groups than the basic one, taken as they are.
        for (std::uint16_t id : rawColumns)
            if (!FindColumnById(id, nullptr)) columns.push_back(std::make_unique<qzTableColume>(id).release());
        CKtGridTable::LoadColumns(name);
    }
    void SendRequest(int sortColumn, int unused, int fallback) override
    {
        ++sendRequests;
        sentSortColumn = sortColumn;
        if (realSend) CKtGridTable::SendRequest(sortColumn, unused, fallback);
    }
    // Requests, answers and fills: the sent batches, a price format in place of the child
    // frame's, and a live host page.
    bool realSend = false;
    std::int32_t priceUnit = 0;
    std::int16_t priceDecimals = 0;
    bool liveHostPage = false;
    std::vector<std::vector<std::vector<std::uint8_t>>> sentPackets;
    std::vector<std::uint32_t> sentFlags;
    bool GetQuotePriceFormat(const CodeInfo* code, std::int32_t* unit, std::int16_t* decimals) override
    {
        if (priceUnit <= 0) return CKtGridTable::GetQuotePriceFormat(code, unit, decimals);
        *unit = priceUnit;
        *decimals = priceDecimals;
        return true;
    }
    bool SendGridRequests(std::uint8_t, std::vector<std::vector<std::uint8_t>>& packets,
                          std::vector<std::uint16_t>& lengths, std::uint32_t flags) override
    {
        std::vector<std::vector<std::uint8_t>> sent;
        for (std::size_t i = 0; i < packets.size(); ++i)
            sent.emplace_back(packets[i].begin(), packets[i].begin() + (i < lengths.size() ? lengths[i] : 0));
        sentPackets.push_back(std::move(sent));
        sentFlags.push_back(flags);
        return true;
    }
    bool HasLiveHostPage() override { return liveHostPage; }
    int OpenRequest(const RequestInfo* record, int extra, bool forceReload) override
    {
        ++openRequests;
        openForced = forceReload;
        return CKtGridTable::OpenRequest(record, extra, forceReload);
    }
    bool DrawCell(plat::Dc* dc, int row, int col, plat::Rect rect, float scaleMax, float scaleMin, bool erase,
                  int mode, qzTableColume* column, std::int32_t* format, const plat::Font* font,
                  const plat::Font* linkFont, const GridFrameColours* frame) override
    {
        ++cellDraws;
        return CKtGridTable::DrawCell(dc, row, col, rect, scaleMax, scaleMin, erase, mode, column, format, font,
                                      linkFont, frame);
    }
    void OnTimer(std::uint32_t id) override
    {
        if (id == kAutoPageTimer) ++autoPageTicks;
        CKtGridTable::OnTimer(id);
    }
    // Builds the header and the quote rows from the row list.
    void Setup(std::uint32_t flags = kTableColumns | kTableQuoteRows, int rows = 1)
    {
        GridTableInfo info;
        info.flags = flags;
        info.rows = rows;
        SetupTable(&info);
    }
};

// Markets: Shanghai A shares 600000.. (0x1101) and the index 000001 (0x1100); Shenzhen share
// 000001 (0x1201); settings loaded, the basic column group chosen.
class GridTableFixture : public gridtest::GridFixture {
protected:
    void SetUp() override
    {
        gridtest::GridFixture::SetUp();
        gridtest::Settings();
        RegisterQuoteResources();
        g_BaseColumnGroup = "股票行情字段";
        BuildColumnDictionary();
        std::filesystem::create_directories(box.dir() + "Setting");
        std::filesystem::create_directories(box.dir() + "Block");
        std::vector<instrtest::WireStock> shares;
        for (int i = 0; i < 40; ++i)
            shares.push_back({"股票" + std::to_string(i), 0x1101, std::to_string(600000 + i), 1000 + i, 0});
        instrtest::WireType index{"指数", 0x1100, 1, 0};
        instrtest::WireType ashare{"A股", 0x1101, 40, 1};
        std::vector<instrtest::WireStock> sh{{"上证指数", 0x1100, "000001", 3000, 0}};
        sh.insert(sh.end(), shares.begin(), shares.end());
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("上海", 0x1100, 20051215, 1, {index, ashare}, sh)), nullptr);
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("深圳", 0x1200, 20051215, 1, {{"A股", 0x1201, 1, 0}},
                                                        {{"平安银行", 0x1201, "000001", 1200, 0}})),
                  nullptr);
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return plat::IDOK;
        });
        grid.Create(plat::Rect{0, 0, 600, 500}, &host, 1001);
    }
    void TearDown() override
    {
        plat::setModalHook({});
        grid.destroy();
        g_BaseColumnGroup.clear();
        gridtest::GridFixture::TearDown();
    }

    StockUserInfo* Share(int i) { return GetStockByCode(std::to_string(600000 + i), 0x1101); }
    StockUserInfo* Stock(const std::string& code, std::uint16_t market) { return GetStockByCode(code, market); }
    // Row list: the placeholder, then the shares 0..n-1.
    void ShowShares(int n)
    {
        // The placeholders follow the fixed rows, which the header set-up makes.
        if (grid.GetFixedRowCount() == 0) grid.Setup(kTableColumns);
        std::vector<StockUserInfo*> list;
        for (int i = 0; i < n; ++i) list.push_back(Share(i));
        grid.SetStocksFromArray(list, n);
    }
    static StockUserInfo* GetStockByCode(const std::string& code, std::uint16_t market)
    {
        const CodeInfo key(market, code);
        return FindStockByCodeInfo(&key, false);
    }

    gridtest::HostWindow host{plat::WS_OVERLAPPED | plat::WS_VISIBLE, 0, plat::Rect{0, 0, 640, 520}};
    TestGridTable grid;
    std::vector<std::string> boxes;
};

// The quote grid fixture with a workspace whose current frame is the host window (the frame
// the grids under test ask for and send their commands to).
class WorkspaceFixture : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        saved = GetWorkspace();
        workspace.frame = &host;
        SetWorkspace(&workspace);
    }
    void TearDown() override
    {
        SetWorkspace(saved);
        GridTableFixture::TearDown();
    }
    FakeWorkspace workspace;
    Workspace* saved = nullptr;
};

// A page frame a test fills in: a window that records the commands it receives, the active
// page the test sets, its code list refreshes and the rule that tells its local store's
// answers. Everything else answers "none".
class FakePageFrame : public plat::Window, public PageFrame {
public:
    std::vector<std::uint32_t> commands;  // received, in order
    CViewCutPage* activePage = nullptr;
    int codeListRefreshes = 0;
    std::function<bool(const CommEventRecord*)> isLocal;

    bool Create(plat::Window& parent, const plat::Rect& rect)
    {
        return createChild(parent, rect, 0xF00, plat::WS_CHILD | plat::WS_VISIBLE);
    }

    plat::Window* AsWindow() override { return this; }
    CViewCutPage* GetActivePage() const override { return activePage; }
    int ActivatePage(plat::Window*, int) override { return 0; }
    bool ActivateView(plat::Window*, bool) override { return false; }
    plat::Window* GetFocusView() const override { return nullptr; }
    int SetFocusView(plat::Window*) override { return 0; }
    int UpdatePaneView(plat::Window*, int) override { return 0; }
    int ShowRightPanel(int, int) override { return 0; }
    void AddSplitView(plat::View*) override {}
    void AddPage(CViewCutPage* page, bool) override { pages.push_back(page); }
    void RemovePage(const CViewCutPage* page) override { std::erase(pages, page); }
    bool IsActivePage(const CViewCutPage* page) const override { return page && page == activePage; }
    void ClearActivePage(int) override { activePage = nullptr; }
    void AddPageCounter(int) override {}
    int GetViewTypeId() const override { return -1; }
    bool IsSplitViewFrame() const override { return false; }
    bool CanResizeWindow() const override { return true; }
    plat::Window* GetActiveViewEx() const override { return activePage; }
    const StockUserInfo* GetCurrentCode() override { return nullptr; }
    StockUserInfo* EnumerateCodes(const formula::FormulaParamInfo*, int*, std::vector<StockUserInfo*>*, int*) override
    {
        return nullptr;
    }
    int BuildPageCodes(std::vector<StockUserInfo*>*, int, std::vector<std::vector<std::uint8_t>>*,
                       std::vector<std::uint16_t>*) override
    {
        return 0;
    }
    StockUserInfo* GetNextStock(const char*, int, int) override { return nullptr; }
    StockUserInfo* GetPrevStock(const char*, int, int) override { return nullptr; }
    void RefreshCodeLists() override { ++codeListRefreshes; }
    int IsLocalData(void* record) override
    {
        return isLocal && isLocal(static_cast<const CommEventRecord*>(record)) ? 1 : 0;
    }
    const PageRecord& GetPageRecord() const override { return record; }
    void SetPageRecord(const PageRecord& r, bool) override { record = r; }
    void SetFrameTitle(const std::string&) override {}
    plat::Window* GetMainFrame() const override { return nullptr; }
    bool GetPagePlacement(FramePlacement*) const override { return false; }
    bool ApplyPagePlacement(const FramePlacement&, int) override { return false; }
    bool IsInfoBarShown() const override { return false; }
    void SetInfoBarStock(const StockUserInfo*, const CodeInfo*) override {}
    std::vector<CViewCutPage*>* GetSplitViews() override { return &pages; }
    std::vector<CKtView*> GetSplitPageViews() const override { return {}; }
    CViewCutPage* GetCurrentPage() const override { return activePage; }
    plat::Window* GetRecentView(int) const override { return nullptr; }
    plat::Document* GetFrameDocument() override { return nullptr; }
    void SetFrameActiveView(plat::View*) override {}
    void RecalcFrameLayout() override {}
    void ActivateFrameWindow() override {}
    PageFrame* LoadLayout(const std::string&, const CodeInfo*) override { return nullptr; }
    PageFrame* SaveLayout(std::string*, const std::string&) override { return nullptr; }
    int BuildPageCodeParams(int, std::vector<std::vector<std::uint8_t>>*, std::vector<std::uint16_t>*) override
    {
        return 0;
    }
    std::string GetPageName() const override { return {}; }
    std::string GetTabName() const override { return {}; }
    void SaveTabName(const std::string&) override {}
    bool IsRightToolBarShown() const override { return false; }
    bool RightToolBarFollows(int, int, const StockUserInfo*, bool) override { return false; }
    CKtBaseMainFrame* GetStockProvider() override { return nullptr; }
    CKtChildFrame* AsChildFrame() override { return nullptr; }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        commands.push_back(id);
        return true;
    }

private:
    std::vector<CViewCutPage*> pages;
    PageRecord record;
};

// The program's grid host, except that a fake page frame is the frame of the pages in it (the
// program's host knows only its own child frames). Registered while it lives.
class FakeFrameGridHost final : public GridHost {
public:
    FakeFrameGridHost() : m_next(GetGridHost()) { SetGridHost(this); }
    ~FakeFrameGridHost() override { SetGridHost(m_next); }
    FakeFrameGridHost(const FakeFrameGridHost&) = delete;
    FakeFrameGridHost& operator=(const FakeFrameGridHost&) = delete;

    ::PageFrame* FrameOf(plat::Window* w) override
    {
        if (auto* fake = dynamic_cast<FakePageFrame*>(w)) return fake;
        return m_next ? m_next->FrameOf(w) : nullptr;
    }
    ::PageFrame* FrameOfPage(PageAccess* page) override
    {
        if (auto* fake = dynamic_cast<FakePageFrame*>(::PageFrameOf(page ? page->PageWindow() : nullptr)))
            return fake;
        return m_next ? m_next->FrameOfPage(page) : nullptr;
    }

    // Everything else as the program's host answers it.
    GridFrameTraits FrameTraits(::PageFrame* f) override { return m_next ? m_next->FrameTraits(f) : GridFrameTraits{}; }
    StockUserInfo* FrameStock(::PageFrame* f) override { return m_next ? m_next->FrameStock(f) : nullptr; }
    void ApplyFrameExchangeRate(::PageFrame* f, double factor) override
    {
        if (m_next) m_next->ApplyFrameExchangeRate(f, factor);
    }
    void RebuildPageView(::PageFrame* f, PageAccess* page) override
    {
        if (m_next) m_next->RebuildPageView(f, page);
    }
    bool IsFrameViewType(::PageFrame* f, std::uint16_t type) override
    {
        return m_next && m_next->IsFrameViewType(f, type);
    }
    bool IsFrameSplitter(plat::Window* w) override { return m_next && m_next->IsFrameSplitter(w); }
    StockUserInfo* PageStock(PageAccess* p) override { return m_next ? m_next->PageStock(p) : nullptr; }
    bool IsCodeLinked(PageAccess* p) override { return m_next && m_next->IsCodeLinked(p); }
    bool IsSinglePaneShown(PageAccess* p) override { return m_next && m_next->IsSinglePaneShown(p); }
    int LinkedPageNameCount(PageAccess* p) override { return m_next ? m_next->LinkedPageNameCount(p) : 0; }
    std::uint32_t SplitViewStyle(PageAccess* p) override { return m_next ? m_next->SplitViewStyle(p) : 0; }
    void ResetZoomState(PageAccess* p) override
    {
        if (m_next) m_next->ResetZoomState(p);
    }
    std::string PageTitle(PageAccess* p) override { return m_next ? m_next->PageTitle(p) : std::string(); }
    bool AcceptsGridContextMenu(PageAccess* p) override { return m_next && m_next->AcceptsGridContextMenu(p); }
    void PageContextMenu(PageAccess* p, int command, int x, int y) override
    {
        if (m_next) m_next->PageContextMenu(p, command, x, y);
    }
    void PageModeMenu(PageAccess* p, std::uint32_t mode, int x, int y) override
    {
        if (m_next) m_next->PageModeMenu(p, mode, x, y);
    }
    void PageMyBlockKey(PageAccess* p) override
    {
        if (m_next) m_next->PageMyBlockKey(p);
    }
    bool SyncLinkedPages(PageAccess* p, const StockUserInfo* stock, int flag) override
    {
        return m_next && m_next->SyncLinkedPages(p, stock, flag);
    }
    void ResetPageGrid(PageAccess* p) override
    {
        if (m_next) m_next->ResetPageGrid(p);
    }
    int SelectPageCode(PageAccess* p, int key, const StockUserInfo* stock, int flag) override
    {
        return m_next ? m_next->SelectPageCode(p, key, stock, flag) : 0;
    }
    void SetPageStockTitle(plat::Window* w, const std::string& day, const std::string& code) override
    {
        if (m_next) m_next->SetPageStockTitle(w, day, code);
    }
    void SetPageTitleItem(plat::Window* w, int item, const std::string& text) override
    {
        if (m_next) m_next->SetPageTitleItem(w, item, text);
    }
    bool ShowInCompositeCentre(PageAccess* p, StockUserInfo* stock, const std::vector<StockUserInfo*>& list) override
    {
        return m_next && m_next->ShowInCompositeCentre(p, stock, list);
    }
    bool HideCompositeColumns(PageAccess* p, ::PageFrame* f) override
    {
        return m_next && m_next->HideCompositeColumns(p, f);
    }
    void LayOutTable(plat::Window* w) override
    {
        if (m_next) m_next->LayOutTable(w);
    }
    const RequestInfo* TableRequest(CTableBaseWnd* t) override { return m_next ? m_next->TableRequest(t) : nullptr; }
    void ShowTableMarket(CTableBaseWnd* t, const RequestInfo& request) override
    {
        if (m_next) m_next->ShowTableMarket(t, request);
    }
    void RowChosen(StockUserInfo* instrument, PageKind kind, const InstrumentList& list) override
    {
        if (m_next) m_next->RowChosen(instrument, kind, list);
    }

private:
    GridHost* m_next;
};

// The quote grid fixture with a page frame stand-in as the workspace's current frame: the
// frame the grids under test send their commands to and the pages under test live in.
class PageFrameFixture : public GridTableFixture {
protected:
    void SetUp() override
    {
        GridTableFixture::SetUp();
        ASSERT_TRUE(frame.Create(host, plat::Rect{0, 0, 620, 500}));
        workspace.fake.frame = &frame;
    }
    void TearDown() override
    {
        frame.destroy();
        GridTableFixture::TearDown();
    }
    FakeWorkspaceScope workspace;
    FakeFrameGridHost gridHost;
    FakePageFrame frame;
};

// A page that records what the grid hands it.
class RecordingPage : public CViewCutPage {
public:
    ~RecordingPage() override { destroy(); }
    struct Selection {
        int key;
        const StockUserInfo* stock;
        int flag;
        bool operator==(const Selection&) const = default;
    };
    std::vector<Selection> selections;
    std::vector<const StockUserInfo*> offered;
    StockUserInfo* current = nullptr;
    int myBlockKeys = 0;
    bool acceptsMenu = false;
    bool takesPanes = true;

    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int) override
    {
        selections.push_back({key, record, flag});
        return 1;
    }
    bool OfferCodeToPanes(int, const StockUserInfo* stock, int, int) override
    {
        offered.push_back(stock);
        return takesPanes;
    }
    StockUserInfo* GetCurrentStock(int flag, int ignored) override
    {
        return current ? current : CViewCutPage::GetCurrentStock(flag, ignored);
    }
    // The my-block key is counted.
    struct Keys : PageKeyActions {
        explicit Keys(RecordingPage& p) : PageKeyActions(p), page(p) {}
        int OnKeyMyBlock(plat::Window*) override { return ++page.myBlockKeys; }
        RecordingPage& page;
    };
    PageKeyActions& KeyActions() override { return keys; }
    Keys keys{*this};
    bool AcceptsGridContextMenu() const override { return acceptsMenu; }
};

// The focus row's instrument straight from the row list (the cells are not filled here).
template <typename Grid>
class RowListGrid : public Grid {
public:
    StockUserInfo* GetFocusRowData() override
    {
        const int row = this->GetFocusCell().row;
        return row > 0 && row < static_cast<int>(this->rowStocks.size()) ? this->rowStocks[row] : nullptr;
    }
};

} // namespace gridtabletest
