// The page's requests with its composite's right-hand panel and left list, its sub-pages'
// requests, stepping through the code list, the right-hand view's view kind and the back action.
#include "view/ViewCutPage.h"

#include "chart/objects/KtRequest.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "quote/KtGridTable.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/TableBaseWnd.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewRight.h"
#include "view/core/LinkedUnitRequests.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/core/ST_SplitterWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace pagerequeststest_local {

using namespace pagework;

// A left list that builds a request of its own.
class RequestTree : public CGridTableTreeDisplay {
public:
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override
    {
        *outLength = int(bytes.size());
        return bytes.data();
    }
    std::vector<std::uint8_t> bytes{0x4C, 0x4C};
};

class CompositePage : public CViewCutPage {
public:
    ~CompositePage() override { destroy(); }
    std::unique_ptr<CGridTableTreeDisplay> MakeCompositeList() override { return std::make_unique<RequestTree>(); }
};

class PlainPage : public CViewCutPage {
public:
    ~PlainPage() override { destroy(); }
    // The trend reports asked for are recorded, not opened.
    struct Reports : PageReportOpeners {
        explicit Reports(PlainPage& p) : PageReportOpeners(p), page(p) {}
        int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw) override
        {
            page.reports.push_back(*record);
            return 1;
        }
        PlainPage& page;
    };
    PageReportOpeners& Openers() override { return openers; }
    std::vector<formula::FormulaParamInfo> reports;
    Reports openers{*this};
};

class PageRequests : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open("requests", plat::Rect{0, 0, 1200, 800});
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        pages.clear();
        unit.reset();
        PageWorkTest::TearDown();
    }
    // A K-line composite 1000 wide inside an analysis unit.
    CompositePage* Composite()
    {
        unit = std::make_unique<CKtSplitViewBase>();
        EXPECT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 1000, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
        auto page = std::make_unique<CompositePage>();
        EXPECT_TRUE(page->createView(*unit, plat::Rect{0, 0, 1000, 600}, 1, nullptr));
        formula::FormulaParamInfo code = Record(105, Stock("600000"));
        page->SetCurrentCode(&code);
        page->SetViewKind(kViewKindStockTech);
        page->onInitialUpdate();
        CompositePage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    PlainPage* Plain(plat::Window* parent = nullptr)
    {
        auto page = std::make_unique<PlainPage>();
        EXPECT_TRUE(page->createView(parent ? *parent : *frame, plat::Rect{0, 0, 400, 300},
                                     plat::AFX_IDW_PANE_FIRST + int(pages.size()), nullptr));
        PlainPage* raw = page.get();
        pages.push_back(std::move(page));
        return raw;
    }
    CKtChildFrame* frame = nullptr;
    std::unique_ptr<CKtSplitViewBase> unit;
    std::vector<std::unique_ptr<CViewCutPage>> pages;
};

std::vector<std::vector<std::uint8_t>> Collected(const std::vector<std::uint8_t*>& buffers,
    const std::vector<std::uint16_t>& lengths)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t i = 0; i < buffers.size(); ++i) out.emplace_back(buffers[i], buffers[i] + lengths[i]);
    return out;
}

} // namespace pagerequeststest_local
using namespace pagerequeststest_local;

TEST_F(PageRequests, TheRightPanelsRequestComesFirstExceptForSerialMinusOne)
{
    CompositePage* page = Composite();
    ASSERT_NE(page->Composite().Right(), nullptr);
    ASSERT_NE(dynamic_cast<RequestTree*>(page->Composite().Left()), nullptr);
    RequestPane* own = GivePane(*page, {0x50, 0x50, 0x50});
    auto manager = std::make_unique<RequestManager>(4, std::vector<std::uint8_t>{0x52});
    RequestManager* right = manager.get();
    page->Composite().Right()->Panes().SetRightManager(std::move(manager));

    struct Case {
        std::uint8_t serial;
        std::vector<std::vector<std::uint8_t>> collected;
    } cases[] = {
        {0xFF, {{0x4C, 0x4C}}},
        {5, {{0x52}, {0x4C, 0x4C}}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t*> buffers;
        std::vector<std::uint16_t> lengths;
        int length = -1;
        std::uint8_t* result = page->BuildRequest(nullptr, c.serial, &length, 0, 0, &buffers, &lengths);
        EXPECT_EQ(result, own->bytes.data()) << int(c.serial);
        EXPECT_EQ(length, 3) << int(c.serial);
        EXPECT_EQ(Collected(buffers, lengths), c.collected) << int(c.serial);
    }
    // The panel asks with the program's current serial, unchanged.
    EXPECT_EQ(right->serials, (std::vector<std::uint8_t>{NextRequestSerial(0)}));
    EXPECT_EQ(own->serials, (std::vector<std::uint8_t>{0xFF, 5}));
}

TEST_F(PageRequests, WithoutPaneAndTableThereIsNoRequestAndSubPagesAddOneEach)
{
    PlainPage* page = Plain();
    int length = 7;
    EXPECT_EQ(page->BuildRequest(nullptr, 3, &length, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(length, 0);

    PlainPage* first = Plain();
    PlainPage* second = Plain();
    PlainPage* empty = Plain();
    GivePane(*first, {1, 2});
    GivePane(*second, {3});
    page->Links().AddSub(first);
    page->Links().AddSub(empty);
    page->Links().AddSub(second);
    std::vector<std::uint8_t*> buffers;
    std::vector<std::uint16_t> lengths;
    StockUserInfo* stock = Stock("600000");
    EXPECT_EQ(page->BuildSubPageRequests(&stock, 3, &length, 9, 9, &buffers, &lengths), 0);
    EXPECT_EQ(stock, nullptr);
    EXPECT_EQ(Collected(buffers, lengths), (std::vector<std::vector<std::uint8_t>>{{1, 2}, {3}}));
}

TEST_F(PageRequests, ThePanelViewLinkedToAPageAddsItsRequestToThePagesBatch)
{
    PlainPage* chart = Plain();
    GivePane(*chart, {0x50});
    auto right = std::make_unique<CViewRight>();
    ASSERT_TRUE(right->createView(*frame, plat::Rect{0, 0, 200, 300}, 77, nullptr));
    PlainPage* other = Plain();

    struct Case {
        const char* what;
        CViewCutPage* partner;
        bool manager;
        bool arrays;
        CViewCutPage* asking;
        std::vector<std::vector<std::uint8_t>> collected;
    } cases[] = {
        {"the panel bar's view", right.get(), true, true, chart, {{0x52}}},
        {"a panel view without its manager yet", right.get(), false, true, chart, {}},
        {"no arrays to add to", right.get(), true, false, chart, {}},
        {"the panel view asking itself", right.get(), true, true, right.get(), {}},
        {"a linked page that is no panel", other, false, true, chart, {}},
    };
    for (const Case& c : cases) {
        chart->Links().Link(c.partner);
        RequestManager* manager = nullptr;
        if (c.manager) {
            auto made = std::make_unique<RequestManager>(3, std::vector<std::uint8_t>{0x52});
            manager = made.get();
            right->Panes().SetRightManager(std::move(made));
        } else {
            right->Panes().SetRightManager(nullptr);
        }
        std::vector<std::uint8_t*> buffers;
        std::vector<std::uint16_t> lengths;
        EXPECT_EQ(c.asking->CollectLinkedRequests(9, c.arrays ? &buffers : nullptr, c.arrays ? &lengths : nullptr), 0)
            << c.what;
        EXPECT_EQ(Collected(buffers, lengths), c.collected) << c.what;
        // The panel asks with the page's serial: its answers belong to the page's round.
        if (manager && !c.collected.empty()) { EXPECT_EQ(manager->serials, (std::vector<std::uint8_t>{9})) << c.what; }
        chart->Links().Link(nullptr);
        right->Links().Link(nullptr);
        other->Links().Link(nullptr);
    }
    right->destroy();
}

// A code chosen on the page (a typed code, F5) sends one round with the page's request; the panel
// bar's tick list and price table go in it with that round's serial, or its answers would be
// taken for an older round's and dropped.
TEST_F(PageRequests, ACodeSelectionSendsTheLinkedPanelsRequestInItsRound)
{
    PlainPage* chart = Plain();
    formula::FormulaParamInfo trend = Record(96, Stock("600000"));
    chart->SetCurrentCode(&trend);
    GivePane(*chart, {0x50, 0x50, 0x50});
    auto right = std::make_unique<CViewRight>();
    ASSERT_TRUE(right->createView(*frame, plat::Rect{0, 0, 200, 300}, 77, nullptr));
    auto made = std::make_unique<RequestManager>(3, std::vector<std::uint8_t>{0x52, 0x52, 0x52});
    RequestManager* manager = made.get();
    right->Panes().SetRightManager(std::move(made));
    chart->Links().Link(right.get());
    std::vector<std::vector<std::uint8_t>> sent;
    SetLinkedRequestObserverForTests([&](const std::vector<std::uint8_t>& packet) { sent.push_back(packet); });
    const auto holds = [](const std::vector<std::uint8_t>& packet, std::uint8_t b) {
        const std::uint8_t probe[3] = {b, b, b};
        return std::search(packet.begin(), packet.end(), probe, probe + 3) != packet.end();
    };
    chart->OnCodeSelected(34, Stock("600000"), 1, 0);
    SetLinkedRequestObserverForTests(nullptr);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(holds(sent[0], 0x50)) << "the page's own request";
    EXPECT_TRUE(holds(sent[0], 0x52)) << "the panel's request";
    EXPECT_EQ(manager->serials, (std::vector<std::uint8_t>{NextRequestSerial(0)}));
    chart->Links().Link(nullptr);
    right->Links().Link(nullptr);
    right->destroy();
}

TEST_F(PageRequests, StepsWrapInTheListAndAnEmptyListAsksTheFrameForTheNeighbour)
{
    PlainPage* page = Plain();
    std::vector<StockUserInfo*> three{Stock("600000"), Stock("600015"), Stock("600007")};
    formula::FormulaParamInfo record = Record(105, three[2]);
    page->SetCodeList(&record, &three, 2);
    EXPECT_EQ(page->StepCode(three[2], 1), three[0]);
    EXPECT_EQ(page->StepCode(three[0], 0), three[2]);

    std::vector<StockUserInfo*> none;
    // A list set without a record stays empty with its index.
    page->SetCodeList(nullptr, &none, 0);
    ASSERT_EQ(page->GetCurrentIndex(), 0);
    EXPECT_EQ(page->StepCode(Stock("600000"), 1), Stock("600015"));
    EXPECT_EQ(page->GetCurrentIndex(), 0);
    EXPECT_EQ(page->StepCode(Stock("600015"), 0), Stock("600000"));
    EXPECT_EQ(page->GetCurrentIndex(), -1);
    EXPECT_EQ(page->StepCode(nullptr, 1), nullptr);
}

TEST_F(PageRequests, TheRightViewReportsTheViewKindOfTheFramesActivePage)
{
    PlainPage* chart = Plain();
    formula::FormulaParamInfo trend = Record(96, Stock("600000"));
    chart->SetCurrentCode(&trend);
    auto right = std::make_unique<CViewRight>();
    ASSERT_TRUE(right->createView(*frame, plat::Rect{0, 0, 200, 300}, 77, nullptr));
    formula::FormulaParamInfo tech = Record(105, Stock("600000"));
    right->SetCurrentCode(&tech);
    right->SetViewKind(kViewKindRightPane);
    frame->setActiveView(chart, false);
    EXPECT_EQ(right->GetViewKind(nullptr), kViewKindStockTrend);
    EXPECT_EQ(right->GetViewKind(&tech), kViewKindStockTrend);
    // A page that is no right view keeps its own answer.
    EXPECT_EQ(chart->GetViewKind(&tech), kViewKindStockTech);
    right->destroy();
}

TEST_F(PageRequests, EscapeOnTheLeftListShowsBothSidePanesAndRemembersThem)
{
    CompositePage* page = Composite();
    CViewCutPage* centre = page->Composite().Center();
    ASSERT_NE(centre, nullptr);
    SetRightPaneShown(page, false);
    SetLeftPaneShown(page, false);
    ASSERT_EQ(page->Split().Get()->idealColumnSize(1), 1000);
    const std::string file = GetUserDataPath(kFolderSetting) + "UserSeting/UserSeting.ini";
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    IniWriteString("综合界面", "左侧报价", "0", file);
    IniWriteString("综合界面", "右小图", "0", file);

    EXPECT_TRUE(centre->RefreshData(1));
    ST_SplitterWnd* s = page->Split().Get();
    EXPECT_EQ((std::vector<int>{s->idealColumnSize(0), s->idealColumnSize(1), s->idealColumnSize(2)}),
              (std::vector<int>{250, 495, 255}));
    EXPECT_EQ(IniGetIntDef("综合界面", "左侧报价", 0, file), 1);
    EXPECT_EQ(IniGetIntDef("综合界面", "右小图", 0, file), 1);
}

// A page file of a composite (the K-line with its side views): once both sides show, Escape
// leaves it for the next child frame instead of showing the sides again for good.
TEST_F(PageRequests, EscapeOnACompositeShowingBothSidesGoesBack)
{
    CompositePage* page = Composite();
    CViewCutPage* centre = page->Composite().Center();
    ASSERT_NE(centre, nullptr);
    CKtChildFrame* other = Open("other", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(other, nullptr);
    main.mdiActivate(frame);
    struct Case {
        bool left, right, taken;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "left " << c.left << " right " << c.right);
        SetLeftPaneShown(page, c.left);
        SetRightPaneShown(page, c.right);
        main.mdiActivate(frame);
        EXPECT_EQ(centre->RefreshData(1), c.taken);
        EXPECT_TRUE(IsLeftPaneShown(page) && IsRightPaneShown(page));
        EXPECT_EQ(main.activeChild(), c.taken ? frame : other);
    }
}

TEST_F(PageRequests, EscapeCyclesToTheNextChildOrOpensTheMarketReport)
{
    PlainPage* info = Plain();
    formula::FormulaParamInfo record = Record(80, Stock("600000"), 96);
    info->SetCurrentCode(&record);
    // The only child frame: the information page opens the quote report of the market group.
    EXPECT_FALSE(info->RefreshData(1));
    ASSERT_EQ(info->reports.size(), 1u);
    EXPECT_EQ(info->reports[0].first, 130);
    EXPECT_EQ(info->reports[0].second, 0x8100);
    EXPECT_EQ(info->reports[0].market, record.market);

    // With a further child frame the main window activates it.
    CKtChildFrame* other = Open("other", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(other, nullptr);
    main.mdiActivate(frame);
    ASSERT_EQ(main.activeChild(), frame);
    ASSERT_EQ(main.windowList(), (std::vector<plat::MdiChild*>{frame, other}));
    EXPECT_FALSE(info->RefreshData(1));
    EXPECT_EQ(info->reports.size(), 1u);
    EXPECT_EQ(main.activeChild(), other);
}

namespace pagerequeststest_local {

// A grid whose sort the first Escape cancels.
class SortedGrid : public CKtGridTable {
public:
    bool ClearSortColumn() override
    {
        ++clears;
        const bool had = sorted;
        sorted = false;
        return had;
    }
    void LoadColumns(const std::string&) override {}
    bool sorted = true;
    int clears = 0;
};

} // namespace pagerequeststest_local

TEST_F(PageRequests, EscapeOnATablePageCancelsTheSortFirstThenCycles)
{
    PlainPage* page = Plain();
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(*page, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    SortedGrid grid;
    grid.Create(plat::Rect{0, 0, 280, 180}, &table, 1011);
    table.SetGrid(&grid);
    page->SetHostedTable(&table);
    frame->SetFocusView(page);
    ASSERT_EQ(page->GetGridTable(), &grid);
    CKtChildFrame* other = Open("other", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(other, nullptr);
    main.mdiActivate(frame);

    EXPECT_TRUE(page->RefreshData(1));
    EXPECT_EQ(main.activeChild(), frame);
    EXPECT_FALSE(page->RefreshData(1));
    EXPECT_EQ(grid.clears, 2);
    EXPECT_EQ(main.activeChild(), other);
    page->SetHostedTable(nullptr);
}

TEST_F(PageRequests, TheFramesSplitViewsAreFoundAndTwoShownOnesKeepEscape)
{
    std::vector<std::unique_ptr<CKtSplitViewBase>> units;
    std::vector<PlainPage*> inner;
    for (int kind : {kViewKindTable, kViewKindStockTrend}) {
        auto unit = std::make_unique<CKtSplitViewBase>();
        ASSERT_TRUE(unit->createView(*frame, plat::Rect{0, 0, 500, 400}, 300 + int(units.size()), nullptr));
        frame->AddSplitView(unit.get());
        PlainPage* page = Plain(unit.get());
        page->SetViewKind(kind);
        inner.push_back(page);
        units.push_back(std::move(unit));
    }
    EXPECT_TRUE(inner[1]->IsInMultiViewFrame());
    EXPECT_FALSE(CountFramePages());
    EXPECT_EQ(GetFramePage(0, 0), inner[0]);
    EXPECT_EQ(GetFramePage(0, 1), inner[1]);
    EXPECT_EQ(GetFramePage(1, 0), nullptr);
    EXPECT_EQ(FindFramePage(kViewKindStockTrend), inner[1]);
    EXPECT_EQ(FindFramePage(kViewKindStockTech), nullptr);
    // Two split views shown: Escape is taken and nothing else happens.
    CKtChildFrame* other = Open("other", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(other, nullptr);
    main.mdiActivate(frame);
    EXPECT_TRUE(inner[1]->RefreshData(1));
    EXPECT_EQ(main.activeChild(), frame);
    // One hidden: the frame counts as one page.
    units[0]->show(plat::SW_HIDE);
    EXPECT_TRUE(CountFramePages());
    for (PlainPage* page : inner) page->destroy();
}
