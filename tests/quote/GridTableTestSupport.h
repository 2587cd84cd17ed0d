// Shared pieces of the quote grid tests: loaded settings and markets, a host window and a
// quote grid with a chosen column set that records its requests and redraws.
#pragma once

#include "tests/controls/grid/PaintTestSupport.h"
#include "tests/host/FakeWorkspace.h"

#include <filesystem>
#include <string>
#include <vector>

#include "frame/ChildFrames.h"
#include "common/blocks/BlockFiles.h"
#include "frame/KtChildFrame.h"
#include "platform/frame/MdiFrame.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockLookup.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Path.h"
#include "platform/ui/ModalHook.h"
#include "quote/KtGridTable.h"
#include "controls/grid/TableColume.h"
#include "quote/resources/QuoteResources.h"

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

// The quote grid fixture with a main frame and one active child frame of the class the
// fixture names (the current child frame of the grids and pages under test).
class ChildFrameFixture : public GridTableFixture {
protected:
    explicit ChildFrameFixture(const char* frameClass = "CKtChildFrame") : m_frameClass(frameClass) {}
    void SetUp() override
    {
        GridTableFixture::SetUp();
        ASSERT_TRUE(main.createMain("main", {0, 0, 900, 700}));
        SetMainFrameWindow(&main);
        child = dynamic_cast<CKtChildFrame*>(main.createChildFrame(m_frameClass, "page", {0, 0, 800, 650}));
        ASSERT_NE(child, nullptr);
        main.mdiActivate(child);
    }
    void TearDown() override
    {
        SetMainFrameWindow(nullptr);
        main.destroy();
        GridTableFixture::TearDown();
    }
    plat::MdiFrame main;
    CKtChildFrame* child = nullptr;

private:
    const char* m_frameClass;
};

} // namespace gridtabletest
