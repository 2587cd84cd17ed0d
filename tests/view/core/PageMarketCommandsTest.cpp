// The market, board, block and ranking commands of a page: the request each id opens.
#include "view/ViewCutPage.h"

#include "common/blocks/BlockFiles.h"
#include "view/TableBaseWnd.h"
#include "view/core/PageWorkTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace pagemarketcommandstest_local {

using pagework::PageWorkTest;
using frametest::WriteFile;

struct Opened {
    formula::FormulaParamInfo record;
    int viewType = 0;
};

class MarketPage : public CViewCutPage {
public:
    ~MarketPage() override { destroy(); }
    // The trend reports and linked multi-charts asked for are recorded, not opened.
    struct Reports : PageReportOpeners {
        explicit Reports(MarketPage& p) : PageReportOpeners(p), page(p) {}
        int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw) override
        {
            page.opened.push_back({*record, viewType});
            return 1;
        }
        int OpenLinkedMultiChart(void* target) override
        {
            page.linked.push_back(*static_cast<formula::FormulaParamInfo*>(target));
            return 1;
        }
        MarketPage& page;
    };
    PageReportOpeners& Openers() override { return openers; }
    // The block manager answers as told and the grid takes every command; both recorded.
    struct Commands : PageMarketCommands {
        explicit Commands(MarketPage& p) : PageMarketCommands(p), page(p) {}
        int RunBlockManager(int mode) override
        {
            page.managerModes.push_back(mode);
            return page.managerResult;
        }
        int OnGridMarketCommand(std::uint32_t id) override
        {
            page.gridCommands.push_back(id);
            return 1;
        }
        MarketPage& page;
    };
    PageMarketCommands& MarketCommands() override { return commands; }
    unsigned PageTraits() const override { return analysis ? kTraitReportAnalysis : 0u; }
    std::vector<Opened> opened;
    std::vector<formula::FormulaParamInfo> linked;
    std::vector<int> managerModes;
    std::vector<std::uint32_t> gridCommands;
    int managerResult = 2;
    bool analysis = false;
    Reports openers{*this};
    Commands commands{*this};
};

// A table whose current tab has a text.
class TabTable : public CTableBaseWnd {
public:
    bool GetCurrentTabText(std::string* text) const override
    {
        *text = tab;
        return true;
    }
    std::string tab;
};

class MarketCommands : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("markets", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
        WriteFile(UserBlockDefPath(), "[自定义板块]\n甲=1\n乙=1\n");
        WriteFile(BlockDefPath(), "[行业]\n银行=1\n钢铁=1\n");
    }
    void TearDown() override
    {
        pages.clear();
        PageWorkTest::TearDown();
    }
    MarketPage* Page()
    {
        auto page = std::make_unique<MarketPage>();
        EXPECT_TRUE(page->createView(*frame, plat::Rect{0, 0, 600, 400}, plat::AFX_IDW_PANE_FIRST, nullptr));
        formula::FormulaParamInfo code = Record(96, Stock("600000"), 48);
        code.params[0] = 7;
        page->SetCurrentCode(&code);
        MarketPage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    static bool Same(const formula::FormulaParamInfo& a, const formula::FormulaParamInfo& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    CKtChildFrame* frame = nullptr;
    std::vector<std::unique_ptr<MarketPage>> pages;
};

} // namespace pagemarketcommandstest_local
using namespace pagemarketcommandstest_local;

TEST_F(MarketCommands, SecondRangesActAsTheirMainIds)
{
    struct Case {
        std::uint32_t second;
        std::uint32_t main;
        const char* name;
    } cases[] = {{27476, 26237, "自选板块"}, {27497, 26265, "银行"}, {27818, 26637, ""}, {27475, 26236, nullptr}};
    for (const Case& c : cases) {
        MarketPage* a = Page();
        MarketPage* b = Page();
        a->MarketCommands().Run(c.second);
        b->MarketCommands().Run(c.main);
        ASSERT_EQ(a->opened.size(), b->opened.size()) << c.second;
        if (!c.name) continue;
        ASSERT_EQ(a->opened.size(), 1u) << c.second;
        EXPECT_TRUE(Same(a->opened[0].record, b->opened[0].record)) << c.second;
        EXPECT_EQ(a->opened[0].record.GetName(), c.name) << c.second;
        EXPECT_EQ(a->opened[0].record.first, 130) << c.second;
        // The parameters of the copied record are cleared.
        EXPECT_EQ(a->opened[0].record.params[0], 0) << c.second;
    }
}

TEST_F(MarketCommands, FixedReportsBlocksAndNothingForUnknownIds)
{
    struct Case {
        std::uint32_t id;
        int kind;
        int second;
        std::uint16_t market;
    } cases[] = {
        {26202, 130, 0x8100, 0x1100}, {26216, 130, 0x8100, 0x1203}, {26229, 131, 0x8A00, 0x1101},
        {26232, 131, 0x8D00, 0x1101}, {27303, 272, 0x140, 0x1202},  {26221, 130, 0x8100, 0xFFFF},
        {26238, 130, 0x8300, 0x1101}, {26266, 130, 0x8200, 0x1101},
    };
    for (const Case& c : cases) {
        MarketPage* page = Page();
        page->MarketCommands().Run(c.id);
        ASSERT_EQ(page->opened.size(), 1u) << c.id;
        const formula::FormulaParamInfo& r = page->opened[0].record;
        EXPECT_EQ(r.first, c.kind) << c.id;
        EXPECT_EQ(r.second, c.second) << c.id;
        EXPECT_EQ(r.market, c.market) << c.id;
        EXPECT_EQ(page->opened[0].viewType, 0) << c.id;
    }
    MarketPage* page = Page();
    for (std::uint32_t id : {26201u, 26208u, 27400u}) page->MarketCommands().Run(id);
    EXPECT_TRUE(page->opened.empty());
    // The detail report goes to the detail page with the page's own instrument.
    page->MarketCommands().Run(26233);
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(page->opened[0].viewType, 26023);
    EXPECT_EQ(page->opened[0].record.first, 104);
    EXPECT_EQ(std::string(page->opened[0].record.code, 6), "600000");
}

TEST_F(MarketCommands, TheSortFlagsToggleAndTheRankingOpensInThePage)
{
    MarketPage* page = Page();
    const bool before = IsPriceSortOn();
    page->MarketCommands().Run(27279);
    EXPECT_NE(IsPriceSortOn(), before);
    page->MarketCommands().Run(27279);
    EXPECT_EQ(IsPriceSortOn(), before);

    // Without a ranking table nothing opens.
    page->MarketCommands().Run(27321);
    EXPECT_EQ(page->GetCurrentCode()->first, 96);
    auto ranking = std::make_unique<CTableBaseWnd>();
    ASSERT_TRUE(ranking->createChild(*page, plat::Rect{0, 0, 200, 100}, 101));
    formula::FormulaParamInfo shown = Record(130, Stock("600000"), 0x8100);
    ranking->ShowMarket(shown, 0, 1);
    page->Openers().TablePanes().Set(CViewCutPage::TablePaneSlot::Ranking, std::move(ranking));
    page->MarketCommands().Run(27321);
    EXPECT_EQ(page->GetCurrentCode()->first, 272);
    EXPECT_EQ(page->GetCurrentCode()->second, 0x140);
    page->MarketCommands().Run(27331);
    EXPECT_EQ(page->GetCurrentCode()->second, 0x14A);
}

// The composite ranking of a category, as the frame hands it on, opens the linked multi-chart on
// that category, the Hong Kong ones from their own id run; the replay panel's id is no ranking.
TEST_F(MarketCommands, CompositeRankingsOpenTheLinkedChartOnTheirCategory)
{
    FindBourse(0x1100)->record().commandIds[1] = 26648;
    CKtBourseInfo* hk = FindOrCreateBourse(0x2100);
    ASSERT_NE(hk, nullptr);
    hk->record().typeCount = 1;
    hk->record().types[0].market = 0x2101;
    hk->record().types[0].count = 5;
    hk->record().commandIds[0] = 26727;
    const struct {
        int id;
        int market;  // 0: nothing opens
    } cases[] = {{27119, 0x1101}, {33600, 0x2101}, {27198, 0}};
    for (const auto& c : cases) {
        MarketPage* page = Page();
        page->OnContextMenuCommand(c.id, 0, 0, 0);
        if (!c.market) {
            EXPECT_TRUE(page->linked.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(page->linked.size(), 1u) << c.id;
        EXPECT_EQ(page->linked[0].first, 272) << c.id;
        EXPECT_EQ(page->linked[0].second, 0x804A) << c.id;
        EXPECT_EQ(page->linked[0].market, c.market) << c.id;
    }
}

TEST_F(MarketCommands, TheBlockManagersTabTextMustNameABlockFileInTheFolder)
{
    WriteFile(BlockFilePath("自选"), std::string(4, '\0'));
    // The file a refused text would name exists, so only the refusal keeps the command from it.
    WriteFile(BlockFolder() + "../x.blk", std::string(4, '\0'));
    struct Case {
        const char* tab;
        bool opens;
        const char* tableName;
    } cases[] = {{"自选", true, "自选"}, {"../x", false, "old"}, {"无此板块", false, ""}};
    for (const Case& c : cases) {
        MarketPage* page = Page();
        TabTable table;
        table.tab = c.tab;
        ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
        table.GetShownRequest()->SetName("old");
        page->SetHostedTable(&table);
        page->MarketCommands().Run(26236);
        EXPECT_EQ(page->managerModes, std::vector<int>{8}) << c.tab;
        EXPECT_EQ(page->opened.size(), c.opens ? 1u : 0u) << c.tab;
        if (c.opens) { EXPECT_EQ(page->opened[0].record.GetName(), c.tab); }
        EXPECT_EQ(table.GetShownRequest()->GetName(), c.tableName) << c.tab;
        page->SetHostedTable(nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(BlockFolder()).parent_path() / "x.blk"));
    // Another result of the manager ends the command.
    MarketPage* page = Page();
    page->managerResult = 1;
    page->MarketCommands().Run(26264);
    EXPECT_EQ(page->managerModes, std::vector<int>{4});
    EXPECT_TRUE(page->opened.empty());
}

TEST_F(MarketCommands, TheFramesCommandsThroughTheContextMenuHandlerOpenReports)
{
    MarketPage* page = Page();
    page->OnContextMenuCommand(26202, 0, 0, 0);
    ASSERT_EQ(page->opened.size(), 1u);
    EXPECT_EQ(page->opened[0].record.market, 0x1100);
    EXPECT_EQ(page->opened[0].record.first, 130);
}

TEST_F(MarketCommands, AReportAnalysisGridTakesTheCommandItself)
{
    MarketPage* page = Page();
    page->analysis = true;
    page->MarketCommands().Run(26203);
    EXPECT_EQ(page->opened.size(), 1u);  // without a hosted table the page opens it
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    page->SetHostedTable(&table);
    page->MarketCommands().Run(27497);
    EXPECT_EQ(page->gridCommands, std::vector<std::uint32_t>{27497});
    EXPECT_EQ(page->opened.size(), 1u);
    page->SetHostedTable(nullptr);
}
