// The page's fallback key handler: blocked keys, keys for the frame, index and composite
// stepping, periods asked by the frame, the intraday toggle, Enter's answers and tool bars.
#include "view/ViewCutPage.h"

#include "common/settings/PublicData.h"
#include "controls/KtCJToolBar.h"
#include "dialogs/settings/KeyTables.h"
#include "platform/controls/Resources.h"
#include "platform/ui/App.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "quote/KtGridTable.h"
#include "view/TableBaseWnd.h"
#include "view/core/PageWorkTestSupport.h"
#include "view/resources/PageToolBarResources.h"
#include "view/pagefile/KtPageInfoSetting.h"
#include "frame/ChildFrameProbe.h"
#include "host/KeyInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace pagekeyboardtest_local {

using pagework::PageWorkTest;
using frametest::WriteFile;

class KeyFrame : public CKtChildFrame {
public:
    std::vector<std::uint32_t> keys;
    bool stepsWithPageKeys = false;
    bool rightToolBar = false;
    bool StepsWithPageKeys() const override { return stepsWithPageKeys; }
    bool IsRightToolBarShown() const override { return rightToolBar; }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override { keys.push_back(vk); }
};

class KeyPage : public CViewCutPage {
public:
    ~KeyPage() override { destroy(); }
    bool TestFigureStyle(int mask) override { return (figureStyle & mask) != 0; }
    bool IsSpecialState() override { return special; }
    bool special = false;
    // Enter answers as told when told and the index-page commands are recorded; the other
    // keys are the page's.
    struct Keys : PageKeyActions {
        explicit Keys(KeyPage& p) : PageKeyActions(p), page(p) {}
        int OnKeyAction9(plat::Window* target) override
        {
            return page.enterAnswer ? page.enterAnswer : PageKeyActions::OnKeyAction9(target);
        }
        int RunIndexPageCommand(std::uint32_t id) override
        {
            page.indexCommands.push_back(id);
            return 1;
        }
        KeyPage& page;
    };
    // With keepReports the report pages are recorded, not opened.
    struct Reports : PageReportOpeners {
        explicit Reports(KeyPage& p) : PageReportOpeners(p), page(p) {}
        int OpenTrendReport(const formula::FormulaParamInfo* record, int viewType, bool redraw) override
        {
            if (!page.keepReports) return PageReportOpeners::OpenTrendReport(record, viewType, redraw);
            page.reports.push_back(viewType);
            return 1;
        }
        KeyPage& page;
    };
    PageKeyActions& KeyActions() override { return keys; }
    PageReportOpeners& Openers() override { return openers; }
    bool RefreshData(int how) override
    {
        backActions.push_back(how);
        return true;
    }
    // With keepContent the page records the kinds it is asked to show and keeps what it has.
    int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame, int extra,
                          int forceIntraday) override
    {
        if (!keepContent) return CViewCutPage::CreateViewObjects(record, create, notifyFrame, extra, forceIntraday);
        shownKinds.push_back(record ? record->first : 0);
        return 1;
    }
    KeyContext PageKeyContext() override { return context ? *context : CViewCutPage::PageKeyContext(); }
    CViewCutPage* DailyIntradayTarget() override { return toggleTarget ? *toggleTarget : this; }
    std::optional<KeyContext> context;
    std::optional<CViewCutPage*> toggleTarget;
    int figureStyle = 0;
    int enterAnswer = 0;
    bool keepReports = false;
    bool keepContent = false;
    std::vector<int> reports;
    Keys keys{*this};
    Reports openers{*this};
    std::vector<int> shownKinds;
    int OnCodeSelected(int key, const StockUserInfo* record, int flag, int extra) override
    {
        selections.push_back(key);
        return 1;
    }
    std::vector<int> selections;
    std::vector<std::uint32_t> indexCommands;
    std::vector<int> backActions;
};

// A page that records what reaches its key handler.
class HandlerPage : public KeyPage {
public:
    struct Key {
        std::uint32_t key, repeat, flags;
        bool operator==(const Key&) const = default;
    };
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        handled.push_back({key, repeat, flags});
        return 1;
    }
    std::vector<Key> handled;
};

class PageKeys : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        frame = Open<KeyFrame>("keys", plat::Rect{0, 0, 1000, 700});
        ASSERT_NE(frame, nullptr);
        page = std::make_unique<KeyPage>();
        ASSERT_TRUE(page->createView(*frame, plat::Rect{0, 0, 800, 600}, plat::AFX_IDW_PANE_FIRST, nullptr));
        frame->setActiveView(page.get());
        ASSERT_EQ(frame->GetActivePage(), page.get());
    }
    void TearDown() override
    {
        page.reset();
        PageWorkTest::TearDown();
    }
    void SetRecord(int kind, const char* code, std::int32_t period = 0, std::uint16_t market = 0)
    {
        formula::FormulaParamInfo r = Record(kind, code ? Stock(code) : nullptr, period);
        if (market) r.market = market;
        page->SetCurrentCode(&r);
    }
    int Kind() { return page->GetCurrentCode()->first; }
    KeyFrame* frame = nullptr;
    std::unique_ptr<KeyPage> page;
};

} // namespace pagekeyboardtest_local
using namespace pagekeyboardtest_local;

TEST_F(PageKeys, TheFigureStyleThatBlocksKeysStillLetsThePageKeysThrough)
{
    page->figureStyle = 0x800000;
    SetRecord(20, nullptr, 0, 0x1100);
    EXPECT_FALSE(page->OnKeyDownDefault(plat::VK_F5, 1, 0));
    EXPECT_FALSE(page->OnKeyDownDefault(plat::VK_F10, 1, 0));
    EXPECT_TRUE(page->KeyActions().Calls().empty());
    page->OnKeyDownDefault(plat::VK_NEXT, 1, 0);
    EXPECT_EQ(Kind(), 24);
}

// While the page's keys are off the function and editing keys do nothing and the paging keys
// still step the index page.
TEST_F(PageKeys, WhileThePagesKeysAreOffOnlyThePagingKeysStepIt)
{
    page->figureStyle = 0x800000;
    const struct {
        std::uint32_t key;
        bool steps;
    } cases[] = {
        {plat::VK_PRIOR, true}, {plat::VK_NEXT, true},
        {plat::VK_F1, false},   {plat::VK_F2, false},     {plat::VK_F6, false}, {plat::VK_F8, false},
        {plat::VK_F10, false},  {plat::VK_INSERT, false}, {plat::VK_DELETE, false},
        {plat::VK_MULTIPLY, false}, {plat::VK_SPACE, false},
    };
    for (const auto& c : cases) {
        SetRecord(20, nullptr, 0, 0x1100);
        const bool taken = page->OnKeyDownDefault(c.key, 1, 0);
        EXPECT_EQ(Kind() != 20, c.steps) << c.key;
        if (!c.steps) { EXPECT_FALSE(taken) << c.key; }
    }
    EXPECT_TRUE(page->KeyActions().Calls().empty());
}

// The lead-index keys are left to the frame's typed lookup, also on a page with an instrument
// whose index pages the user's hot keys for them would open.
TEST_F(PageKeys, F3AndF4AreNotThePagesKeys)
{
    SetHotKey(0, plat::VK_F3, 2);
    SetHotKey(0, plat::VK_F4, 3);
    for (bool instrument : {false, true}) {
        if (instrument) SetRecord(105, "600000", 6);
        EXPECT_FALSE(page->OnKeyDownDefault(plat::VK_F3, 1, 0)) << instrument;
        EXPECT_FALSE(page->OnKeyDownDefault(plat::VK_F4, 1, 0)) << instrument;
        EXPECT_TRUE(page->indexCommands.empty()) << instrument;
    }
    ClearKeyMaps();
}

// With the right tool bar shown the linked page takes the sign keys always and the zoom keys
// with Ctrl held; without Ctrl the zoom keys are the chart objects'.
TEST_F(PageKeys, TheLinkedPageStepsWithTheSignsAndWithCtrlAndTheZoomKeys)
{
    HandlerPage linked;
    ASSERT_TRUE(linked.createView(*frame, plat::Rect{0, 0, 200, 200}, 7002, nullptr));
    linked.Links().Link(page.get());
    ASSERT_EQ(page->Links().Partner(), &linked);
    SetRecord(105, "600000", 6);
    struct Case {
        std::uint32_t key;
        bool ctrl;
        bool toolBar;
        bool reachesLinked;
    };
    const Case cases[] = {
        {plat::VK_UP, false, true, false},       {plat::VK_DOWN, false, true, false},
        {plat::VK_UP, true, true, true},         {plat::VK_DOWN, true, true, true},
        {plat::VK_ADD, false, true, true},       {plat::VK_SUBTRACT, false, true, true},
        {plat::VK_OEM_PLUS, false, true, true},  {plat::VK_OEM_MINUS, false, true, true},
        {plat::VK_LEFT, true, true, false},      {plat::VK_ADD, false, false, false},
        {plat::VK_UP, true, false, false},
    };
    for (const Case& c : cases) {
        linked.handled.clear();
        frame->rightToolBar = c.toolBar;
        if (c.ctrl) plat::test::injectKey(main, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
        ASSERT_EQ(plat::getKeyState(plat::VK_CONTROL) < 0, c.ctrl);
        page->OnKeyDownDefault(c.key, 1, 0);
        if (c.ctrl) plat::test::injectKey(main, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        const std::vector<HandlerPage::Key> expected =
            c.reachesLinked ? std::vector<HandlerPage::Key>{{c.key, 1, 0}} : std::vector<HandlerPage::Key>{};
        EXPECT_EQ(linked.handled, expected) << c.key << " ctrl " << c.ctrl << " bar " << c.toolBar;
    }
    frame->rightToolBar = false;
    linked.destroy();
}

// A page in the special state hands the lead-index keys to the quote page, each as its own key.
TEST_F(PageKeys, ASpecialPageHandsTheLeadIndexKeysToTheQuotePage)
{
    KeyFrame* quoteFrame = Open<KeyFrame>("quote", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(quoteFrame, nullptr);
    HandlerPage quote;
    ASSERT_TRUE(quote.createView(*quoteFrame, plat::Rect{0, 0, 500, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    quoteFrame->setActiveView(&quote);
    services.quoteFrame = quoteFrame;
    page->special = true;
    SetRecord(105, "600000", 6);
    struct Case {
        bool shanghai;
        std::uint32_t key;
    };
    for (const Case& c : {Case{true, plat::VK_F3}, Case{false, plat::VK_F4}}) {
        quote.handled.clear();
        PageKeyActions& actions = page->KeyActions();
        EXPECT_EQ(c.shanghai ? actions.OnKeyShIndexLead(nullptr) : actions.OnKeySzIndexLead(nullptr), 1024) << c.key;
        EXPECT_EQ(quote.handled, (std::vector<HandlerPage::Key>{{c.key, 0, 0}})) << c.key;
    }
    EXPECT_TRUE(page->indexCommands.empty());
    services.quoteFrame = nullptr;
    page->special = false;
    quote.destroy();
}

TEST_F(PageKeys, CtrlF1GoesToTheFrameAndPlainF1OpensTheTradeDetail)
{
    SetRecord(105, "600000", 6);
    plat::test::injectKey(main, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_F1, 1, 0));
    plat::test::injectKey(main, plat::WM_KEYUP, plat::VK_CONTROL, 0);
    ASSERT_EQ(frame->keys, (std::vector<std::uint32_t>{plat::VK_F1}));
    EXPECT_TRUE(page->KeyActions().Calls().empty());

    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_F1, 1, 0));
    ASSERT_EQ(page->KeyActions().Calls().size(), 1u);
    EXPECT_EQ(page->KeyActions().Calls()[0].key, 1);
    EXPECT_EQ(frame->keys.size(), 1u);
    // The detail page was asked for.
    EXPECT_NE(std::find(services.opened.begin(), services.opened.end(), std::pair<int, bool>{26023, true}),
        services.opened.end());
}

namespace pagekeyboardtest_local {

// A grid that keeps the lists it is given.
class ListGrid : public CKtGridTable {
public:
    void SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count) override
    {
        given.push_back(list);
        counts.push_back(count);
    }
    std::vector<std::vector<StockUserInfo*>> given;
    std::vector<int> counts;
};

} // namespace pagekeyboardtest_local

TEST_F(PageKeys, TheDetailPageTakesTheCodeListTheRecordCameFrom)
{
    using pagekeyboardtest_local::KeyFrame;
    KeyFrame* detailFrame = Open<KeyFrame>("detail", plat::Rect{0, 0, 600, 400});
    ASSERT_NE(detailFrame, nullptr);
    pagekeyboardtest_local::KeyPage detailPage;
    ASSERT_TRUE(detailPage.createView(*detailFrame, plat::Rect{0, 0, 500, 300}, plat::AFX_IDW_PANE_FIRST, nullptr));
    detailFrame->setActiveView(&detailPage);
    CTableBaseWnd table;
    ASSERT_TRUE(table.createChild(detailPage, plat::Rect{0, 0, 300, 200}, 101, plat::WS_CHILD | plat::WS_VISIBLE));
    pagekeyboardtest_local::ListGrid grid;
    grid.Create(plat::Rect{0, 0, 280, 180}, &table, 1011);
    table.SetGrid(&grid);
    detailPage.SetHostedTable(&table);
    services.quoteFrame = detailFrame;
    page->keepReports = true;  // the detail page keeps the table above
    detailPage.keepContent = true;

    SetRecord(105, "600000", 6);
    std::vector<StockUserInfo*> list{Stock("600015"), Stock("600000"), Stock("600007")};
    const formula::FormulaParamInfo record = *page->GetCurrentCode();
    page->SetCodeList(&record, &list, -1);
    EXPECT_EQ(page->KeyActions().OnKeyTradeDetail(nullptr, nullptr), 1024);
    EXPECT_EQ(page->reports, (std::vector<int>{26023}));
    EXPECT_EQ(page->KeyActions().OnKeyPriceTable(nullptr, nullptr), 1024);
    // The price table opens in the detail page.
    EXPECT_EQ(detailPage.shownKinds, (std::vector<int>{98}));
    ASSERT_EQ(grid.given.size(), 2u);
    EXPECT_EQ(grid.given[0], list);
    EXPECT_EQ(grid.given[1], list);
    EXPECT_EQ(grid.counts, (std::vector<int>{3, 3}));
    detailPage.SetHostedTable(nullptr);
    services.quoteFrame = nullptr;
}

TEST_F(PageKeys, PagingStepsThroughTheIndexPagesAndWraps)
{
    struct Case {
        int from;
        std::uint32_t key;
        int to;
    };
    const Case cases[] = {
        {20, plat::VK_NEXT, 24}, {34, plat::VK_NEXT, 16}, {16, plat::VK_PRIOR, 34}, {17, plat::VK_NEXT, 19},
        {19, plat::VK_PRIOR, 17}, {26, plat::VK_NEXT, 28}, {29, plat::VK_NEXT, 33}, {33, plat::VK_PRIOR, 29},
        {24, plat::VK_PRIOR, 20},
    };
    for (const Case& c : cases) {
        SetRecord(c.from, nullptr, 0, 0x1100);
        page->OnKeyDownDefault(c.key, 1, 0);
        EXPECT_EQ(Kind(), c.to) << c.from << " key " << c.key;
    }
}

TEST_F(PageKeys, TheCompositeKeysStepTheViewsOfOneIndexFamily)
{
    SetRecord(23, nullptr, 0, 0x1100);
    page->OnKeyDownDefault(plat::VK_DIVIDE, 1, 0);
    EXPECT_EQ(Kind(), 17);
    SetRecord(23, nullptr, 0, 0x1100);
    page->OnKeyDownDefault(plat::VK_DELETE, 1, 0);
    EXPECT_EQ(Kind(), 22);
    SetRecord(26, nullptr, 0, 0x1200);
    page->OnKeyDownDefault(191, 1, 0); // the slash key of the main keyboard
    EXPECT_EQ(Kind(), 27);
    // Another exchange, or a kind outside the family, stays.
    SetRecord(23, nullptr, 0, 0x1300);
    page->OnKeyDownDefault(plat::VK_DIVIDE, 1, 0);
    EXPECT_EQ(Kind(), 23);
    SetRecord(20, nullptr, 0, 0x1100);
    page->OnKeyDownDefault(plat::VK_DIVIDE, 1, 0);
    EXPECT_EQ(Kind(), 20);
}

TEST_F(PageKeys, EndAndHomeOnAMarketReportAnswerOneAndChangeNothing)
{
    SetRecord(272, nullptr, 0x1234, 0x1100);
    const formula::FormulaParamInfo before = *page->GetCurrentCode();
    EXPECT_EQ(page->KeyActions().OnKeyAction10(nullptr), 1);
    EXPECT_EQ(page->KeyActions().OnKeyAction11(nullptr), 1);
    EXPECT_EQ(std::memcmp(&before, page->GetCurrentCode(), sizeof before), 0);
    SetRecord(105, "600000", 6);
    EXPECT_EQ(page->KeyActions().OnKeyAction10(nullptr), 0);
}

TEST_F(PageKeys, TheFrameAsksForAPeriodThroughF8)
{
    SetRecord(105, "600000", 0x00030006);
    const std::uint32_t id = plat::registerMessage("OST_PARENT_MSG");
    // lParam (5 << 16) | id: repeat count id & 0xFFFF, flags 5.
    page->OnKeyDownDefault(plat::VK_F8, id & 0xFFFF, 5);
    EXPECT_EQ(Kind(), 105);
    EXPECT_EQ(page->GetCurrentCode()->second & 0xFF, 5);
    EXPECT_EQ((page->GetCurrentCode()->second >> 16) & 0xFF, 3);
}

TEST_F(PageKeys, F8OnAnIntradayPageTogglesToTheKLine)
{
    // A page style without market layouts: the page itself toggles.
    PageStyleInfo& style = GetPublicData()->GetPageStyle();
    const std::int32_t savedStyle = style.nStyleId;
    style.nStyleId = 1;
    SetRecord(96, "600000", 0x30);
    page->OnKeyDownDefault(plat::VK_F8, 1, 0);
    EXPECT_EQ(Kind(), 105);
    EXPECT_EQ(page->GetCurrentCode()->second & 0xFF, 6);
    // And F5 goes back.
    page->OnKeyDownDefault(plat::VK_F5, 1, 0);
    EXPECT_EQ(Kind(), 96);
    EXPECT_EQ(page->GetCurrentCode()->second & 0xFF, 48);
    style.nStyleId = savedStyle;
}

TEST_F(PageKeys, APageReadInTheInfoContextLeavesEveryKeyToItsViewer)
{
    page->context = KeyContext::Info;
    SetRecord(96, "600000", 0x30);
    for (std::uint32_t key : {plat::VK_F1, plat::VK_F5, plat::VK_F8, plat::VK_RETURN, plat::VK_NEXT, plat::VK_F12})
        EXPECT_FALSE(page->OnKeyDownDefault(key, 1, 0)) << key;
    EXPECT_EQ(Kind(), 96);
    EXPECT_TRUE(page->KeyActions().Calls().empty());
    EXPECT_TRUE(frame->keys.empty());
}

TEST_F(PageKeys, F5OnAListBesideAChartSwitchesTheChartAndOnALoneListNothing)
{
    PageStyleInfo& style = GetPublicData()->GetPageStyle();
    const std::int32_t savedStyle = style.nStyleId;
    style.nStyleId = 1;
    auto chart = std::make_unique<pagekeyboardtest_local::KeyPage>();
    ASSERT_TRUE(chart->createView(*frame, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST + 1, nullptr));
    chart->keepContent = true;
    formula::FormulaParamInfo trend = Record(96, Stock("600000"), 0x30);
    chart->SetCurrentCode(&trend);
    SetRecord(105, "600000", 6);

    page->toggleTarget = chart.get();
    page->OnKeyDownDefault(plat::VK_F5, 1, 0);
    EXPECT_EQ(chart->GetCurrentCode()->first, 105);
    EXPECT_EQ(Kind(), 105);

    page->toggleTarget = static_cast<CViewCutPage*>(nullptr);
    EXPECT_FALSE(page->OnKeyDownDefault(plat::VK_F5, 1, 0));
    EXPECT_EQ(chart->GetCurrentCode()->first, 105);
    EXPECT_EQ(Kind(), 105);
    style.nStyleId = savedStyle;
}

TEST_F(PageKeys, InTheSecondViewModeAFrameThatStepsItselfTakesThePagingKeys)
{
    page->Modes().SetMode(2);
    frame->stepsWithPageKeys = true;
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_PRIOR, 1, 0));
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_NEXT, 1, 0));
    EXPECT_EQ(frame->keys, (std::vector<std::uint32_t>{plat::VK_PRIOR, plat::VK_NEXT}));
    // The keys to the start and the end and the arrows are no paging keys.
    frame->keys.clear();
    for (std::uint32_t key : {plat::VK_HOME, plat::VK_END, plat::VK_UP, plat::VK_DOWN}) page->OnKeyDownDefault(key, 1, 0);
    EXPECT_TRUE(frame->keys.empty());

    frame->keys.clear();
    frame->stepsWithPageKeys = false;
    page->OnKeyDownDefault(plat::VK_NEXT, 1, 0);
    EXPECT_TRUE(frame->keys.empty());
}

TEST_F(PageKeys, AMarketLayoutTakesTheToggleOnlyWhenThePageExists)
{
    // Family C names the layout "股票技术"; no page of that name yet: the page toggles in place.
    PageStyleInfo& style = GetPublicData()->GetPageStyle();
    const std::int32_t savedStyle = style.nStyleId;
    style.nStyleId = 0x80;
    SetRecord(96, "600000", 0x30);
    EXPECT_EQ(page->KeyActions().OnKeyToggleDailyIntraday(nullptr), 1);
    EXPECT_EQ(Kind(), 105);
    EXPECT_TRUE(services.layouts.empty());

    // Once the page attributes know the layout, it takes the toggle.
    const std::filesystem::path file = GetPageInfoSetting().GetFileName();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "[股票技术]\nViewType=26043\n";
    SetRecord(96, "600000", 0x30);
    EXPECT_EQ(page->KeyActions().OnKeyToggleDailyIntraday(nullptr), 1024);
    EXPECT_EQ(Kind(), 96);
    EXPECT_EQ(services.layouts.size(), 1u);
    style.nStyleId = savedStyle;
}

TEST_F(PageKeys, EnterAnswersAreActedOn)
{
    SetRecord(105, "600000", 6);
    page->enterAnswer = 242;
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_RETURN, 1, 0));
    ASSERT_EQ(page->KeyActions().Calls().size(), 1u);
    EXPECT_EQ(page->KeyActions().Calls()[0].key, 2);
    page->enterAnswer = 241;
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_RETURN, 1, 0));
    ASSERT_EQ(page->KeyActions().Calls().size(), 2u);
    EXPECT_EQ(page->KeyActions().Calls()[1].key, 1);
    page->enterAnswer = 86;
    services.opened.clear();
    services.quoteFrame = frame;
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_RETURN, 1, 0));
    EXPECT_EQ(services.opened, (std::vector<std::pair<int, bool>>{{29856, true}}));
}

// A typed 01 or 02 confirmed with F9 (what the lookup's Enter sends) runs the trade detail or the
// price table, as F1 and F2 do, on the K-line, the intraday and the market table's records.
TEST_F(PageKeys, TypedZeroOneAndZeroTwoOpenTheTradeDetailAndThePriceTable)
{
    const struct {
        const char* typed;
        int kind;
        int call;  // 1 trade detail, 2 price table
    } cases[] = {
        {"01", 105, 1}, {"02", 105, 2},
        {"01", 96, 1}, {"02", 96, 2},
        {"01", 130, 1}, {"02", 130, 2},
    };
    for (const auto& c : cases) {
        SetRecord(c.kind, "600000", 6);
        const std::size_t before = page->KeyActions().Calls().size();
        SetKeyInputBuffer(c.typed);
        page->OnKeyDownDefault(plat::VK_F9, 0x1000, 0);
        ASSERT_EQ(page->KeyActions().Calls().size(), before + 1) << c.typed << " on " << c.kind;
        EXPECT_EQ(page->KeyActions().Calls().back().key, c.call) << c.typed << " on " << c.kind;
        EXPECT_EQ(GetKeyInputBuffer(), "") << c.typed << " on " << c.kind;
    }
}

TEST_F(PageKeys, F12AndInsertAreFrameCommands)
{
    SetRecord(105, "600000", 6);
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_F12, 1, 0));
    EXPECT_TRUE(page->OnKeyDownDefault(plat::VK_INSERT, 1, 0));
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{28912, 29997}));
}

TEST_F(PageKeys, ThePageToolBarFollowsTheKind)
{
    const std::pair<int, int> cases[] = {{36, 30863}, {105, 30863}, {96, 30864}, {113, 30864}, {115, 30864},
        {130, 30862}, {131, 30862}, {132, 30862}, {134, 30862}, {135, 30862}, {136, 30862}, {137, 30862},
        {144, 30862}, {153, 30862}, {272, 30862}, {35, -1}, {37, -1}, {97, -1}, {106, -1}, {114, -1},
        {129, -1}, {133, -1}, {138, -1}, {80, -1}, {0, -1}};
    for (const auto& [kind, bar] : cases) EXPECT_EQ(PageToolBarFor(kind), bar) << kind;
    // The bars are registered by id with their buttons (0 a separator) and a picture strip.
    const std::pair<std::uint32_t, std::vector<std::uint16_t>> bars[] = {
        {30862, {30013, 30012, 30014, 29856, 0, 33154, 33155}},
        {30863, {30013, 30014, 0, 29856, 33138, 33145, 33146, 33147, 30050, 29797, 29981, 29979, 29980}},
        {30864, {30013, 30038, 30012, 30014, 0, 29856, 33137, 29881, 0, 33139, 33140, 0, 29979, 29980}},
    };
    for (const auto& [id, buttons] : bars) {
        const std::optional<std::string> raw = plat::resources::raw(kToolBarResourceType, id);
        ASSERT_TRUE(raw.has_value()) << id;
        ASSERT_EQ(raw->size(), 8 + 2 * buttons.size()) << id;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(std::uint8_t((*raw)[8 + 2 * i]) | std::uint8_t((*raw)[9 + 2 * i]) << 8, buttons[i]) << id << " " << i;
        EXPECT_TRUE(plat::resources::bitmap(id).has_value()) << id;
    }
}

TEST_F(PageKeys, WithoutAnActivePageNothingIsDone)
{
    frame->setActiveView(nullptr);
    SetRecord(20, nullptr, 0, 0x1100);
    EXPECT_FALSE(page->OnKeyDownDefault(plat::VK_NEXT, 1, 0));
    EXPECT_EQ(Kind(), 20);
}

TEST_F(PageKeys, TheLeadIndexActionsRunTheIndexPageCommands)
{
    SetRecord(105, "600000", 6);
    EXPECT_EQ(page->KeyActions().OnKeyShIndexLead(nullptr), 1024);
    EXPECT_EQ(page->KeyActions().OnKeySzIndexLead(nullptr), 1024);
    EXPECT_EQ(page->indexCommands, (std::vector<std::uint32_t>{28467, 28476}));
    // A page without an instrument has no index pages.
    SetRecord(1, nullptr);
    EXPECT_EQ(page->KeyActions().OnKeyShIndexLead(nullptr), 0);
    EXPECT_EQ(page->indexCommands.size(), 2u);
}

TEST_F(PageKeys, EscapeRunsTheBackActionUnlessTheFigureStyleForbidsIt)
{
    SetRecord(105, "600000", 6);
    page->OnKeyDownDefault(plat::VK_ESCAPE, 1, 0);
    EXPECT_EQ(page->backActions, (std::vector<int>{1}));
    page->figureStyle = 0x8000;
    page->OnKeyDownDefault(plat::VK_ESCAPE, 1, 0);
    EXPECT_EQ(page->backActions.size(), 1u);
}

// Only the key bound to going back runs the back action, on every kind of chart page.
TEST_F(PageKeys, NoKeyButTheOneBoundToGoingBackRunsTheBackAction)
{
    const struct {
        std::uint32_t key;
        bool back;
    } cases[] = {
        {plat::VK_ESCAPE, true}, {plat::VK_PRIOR, false}, {plat::VK_NEXT, false}, {plat::VK_HOME, false},
        {plat::VK_END, false},   {plat::VK_F11, false},   {plat::VK_INSERT, false}, {'A', false},
    };
    for (KeyContext context : {KeyContext::KLine, KeyContext::Finance, KeyContext::InfoPage}) {
        page->context = context;
        for (const auto& c : cases) {
            SetRecord(105, "600000", 6);
            page->backActions.clear();
            page->OnKeyDownDefault(c.key, 1, 0);
            EXPECT_EQ(page->backActions.size(), c.back ? 1u : 0u) << KeyContextName(context) << " key " << c.key;
        }
    }
}

TEST_F(PageKeys, TheTreeTabMessagePassesTheCurrentStockOn)
{
    SetRecord(105, "600000", 6);
    const std::string tab = "自选";
    EXPECT_EQ(page->send(CViewCutPage::kMsgOpenTreeTab, 0, plat::LParam(&tab)), 0);
    EXPECT_EQ(page->send(CViewCutPage::kMsgOpenTreeTab, 0, 0), 0);
    EXPECT_EQ(page->selections, (std::vector<int>{34, 34}));
}

TEST_F(PageKeys, TheCursorFollowsTheDrawingToolAndTheMouseMode)
{
    struct Case {
        int tool;
        int mode;
        int standard; // 0: a drawn cursor with the hot spot below
        plat::Point hotSpot;
    };
    const Case cases[] = {
        {0, 0, 0, {7, 7}},      // anchor
        {0, 1, 0, {8, 8}},      // open hand
        {0, 2, plat::IDC_ARROW, {}},
        {0, 3, 0, {8, 8}},      // closed hand
        {30162, 0, 0, {8, 8}},  // the zoom tool's closed hand
        {30158, 0, 0, {5, 0}},  // the eraser's pointing hand
        {30140, 0, 0, {0, 14}}, // line tools draw with the pen
        {1, 0, 0, {0, 14}},
        {30170, 0, plat::IDC_ARROW, {}},
    };
    for (const Case& c : cases) {
        page->SetCurrentTool(c.tool);
        page->SetToolMode(c.mode);
        EXPECT_TRUE(page->OnSetCursor());
        const plat::Cursor shown = plat::getCursor();
        EXPECT_EQ(shown.standardId(), c.standard) << c.tool << " " << c.mode;
        if (!c.standard) { EXPECT_EQ(shown.hotSpot(), c.hotSpot) << c.tool << " " << c.mode; }
    }
}

// A command sent to a page reaches its key handler as the key the senders sent for it, with
// the sender's key data, in every context a page reads its keys in.
TEST_F(PageKeys, ACommandSentToAPageReachesItsKeyHandlerAsItsKey)
{
    HandlerPage target;
    ASSERT_TRUE(target.createView(*frame, plat::Rect{0, 0, 200, 200}, 7001, nullptr));
    const std::uint32_t parent = plat::registerMessage("OST_PARENT_MSG") & 0xFFFF;
    struct Case {
        KeyCommand command;
        plat::LParam keyData;
        std::uint32_t key;
    };
    const Case cases[] = {
        {KeyCommand::PagePrev, 0, plat::VK_PRIOR},         {KeyCommand::PageNext, 1, plat::VK_NEXT},
        {KeyCommand::TypedCommand, 0x1000, plat::VK_F9},   {KeyCommand::StockInfo, 0x1000, plat::VK_F10},
        {KeyCommand::NextPeriod, plat::LParam((9 << 16) | parent), plat::VK_F8},
        {KeyCommand::Open, 0x1000, plat::VK_RETURN},
        {KeyCommand::ZoomIn, 0, plat::VK_UP},              {KeyCommand::ZoomOut, 0, plat::VK_DOWN},
        {KeyCommand::ShLeadIndex, 0, plat::VK_F3},         {KeyCommand::SzLeadIndex, 0, plat::VK_F4},
    };
    for (KeyContext context : {KeyContext::Intraday, KeyContext::KLine, KeyContext::Ranking, KeyContext::Info,
                               KeyContext::InfoPage, KeyContext::Tree}) {
        target.context = context;
        for (const Case& c : cases) {
            target.handled.clear();
            EXPECT_TRUE(target.RunKeyCommand(c.command, c.keyData)) << KeyContextName(context);
            const HandlerPage::Key sent{c.key, std::uint32_t(c.keyData & 0xFFFF), std::uint32_t(c.keyData >> 16)};
            EXPECT_EQ(target.handled, std::vector<HandlerPage::Key>{sent})
                << KeyContextName(context) << " " << KeyCommandName(c.command);
        }
        // A command no key is bound to runs nothing.
        target.handled.clear();
        for (KeyCommand none : {KeyCommand::None, KeyCommand::Compile, KeyCommand::RemoveFromBlock})
            EXPECT_FALSE(target.RunKeyCommand(none)) << KeyContextName(context) << " " << KeyCommandName(none);
        EXPECT_TRUE(target.handled.empty()) << KeyContextName(context);
    }
    // The page's own context decides the key: the tree list steps a line with Up, a command the
    // chart pages bind no key to.
    target.context = KeyContext::Tree;
    target.handled.clear();
    EXPECT_TRUE(target.RunKeyCommand(KeyCommand::LinePrev));
    ASSERT_EQ(target.handled.size(), 1u);
    EXPECT_EQ(target.handled.front().key, plat::VK_UP);
    target.context = KeyContext::KLine;
    EXPECT_FALSE(target.RunKeyCommand(KeyCommand::LinePrev));
    target.destroy();
}

// A posted command reaches the handler once the messages before it are handled.
TEST_F(PageKeys, APostedCommandReachesTheKeyHandlerWhenTheMessagesAreHandled)
{
    HandlerPage target;
    ASSERT_TRUE(target.createView(*frame, plat::Rect{0, 0, 200, 200}, 7001, nullptr));
    target.context = KeyContext::Tree;
    EXPECT_TRUE(target.RunKeyCommand(KeyCommand::PageNext, 0, true));
    EXPECT_TRUE(target.RunKeyCommand(KeyCommand::PagePrev, 0, true));
    EXPECT_FALSE(target.RunKeyCommand(KeyCommand::Compile, 0, true));
    EXPECT_TRUE(target.handled.empty());
    for (int i = 0; i < 100 && target.handled.size() < 2; ++i) plat::App::processEvents(5);
    const std::vector<HandlerPage::Key> expected{{plat::VK_NEXT, 0, 0}, {plat::VK_PRIOR, 0, 0}};
    EXPECT_EQ(target.handled, expected);
    target.destroy();
}

// A command goes the key's whole road: while the page's keys are off the paging command still
// steps the index page and the company file command does nothing, as their keys do.
TEST_F(PageKeys, ACommandSentToAPagePassesTheGatesItsKeyPasses)
{
    page->figureStyle = 0x800000;
    SetRecord(20, nullptr, 0, 0x1100);
    EXPECT_TRUE(page->RunKeyCommand(KeyCommand::StockInfo, 0x1000));
    EXPECT_TRUE(page->RunKeyCommand(KeyCommand::TradeDetail));
    EXPECT_EQ(Kind(), 20);
    EXPECT_TRUE(page->KeyActions().Calls().empty());
    EXPECT_TRUE(page->RunKeyCommand(KeyCommand::PageNext));
    EXPECT_EQ(Kind(), 24);
    page->figureStyle = 0;
    SetRecord(105, "600000");
    EXPECT_TRUE(page->RunKeyCommand(KeyCommand::TradeDetail));
    EXPECT_FALSE(page->KeyActions().Calls().empty());
}
