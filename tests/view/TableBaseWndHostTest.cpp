// The quote-table host on a page: tab row, bars, the empty prompt, the zoom click and its
// page-file records.
#include "view/TableBaseWnd.h"

#include "common/comm/CommLibraryAbi.h"
#include "host/CommandIds.h"
#include "host/pagefile/PageFile.h"
#include "platform/base/Archive.h"
#include "platform/base/ClassRegistry.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/ui/DeferredDelete.h"
#include "quote/KtGridTable.h"
#include "quote/reports/GridReportAnalysisBase.h"
#include "view/ViewCutPage.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace table_host_test {

using pagework::PageWorkTest;

class HostPage : public CViewCutPage {
public:
    ~HostPage() override { destroy(); }
    int TestStateEx(int mask) override { return (stateEx & mask) == mask ? 1 : 0; }
    bool IsZoomable() override { return zoomable; }
    PageFrame* GetPageFrame() override { return frame; }
    int stateEx = 0;
    bool zoomable = false;
    CKtChildFrame* frame = nullptr;
};

class CommandFrame : public CKtChildFrame {
public:
    std::vector<std::uint32_t> commands;

protected:
    bool onCommand(std::uint32_t id, std::uint32_t, plat::WindowId) override
    {
        commands.push_back(id);
        return true;
    }
};

class Host : public CTableBaseWnd {
public:
    using CTableBaseWnd::onPaint;
};

class TableHost : public PageWorkTest {
protected:
    void WriteAdvance(const std::string& lines)
    {
        std::ofstream(dir / "Setting/AdvanceFile.cfg") << "[Tab设置]\n" << lines;
    }
    HostPage* MakePage(int width, int height)
    {
        parent = std::make_unique<plat::Window>();
        plat::CreateParams p;
        p.style = plat::WS_POPUP;
        p.rect = plat::Rect{0, 0, width, height};
        parent->create(p);
        page = std::make_unique<HostPage>();
        page->createChild(*parent, plat::Rect{0, 0, width, height}, 1, plat::WS_CHILD | plat::WS_VISIBLE);
        return page.get();
    }
    // A grid of rows × columns of 20 × 60 pixels, owned by the host.
    CKtGridTable* AddGrid(CTableBaseWnd& host, int rows, int columns)
    {
        auto grid = std::make_unique<CKtGridTable>();
        grid->Create(plat::Rect{0, 0, 10, 10}, &host, 1011);
        grid->SetColumnCount(columns);
        grid->SetRowCount(rows);
        for (int c = 0; c < columns; ++c) grid->sizes.SetColWidth(c, 60);
        grid->sizes.SetRowHeights(20);
        CKtGridTable* raw = grid.get();
        host.AdoptGrid(std::move(grid));
        return raw;
    }
    void TearDown() override
    {
        page.reset();
        parent.reset();
        PageWorkTest::TearDown();
    }
    std::unique_ptr<plat::Window> parent;
    std::unique_ptr<HostPage> page;
};

TEST_F(TableHost, TabRowHeightFollowsTabsAndTheUserTabStyle)
{
    HostPage* p = MakePage(400, 300);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 400, 300}, p, 101));
    host.RecalcLayout(plat::Rect{});
    EXPECT_EQ(host.GetTabRect().height(), 0);
    p->stateEx = 0x1000000;
    host.RecalcLayout(plat::Rect{});
    plat::Rect ideal;
    host.GetTabStrip()->GetIdealRect(&ideal);
    const plat::Size size = host.GetTabStrip()->GetIdealSize();
    EXPECT_EQ(host.GetTabRect().height(), size.cy + size.cy / 5);
    host.destroy();
}

TEST_F(TableHost, TabsOnTopGiveTheHorizontalBarNoWidth)
{
    WriteAdvance("报价TAB顶部显示=1\n报价表横向滚动条宽度=200\n");
    HostPage* p = MakePage(400, 300);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 400, 300}, p, 101));
    host.GetTabStrip()->InsertItem(0, 0, "沪深A股");
    AddGrid(host, 30, 20);
    host.RecalcLayout(plat::Rect{});
    CMyScrollBar* bar = host.GetScrollBar(0, host.GetGrid());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rectInParent().width(), 0);
    EXPECT_EQ(host.GetTabRect().top, 0);
    host.destroy();
}

TEST_F(TableHost, TabsBelowShowTheConfiguredBarWhileColumnsAreWider)
{
    WriteAdvance("报价表横向滚动条宽度=200\n");
    HostPage* p = MakePage(400, 300);
    Host host;
    EXPECT_EQ(host.GetConfiguredBarWidth(), 200);
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 400, 300}, p, 101));
    host.GetTabStrip()->InsertItem(0, 0, "沪深A股");
    AddGrid(host, 30, 20);  // 1200 pixels of columns
    host.RecalcLayout(plat::Rect{});
    CMyScrollBar* bar = host.GetScrollBar(0, host.GetGrid());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rectInParent().width(), 200);
    EXPECT_EQ(bar->rectInParent().right, 400);
    EXPECT_EQ(host.GetTabRect().right, 200);
    host.destroy();
}

// Without an entry in the file the bar still shows while the columns are wider (the right
// columns were out of reach), at most a third of the row; an entry of 0 hides it.
TEST_F(TableHost, TheHorizontalBarWidthWithoutAndWithAZeroEntry)
{
    struct Case {
        const char* lines;
        int width;
        int expected;
    } cases[] = {
        {"", 900, 200},
        {"", 450, 150},
        {"报价表横向滚动条宽度=0\n", 900, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + std::to_string(c.width));
        WriteAdvance(c.lines);
        HostPage* p = MakePage(c.width, 300);
        Host host;
        ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, c.width, 300}, p, 101));
        host.GetTabStrip()->InsertItem(0, 0, "沪深A股");
        AddGrid(host, 30, 40);  // 2400 pixels of columns
        host.RecalcLayout(plat::Rect{});
        CMyScrollBar* bar = host.GetScrollBar(0, host.GetGrid());
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->rectInParent().width(), c.expected);
        EXPECT_EQ(host.GetTabRect().right, c.width - c.expected);
        host.destroy();
    }
}

TEST_F(TableHost, WithoutGridThePromptShowsRedBelowTheMiddle)
{
    HostPage* p = MakePage(300, 200);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    plat::Bitmap bitmap = plat::Bitmap::create(300, 200);
    plat::Dc dc;
    dc.selectBitmap(bitmap);
    host.onPaint(dc);
    int top = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (dc.getPixel(x, y) == plat::rgb(255, 0, 0)) {
                if (top < 0) top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    const int middle = (top + bottom) / 2;
    EXPECT_NEAR(middle, 18 + (200 - 18) / 2, 3);
    host.destroy();
}

TEST_F(TableHost, ZoomClickSendsTheCommandToTheChildFrame)
{
    CommandFrame* frame = Open<CommandFrame>("zoom", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(frame, nullptr);
    HostPage* p = MakePage(400, 200);
    p->frame = frame;
    p->zoomable = true;
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 400, 200}, p, 101));
    AddGrid(host, 3, 2);  // fits: an ordinary click
    host.RecalcLayout(plat::Rect{});
    host.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(395, 5));
    EXPECT_TRUE(frame->commands.empty());
    host.GetGrid()->SetRowCount(40);  // taller than the window
    EXPECT_TRUE(host.CanShowZoom());
    host.RecalcLayout(plat::Rect{});
    CMyScrollBar* vbar = host.GetScrollBar(1, host.GetGrid());
    ASSERT_NE(vbar, nullptr);
    EXPECT_EQ(vbar->rectInParent().top, 16);
    host.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(395, 5));
    EXPECT_EQ(frame->commands, (std::vector<std::uint32_t>{kCmdZoomUnit}));
    host.send(plat::WM_LBUTTONDOWN, 0, plat::makeLParam(300, 5));
    EXPECT_EQ(frame->commands.size(), 1u);
    host.destroy();
}

TEST_F(TableHost, TheZoomTipShowsOnlyOverTheZoomButtonOfATallGrid)
{
    HostPage* p = MakePage(400, 200);
    p->zoomable = true;
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 400, 200}, p, 101));
    AddGrid(host, 3, 2);
    host.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(395, 5));
    EXPECT_FALSE(host.IsZoomTipActive());  // the grid fits: no button
    host.GetGrid()->SetRowCount(40);
    host.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(395, 5));
    EXPECT_TRUE(host.IsZoomTipActive());
    host.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(300, 50));
    EXPECT_FALSE(host.IsZoomTipActive());
    host.send(plat::WM_MOUSEMOVE, 0, plat::makeLParam(395, 5));
    host.send(plat::WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(host.IsZoomTipActive());
    host.destroy();
}

TEST_F(TableHost, HostRecordGatedByVersionAndConsumedWithoutGrid)
{
    HostPage* p = MakePage(300, 200);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    {
        plat::Archive out;
        EXPECT_TRUE(host.Serialize(out, 4));
        EXPECT_EQ(out.data(), (std::vector<std::uint8_t>{0}));
        plat::Archive old;
        EXPECT_TRUE(host.Serialize(old, 3));
        EXPECT_TRUE(old.data().empty());
    }
    // A grid state read by a host without grid is consumed; the next field reads right.
    Host withGrid;
    ASSERT_TRUE(withGrid.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 102));
    CKtGridTable* grid = AddGrid(withGrid, 3, 2);
    grid->layoutName = "列甲";
    grid->tabKey = "键";
    plat::Archive out;
    ASSERT_TRUE(withGrid.Serialize(out, 4));
    out.writeU32(0x12345678);
    plat::Archive in{std::span<const std::uint8_t>(out.data())};
    ASSERT_TRUE(host.Serialize(in, 4));
    EXPECT_EQ(host.GetGrid(), nullptr);
    std::uint32_t next = 0;
    ASSERT_TRUE(in.readU32(next));
    EXPECT_EQ(next, 0x12345678u);
    withGrid.destroy();
    host.destroy();
}

TEST_F(TableHost, TabRecordConsumesEveryEntryAndChangesOnlyExistingTabs)
{
    HostPage* p = MakePage(300, 200);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    auto node = std::make_unique<COstCoolTab::TabItemData>();
    COstCoolTab::TabItemData* raw = node.get();
    host.GetTabData().push_back(std::move(node));
    host.GetTabStrip()->InsertItem(0, 0, "旧", -1, reinterpret_cast<std::uintptr_t>(raw));

    plat::Archive out;
    out.writeI32(2);
    formula::FormulaParamInfo first;
    first.first = 130;
    first.market = 0x1101;
    out.writeString("甲");
    first.Serialize(out, kPageFileVersion);
    formula::FormulaParamInfo second;
    second.first = 131;
    out.writeString("乙");
    second.Serialize(out, kPageFileVersion);
    out.writeU8(0x5A);
    plat::Archive in{std::span<const std::uint8_t>(out.data())};
    EXPECT_TRUE(host.SerializeTabs(in));
    EXPECT_EQ(host.GetTabStrip()->GetItemPtr(0)->text, "甲");
    EXPECT_EQ(raw->request.first, 130);
    EXPECT_EQ(raw->request.market, 0x1101);
    EXPECT_EQ(host.GetTabStrip()->GetItemCount(), 1);
    std::uint8_t tail = 0;
    ASSERT_TRUE(in.readU8(tail));
    EXPECT_EQ(tail, 0x5A);

    plat::Archive again;
    ASSERT_TRUE(host.SerializeTabs(again));
    plat::Archive back{std::span<const std::uint8_t>(again.data())};
    std::int32_t count = 0;
    ASSERT_TRUE(back.readI32(count));
    EXPECT_EQ(count, 1);
    host.destroy();
}

class CountedReport : public CGridReportAnalysisBase {
public:
    explicit CountedReport(int* gone) : m_gone(gone) {}
    ~CountedReport() override { ++*m_gone; }
    int rows = 0;

private:
    int* m_gone;
};

TEST_F(TableHost, AComputingReportOutlivesItsHostUntilTheRunEnds)
{
    HostPage* p = MakePage(300, 200);
    int gone = 0;
    CountedReport* report = nullptr;
    {
        Host host;
        ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
        auto owned = std::make_unique<CountedReport>(&gone);
        owned->Create(plat::Rect{0, 0, 100, 100}, &host, 1011);
        report = owned.get();
        host.AdoptGrid(std::move(owned));
        report->BeginRun();
        EXPECT_FALSE(report->CloseReport());
        host.destroy();
    }
    EXPECT_EQ(gone, 0);
    ASSERT_TRUE(report->IsHandedOver());
    report->rows = 5;  // a result row still arrives
    report->EndRun();
    plat::flushDeferredDeletes();
    EXPECT_EQ(gone, 1);

    // An idle report goes with its host.
    {
        Host host;
        ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
        auto owned = std::make_unique<CountedReport>(&gone);
        owned->Create(plat::Rect{0, 0, 100, 100}, &host, 1011);
        host.AdoptGrid(std::move(owned));
        host.ClearTabs(true);
        EXPECT_EQ(host.GetGrid(), nullptr);
    }
    EXPECT_EQ(gone, 2);
}

TEST_F(TableHost, HostClassesAreMadeByName)
{
    HostPage* p = MakePage(300, 200);
    p->AddViewStyle(0x1000000, false);  // the page hosts its own table
    EXPECT_EQ(p->Openers().TablePanes().Show(CViewCutPage::TablePaneSlot::Detail, 26023), 1);
    CTableBaseWnd* pane = p->Openers().TablePanes().Get(CViewCutPage::TablePaneSlot::Detail);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->GetTabStrip()->exists());  // made with Create
    p->Openers().TablePanes().Release();
    for (const char* name : {"CTableBaseWnd", "CTableBaseWndDetail", "CTableBaseWndReportAnalysis"})
        EXPECT_TRUE(plat::ClassRegistry::contains<CTableBaseWnd>(name)) << name;
}

// A grid that records what its host passes on.
class RecordingGrid : public CKtGridTable {
public:
    int MarkSelectedRows(const std::string& text) override
    {
        marked.push_back(text);
        return 1;
    }
    int FillPriceRow(double value) override
    {
        prices.push_back(value);
        return 5;
    }
    std::intptr_t OnCommData2(plat::WParam w, const CommEventRecord* event) override
    {
        events.push_back(event);
        return 9;
    }
    std::vector<std::string> marked;
    std::vector<double> prices;
    std::vector<const CommEventRecord*> events;
};

class MarketTabsHost : public CTableBaseWnd {
public:
    void RebuildMarketTabs(const formula::FormulaParamInfo* record, int flag) override
    {
        rebuilt.push_back(record ? record->market : 0);
    }
    std::vector<std::uint16_t> rebuilt;
};

TEST_F(TableHost, ForwardingNeedsALiveGrid)
{
    HostPage* p = MakePage(300, 200);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    CommEventRecord event{};
    EXPECT_EQ(host.FillPriceRow(1.5), 0);
    EXPECT_EQ(host.OnCommData(3, &event), 0);
    EXPECT_EQ(host.MarkCurrentTab(), 0);

    auto grid = std::make_unique<RecordingGrid>();
    grid->Create(plat::Rect{0, 0, 10, 10}, &host, 1011);
    RecordingGrid* raw = grid.get();
    host.AdoptGrid(std::move(grid));
    EXPECT_EQ(host.FillPriceRow(1.5), 5);
    EXPECT_EQ(host.OnCommData(3, &event), 9);
    EXPECT_EQ(raw->prices, (std::vector<double>{1.5}));
    ASSERT_EQ(raw->events.size(), 1u);
    EXPECT_EQ(raw->events[0], &event);
    host.destroy();
}

TEST_F(TableHost, TheCurrentTabMarksRowsOnlyInTheGridItMade)
{
    HostPage* p = MakePage(300, 200);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    auto grid = std::make_unique<RecordingGrid>();
    grid->Create(plat::Rect{0, 0, 10, 10}, &host, 1011);
    RecordingGrid* raw = grid.get();
    host.AdoptGrid(std::move(grid));
    COstCoolTab::TabItemData node;
    COstCoolTab::TabItemData other;
    COstCoolTab& strip = *host.GetTabStrip();
    strip.InsertItem(0, 0, "银行", 0, reinterpret_cast<std::uintptr_t>(&node));
    strip.InsertItem(0, 1, "券商", 0, reinterpret_cast<std::uintptr_t>(&other));
    strip.SetCurSel(0);
    host.MarkCurrentTab();
    EXPECT_TRUE(raw->marked.empty());  // the node has no grid yet
    node.grid = raw;
    other.grid = nullptr;
    EXPECT_EQ(host.MarkCurrentTab(), 0);
    EXPECT_EQ(raw->marked, (std::vector<std::string>{"银行"}));
    strip.SetCurSel(1);
    host.MarkCurrentTab();
    EXPECT_EQ(raw->marked.size(), 1u);
    host.ClearTabs(false);
    host.destroy();
}

TEST_F(TableHost, TheOwnerViewBecomesTheGridsOwnerAndTheParent)
{
    HostPage* p = MakePage(300, 200);
    Host host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    CKtGridTable* grid = AddGrid(host, 3, 3);
    EXPECT_EQ(host.SetOwnerView(p), p);
    EXPECT_EQ(grid->ancestors.Owner(), p);
    // A window that is no page is the parent, but not the grid's owner.
    EXPECT_EQ(host.SetOwnerView(parent.get()), p);
    EXPECT_EQ(host.parent(), parent.get());
    EXPECT_EQ(grid->ancestors.Owner(), nullptr);
    host.destroy();
}

TEST_F(TableHost, ShowingContentRebuildsTheMarketItemsForTheRecord)
{
    HostPage* p = MakePage(300, 200);
    MarketTabsHost host;
    ASSERT_TRUE(host.Create(formula::FormulaParamInfo{}, plat::Rect{0, 0, 300, 200}, p, 101));
    formula::FormulaParamInfo record;
    record.first = 130;
    record.second = 0x100;
    record.market = 0x1101;
    EXPECT_EQ(host.ShowDetail(&record, 0, 0, 0, 1), 0);  // the base host has no detail tables
    host.ShowMarket(record, 0, 1);
    EXPECT_EQ(host.rebuilt, (std::vector<std::uint16_t>{0x1101}));
    host.destroy();
}

} // namespace table_host_test
